#pragma once
// The machine object: the one holder of machine state (RAM cells, registers, flags, the token chain
// and the assembler's bookkeeping). GUI-free: displays are reached through MachineDisplay.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "devices/DeviceBank.h"
#include "machine/MachineDisplay.h"
#include "machine/TokNode.h"

namespace ferrule {

// Register indices; 0..3 are also the register codes of machine code.
enum Reg : int { AL = 0, BL = 1, CL = 2, DL = 3, IP = 4, SP = 5, SR = 6 };

// Flags in SR.
inline constexpr int16_t kFlagI = 0x10;
inline constexpr int16_t kFlagS = 0x08;
inline constexpr int16_t kFlagO = 0x04;
inline constexpr int16_t kFlagZ = 0x02;

inline constexpr int kMaxText = 255;       // token texts, list lines and status texts are cut here
inline constexpr size_t kReadBlock = 32768; // the tokenizer reads at most this many bytes

struct TokenEntry {
    std::string text;
    tokNode* node;
};

class Taaa {
public:
    explicit Taaa(MachineDisplay* display = nullptr);
    ~Taaa();
    Taaa(const Taaa&) = delete;
    Taaa& operator=(const Taaa&) = delete;

    void SetDisplay(MachineDisplay* display);
    [[nodiscard]] MachineDisplay& display() const { return *display_; }

    // ---- Machine state --------------------------------------------------------------------------
    bool sourceChanged = true;
    bool running = false;
    bool endSeen = false;
    bool noError = false;
    bool commentLine = false;
    tokNode* tokenHead = nullptr;
    int tokenCursor = 0;
    int codeAddress = 0;
    std::array<tokNode*, 256> ram{};
    std::array<int16_t, 7> reg{};

    // Run-control state the core needs (kept for the main window).
    bool runningBeforeKey = false; // running as it was when IN 00 began
    int16_t lastShownIP = 0;       // held IP at the last current-instruction display
    int hwTimerInterval = 5000;    // TimerHW interval in ms; the owner of the periodic event reads it

    DeviceBank devices;

    // ---- Machine routines -----------------------------------------------------------------------
    void SetRegister(int index, int raw, bool setFlags);
    void ResetRegisters();
    [[nodiscard]] static std::string RegisterText(int16_t v);
    [[nodiscard]] static std::string RegisterLine(int index, int16_t v); // "AL " + RegisterText
    void SetNodeValue(tokNode* node, int byte);
    void WriteRam(int address, int value);
    [[nodiscard]] int16_t ReadRam(int address) const;
    [[nodiscard]] int16_t CodeByte(int k) const;
    [[nodiscard]] static bool IsValidRegister(int code) { return (code & 0xFF) <= 3; }
    void ClearTokens();
    tokNode* NewTokNode();
    [[nodiscard]] tokNode* CurrentToken() const;
    void ErrorStop(const std::string& message, const tokNode* token);

    // The status line: formats the caption (leading blank, 76-character shortening) and shows it.
    void ShowStatus(const std::string& text, StatusColour back, StatusColour fore);
    [[nodiscard]] static std::string StatusCaption(const std::string& text);
    [[nodiscard]] const std::string& statusCaption() const { return statusCaption_; }
    // The last status text as given (cut to 255 characters), before the caption's shortening.
    [[nodiscard]] const std::string& statusText() const { return statusText_; }

    // Run control that does not depend on a window.
    void StopRun();                 // running := false, runningBeforeKey := false, editor back to editing
    void ShowCurrentInstruction();  // select the next instruction, name it on the status line

    // ---- Execution ------------------------------------------------------------------------------
    void ExecuteInstruction();
    void TimerHWTimer();            // one tick of the hardware timer
    void KeyTyped(int c);           // the keyboard window's answer to IN 00 (27 = Esc)

    // ---- Tokenizer and token list ---------------------------------------------------------------
    std::vector<TokenEntry> tokens; // the token list (ListBoxTokens' items)
    std::string sourceText;         // the bytes the last MakeTokens read (positions refer to them)
    [[nodiscard]] std::string SourceTextOf(const tokNode& node) const; // srcStart/srcLen of sourceText
    // Reads at most kReadBlock bytes of a file; nullopt when it cannot be opened or read.
    [[nodiscard]] static std::optional<std::string> ReadSourceBlock(const std::string& path);
    // Tokenizes the bytes read from the saved file; editorLength is the length of the editor's text
    // with CR LF line breaks (a difference shows "Block read error").
    void MakeTokens(std::string_view bytes, size_t editorLength);
    [[nodiscard]] tokNode* TokenAt(int i) const;
    [[nodiscard]] tokNode* PreviousToken() const;
    [[nodiscard]] const std::string& CurrentText() const;
    void Advance() { ++tokenCursor; }
    bool IsComment();
    bool Match(std::string_view s);
    bool Expect(std::string_view s);

    // ---- Parser ---------------------------------------------------------------------------------
    void ParseTokens();
    void GenerateCode(tokNode* node);
    bool IsRegister();
    bool IsHexNumber();
    [[nodiscard]] static bool IsValidName(std::string_view text, std::string_view suffix);
    bool DefineLabel();

    // ---- Jump resolution ------------------------------------------------------------------------
    void CalculateJumps();

    // ---- List file ------------------------------------------------------------------------------
    std::vector<std::string> listFile; // the list lines, each at most 255 characters
    void ListHeader();
    void ListPlain(const std::string& label, const std::string& mnemonic, const std::string& operands);
    void ListCode(const std::string& mnemonic, const std::string& operands, int address,
                  const std::vector<std::string>& bytes);
    void ListComment(const std::string& text);
    void ListError(const std::string& message);
    void ListFooter();
    [[nodiscard]] int ListPosition() const { return static_cast<int>(listFile.size()); }
    void PatchDisplacement(int position, const std::string& digits);
    [[nodiscard]] std::string ListText(std::string_view lineBreak = "\n") const;

    // ---- Assembly driver ------------------------------------------------------------------------
    // The GUI-free stages of the Assemble command, run on the bytes of the saved source:
    // ClearTokens, ResetRegisters, then "Nothing to assemble." when the editor holds no line, else
    // "Make tokens.", "  Parse tokens.", "  Calculate jumps.", "  Success." on the status line, the
    // first statement selected and sourceChanged cleared. Returns noError.
    bool AssembleSource(std::string_view fileBytes, size_t editorLength);

private:
    MachineDisplay* display_;
    std::deque<tokNode> chain_; // owns every tokNode; tokenHead/next link them newest first
    std::string statusCaption_;
    std::string statusText_;
    // Labels defined in this parse: upper-case name without its colon -> its record. The first
    // definition of a name stays; it answers DefineLabel's duplicate test and CalculateJumps' search.
    std::unordered_map<std::string, tokNode*> labelIndex_;
};

} // namespace ferrule
