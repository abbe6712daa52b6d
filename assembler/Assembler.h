#pragma once
// The assembler: the saved source's bytes become the token list, the statements become machine code
// in a program image of 256 cells, jumps are resolved and the list file is written. It owns its
// tokens, labels, cursor and list file; the machine receives only the finished image.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "machine/Machine.h"
#include "machine/SourceMap.h"

namespace ferrule {

inline constexpr int kMaxText = 255;        // token texts, list lines and status texts are cut here
inline constexpr size_t kReadBlock = 32768; // the tokenizer reads at most this many bytes

// What an assembly tells the outside world. Every call has a do-nothing default.
class AssemblyListener {
public:
    virtual ~AssemblyListener() = default;
    // A stage began; the text holds every stage so far ("Make tokens.  Parse tokens.").
    virtual void stageReached(const std::string& /*text*/) {}
    // The source is faulty: the list file already holds the report. token is the offending token's
    // source text, or null when the source made no token at all.
    virtual void failed(const std::string& /*message*/, const SourceSpan* /*token*/) {}
    virtual void selectSource(SourceSpan /*span*/) {}
    // The tokenizer read fewer bytes than the editor holds.
    virtual void blockReadError() {}
    virtual void listChanged() {}
};

// One token of the source, and later the cell its byte went to.
struct Token {
    bool isJump = false;      // the label operand of a jump instruction
    bool isLabel = false;     // a label definition, text ending in ":"
    bool unresolved = false;  // a jump operand whose displacement is not known yet ("??")
    int16_t address = -1;     // label: its code address; jump operand: opcode address, then displacement
    int16_t value = 0;        // the byte this token stands for, held signed
    std::string hex = "00";   // two upper-case hexadecimal digits of the byte
    std::string text = "END"; // the token's text as listed in the token list
    SourceSpan span;          // in the saved source; widened to the whole statement for mnemonics
    int listPos = 0;          // jump operand: index of the jump's line in the list file
};

struct TokenEntry {
    std::string text;
    Token* token;
};

// Where an instruction begins: the address of its first byte and its statement's source text.
struct InstructionStart {
    int address;
    SourceSpan span;
};

// What a piece of a source line is, for the editor's colouring.
enum class PieceKind : uint8_t { Mnemonic, Register, Number, Label, Comment, String, Separator, Other };

struct SourcePiece {
    int start;  // position in the line
    int length; // a closed string's piece includes its closing quote
    PieceKind kind;
    friend bool operator==(const SourcePiece&, const SourcePiece&) = default;
};

// One source line (its bytes without the line break) cut into pieces exactly where the tokenizer
// cuts it into tokens. A word's kind follows from its text and place: the first word of a statement
// is its mnemonic (or directive), a jump's operand and a word ending in ":" are labels.
[[nodiscard]] std::vector<SourcePiece> CutSourceLine(std::string_view line);

class Assembler {
public:
    explicit Assembler(AssemblyListener* listener = nullptr);
    Assembler(const Assembler&) = delete;
    Assembler& operator=(const Assembler&) = delete;

    void setListener(AssemblyListener* listener);

    // The stages of the Assemble command on the bytes of the saved source: "Make tokens.", "  Parse
    // tokens.", "  Calculate jumps.", "  Success.", the first statement selected. editorLength is the
    // length of the editor's text with CR LF line breaks (a difference reports a block read error).
    // Returns true when the program assembled; image() holds the cells either way.
    bool assemble(std::string_view bytes, size_t editorLength);
    // Discards every token and the image (the list file stays).
    void clear();

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] bool hasTokens() const { return !records_.empty(); }
    [[nodiscard]] bool endSeen() const { return endSeen_; }
    [[nodiscard]] const ProgramImage& image() const { return image_; }
    // Where each cell of the image came from: its span and its token, built with the image.
    [[nodiscard]] const SourceMap& sourceMap() const { return sourceMap_; }
    // A loader that places cells in the machine itself places their source here.
    [[nodiscard]] SourceMap& sourceMap() { return sourceMap_; }
    // The first byte of every instruction placed (END included), in the order of the source.
    [[nodiscard]] const std::vector<InstructionStart>& instructionStarts() const { return instructionStarts_; }

    // ---- List file ---------------------------------------------------------------------------
    [[nodiscard]] const std::vector<std::string>& listFile() const { return listFile_; }
    [[nodiscard]] std::string listText(std::string_view lineBreak = "\n") const;
    // A fault of the running program or the source: ";" and "; " + message.
    void listError(const std::string& message);
    // Drops the lines from the given one on (a step back takes a fault's lines back).
    void truncateList(size_t lines);

    // ---- Tokens ------------------------------------------------------------------------------
    // The tokenizer alone (the first stage).
    void makeTokens(std::string_view bytes, size_t editorLength);
    [[nodiscard]] const std::vector<TokenEntry>& tokens() const { return tokens_; }
    [[nodiscard]] const std::string& sourceText() const { return sourceText_; } // the bytes last read
    [[nodiscard]] std::string sourceTextOf(SourceSpan span) const;
    [[nodiscard]] std::string_view sourceViewOf(SourceSpan span) const; // the same, without a copy
    [[nodiscard]] int cursor() const { return cursor_; }
    void setCursor(int cursor) { cursor_ = cursor; }
    [[nodiscard]] Token* tokenAt(int i) const;
    // The token at the cursor; past the end of the list, the last token.
    [[nodiscard]] Token* currentToken() const;
    [[nodiscard]] Token* previousToken() const;
    [[nodiscard]] const std::string& currentText() const;
    // Where a fault of the running program is reported: the current token's source text.
    [[nodiscard]] std::optional<SourceSpan> currentTokenSpan() const;
    // Cursor helpers of the parser: each takes the current token (advancing the cursor) only when
    // it is what was asked for.
    bool takeComment();
    bool accept(std::string_view text);
    bool expect(std::string_view text); // also reports "Expected X  Got Y"
    [[nodiscard]] static bool IsValidName(std::string_view text, std::string_view suffix);
    // An upper-case word that names a statement: an instruction, ORG, DB or END. takesLabel tells
    // whether its operand is a jump's label.
    [[nodiscard]] static bool IsMnemonic(std::string_view text, bool* takesLabel = nullptr);

private:
    friend class StatementParser;
    void advance() { ++cursor_; }
    Token* newToken();
    void errorStop(const std::string& message, const Token* token);
    void parseTokens();
    void calculateJumps();
    void placeInRam(Token* token); // the token's byte at the code address
    bool takeRegister();
    bool takeHexNumber();
    bool defineLabel();
    static void setValue(Token* token, int byte);
    void buildImage();

    void listHeader();
    void listPlain(const std::string& label, const std::string& mnemonic, const std::string& operands);
    void listCode(const std::string& mnemonic, const std::string& operands, int address,
                  const std::vector<std::string>& bytes);
    void listComment(const std::string& text);
    void listFooter();
    [[nodiscard]] int listPosition() const { return static_cast<int>(listFile_.size()); }
    void patchDisplacement(int position, const std::string& digits);

    AssemblyListener idleListener_;
    AssemblyListener* listener_;
    std::deque<Token> records_; // owns every token; the list and the cells only refer to them
    std::vector<TokenEntry> tokens_;
    std::string sourceText_;
    std::array<Token*, 256> placed_{}; // the cells filled so far in this parse
    std::vector<InstructionStart> instructionStarts_;
    ProgramImage image_;
    SourceMap sourceMap_;
    std::vector<std::string> listFile_;
    // Labels defined in this parse: upper-case name without its colon -> its token. The first
    // definition of a name stays; it answers defineLabel's duplicate test and the jump resolution.
    std::unordered_map<std::string, Token*> labelIndex_;
    int cursor_ = 0;
    int codeAddress_ = 0;
    bool endSeen_ = false;
    bool ok_ = false;
    bool commentLine_ = false;
};

} // namespace ferrule
