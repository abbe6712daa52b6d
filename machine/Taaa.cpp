// Machine state: registers, flags, RAM cells, the token chain, error stops and the status line.

#include "machine/Taaa.h"

#include <cstdio>
#include <fstream>

namespace ferrule {

namespace {

// One shared display stands in for a null pointer, so display_ is never null and its callers need
// no check.
MachineDisplay& NullDisplay() {
    static MachineDisplay none;
    return none;
}

// The low 8 bits of a value read as a signed byte.
int16_t SignedByte(int v) { return static_cast<int16_t>(static_cast<int8_t>(static_cast<uint8_t>(v & 0xFF))); }

const char* const kHexDigits = "0123456789ABCDEF";

std::string HexByte(int v) {
    const auto b = static_cast<uint8_t>(v & 0xFF);
    return {kHexDigits[b >> 4], kHexDigits[b & 0x0F]};
}

} // namespace

std::string BinaryDigits(uint8_t b) {
    std::string s(8, '0');
    for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) s[i] = '1';
    return s;
}

Taaa::Taaa(MachineDisplay* display) : display_(display ? display : &NullDisplay()) {
    // tokenHead empty, sourceChanged true, running false, all cells empty; noError starts false.
    ResetRegisters();
}

Taaa::~Taaa() { ClearTokens(); }

void Taaa::SetDisplay(MachineDisplay* display) { display_ = display ? display : &NullDisplay(); }

// The flags are judged on the result before it is wrapped to a signed byte. 127 + 1 arrives as
// 128: O is set, S too because bit 7 is set, and the register holds -128. 256 sets O alone,
// although the register then holds 0.
void Taaa::SetRegister(int index, int rawValue, bool setFlags) {
    const auto raw = static_cast<int16_t>(rawValue); // registers are signed 16-bit
    if (setFlags) {
        // Flags come from the unwrapped result; I is kept, every other bit cleared.
        int16_t flags = reg[SR] & kFlagI;
        if (raw == 0) {
            flags |= kFlagZ;
        } else if (raw > 127 || raw < -128) {
            flags |= kFlagO;
            if (raw & 0x80) flags |= kFlagS;
        } else if (raw < 0) {
            flags |= kFlagS;
        }
        reg[SR] = flags;
        display_->registerChanged(SR, flags);
    }
    // Out of range keeps the low byte as signed: 200 is C8, held as -56.
    const int16_t wrapped = (raw >= -128 && raw <= 127) ? raw : SignedByte(raw);
    reg[index] = wrapped;
    display_->registerChanged(index, wrapped);
}

void Taaa::ResetRegisters() {
    for (int i : {AL, BL, CL, DL, IP}) SetRegister(i, 0, false);
    SetRegister(SR, 0, false);
    // BF is held as -65, so code that uses SP as an address must take its low byte first.
    SetRegister(SP, 0xBF, false);
}

std::string Taaa::RegisterText(int16_t v) {
    std::string s = BinaryDigits(static_cast<uint8_t>(v & 0xFF));
    s += ' ';
    s += HexByte(v);
    s += ' ';
    char dec[16];
    const int n = v;
    if (n < 0)
        std::snprintf(dec, sizeof dec, "-%03d", -n);
    else
        std::snprintf(dec, sizeof dec, "+%03d", n);
    s += dec;
    return s;
}

std::string Taaa::RegisterLine(int index, int16_t v) {
    static const char* const kPrefix[7] = {"AL ", "BL ", "CL ", "DL ", "IP ", "SP ", "SR "};
    return kPrefix[index] + RegisterText(v);
}

void Taaa::SetNodeValue(tokNode* node, int byte) {
    node->value = SignedByte(byte);
    node->hex = HexByte(byte);
    node->binary = BinaryDigits(static_cast<uint8_t>(byte & 0xFF));
}

// The cell keeps the value as a 16-bit number, while its hex and binary text show only the low
// byte: 300 is held as 300 but reads 2C.
void Taaa::WriteRam(int address, int value) {
    const int a = address & 0xFF;
    tokNode* cell = ram[a];
    if (!cell) { // only reachable when the CPU runs without a program (tests); give the cell a record
        cell = NewTokNode();
        ram[a] = cell;
    }
    cell->value = static_cast<int16_t>(value);
    cell->hex = HexByte(value);
    cell->text = cell->hex;
    cell->binary = BinaryDigits(static_cast<uint8_t>(value & 0xFF));
    // With no source length left, ShowCurrentInstruction passes over this cell instead of
    // selecting text that no longer matches it.
    cell->srcStart = 0;
    cell->srcLen = 0;
    if (a >= 0xC0) display_->showPeripheral(Peripheral::Vdu);
}

int16_t Taaa::ReadRam(int address) const {
    const tokNode* cell = ram[address & 0xFF];
    // A cell without a record reads as 0, which is the opcode of HALT.
    return cell ? cell->value : 0;
}

// ReadRam masks the sum, so an instruction at FF takes its next byte from 00.
int16_t Taaa::CodeByte(int k) const { return ReadRam((reg[IP] & 0xFF) + k); }

// The RAM cells, token list, label index and tokenHead only borrow their records from chain_. They
// are emptied first, so that none of them points to a destroyed record.
void Taaa::ClearTokens() {
    ram.fill(nullptr);
    tokens.clear();
    labelIndex_.clear();
    tokenHead = nullptr;
    chain_.clear();
}

tokNode* Taaa::NewTokNode() {
    // Adding at the end of a deque does not move its elements, so the pointers handed out earlier
    // stay valid. A vector would break them when it grows.
    tokNode& node = chain_.emplace_back();
    node.next = tokenHead;
    tokenHead = &node;
    return &node;
}

tokNode* Taaa::CurrentToken() const {
    if (tokens.empty()) return nullptr;
    // A cursor outside the list gives the last token, so null means that the list is empty.
    if (tokenCursor < 0 || tokenCursor >= static_cast<int>(tokens.size())) return tokens.back().node;
    return tokens[static_cast<size_t>(tokenCursor)].node;
}

// With noError cleared, ShowCurrentInstruction can no longer replace the error message on the
// status line.
void Taaa::ErrorStop(const std::string& message, const tokNode* token) {
    noError = false;
    StopRun();
    ListError(message);
    ShowStatus(message, StatusColour::Red, StatusColour::Yellow);
    display_->showSourcePage();
    // Without a token (a source that made none) the selection is left alone.
    if (token) display_->selectSource(token->srcStart, token->srcLen);
}

std::string Taaa::StatusCaption(const std::string& text) {
    std::string t = text.size() > static_cast<size_t>(kMaxText) ? text.substr(0, kMaxText) : text;
    // 37 + 5 + 34 makes 76 characters again, so both the start and the end of a long text stay
    // readable.
    if (t.size() > 76) t = t.substr(0, 37) + " ... " + t.substr(t.size() - 34);
    return " " + t;
}

void Taaa::ShowStatus(const std::string& text, StatusColour back, StatusColour fore) {
    statusText_ = text.size() > static_cast<size_t>(kMaxText) ? text.substr(0, kMaxText) : text;
    statusCaption_ = StatusCaption(text);
    display_->showStatus(statusCaption_, back, fore);
}

void Taaa::StopRun() {
    running = false;
    // Cleared as well, or a key typed after the stop would set the machine running again through
    // KeyTyped.
    runningBeforeKey = false;
    display_->runStopped();
}

void Taaa::ShowCurrentInstruction() {
    // Saved here and put back at the end, so that selecting text in the display cannot leave the
    // source marked as changed.
    const bool savedChanged = sourceChanged;
    const tokNode* cell = ram[reg[IP] & 0xFF];
    if (cell && cell->srcLen > 0) {
        display_->selectSource(cell->srcStart, cell->srcLen);
        // A zero cell counts as the end only when IP still stands where it was last shown. On
        // first arrival the statement itself is named.
        if (cell->value == 0 && reg[IP] == lastShownIP) {
            if (noError) ShowStatus("END  Program has halted.", StatusColour::Yellow, StatusColour::Red);
        } else if (noError) {
            // The selected source text, as the saved file holds it.
            const std::optional<std::string> selected = display_->selectedSourceText();
            ShowStatus(selected ? *selected : SourceTextOf(*cell), StatusColour::ButtonFace, StatusColour::Black);
        }
        lastShownIP = reg[IP];
    }
    sourceChanged = savedChanged;
}

void Taaa::KeyTyped(int c) {
    if (c == 27) {
        running = false;
    } else {
        SetRegister(AL, c, false);
        running = runningBeforeKey;
    }
}

std::string Taaa::SourceTextOf(const tokNode& node) const {
    const auto start = static_cast<size_t>(node.srcStart < 0 ? 0 : node.srcStart);
    // Tested before substr, which throws when the start lies beyond the text. A length that runs
    // past the end is simply cut.
    if (start >= sourceText.size() || node.srcLen <= 0) return {};
    return sourceText.substr(start, static_cast<size_t>(node.srcLen));
}

std::optional<std::string> Taaa::ReadSourceBlock(const std::string& path) {
    // Binary mode keeps CR LF as two characters, as the source positions count them.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string buffer(kReadBlock, '\0');
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // A file shorter than the block ends the read with eof and fail set, which is normal. Only bad
    // means a read error, and gcount then trims the buffer to what arrived.
    if (in.bad()) return std::nullopt;
    buffer.resize(static_cast<size_t>(in.gcount()));
    return buffer;
}

} // namespace ferrule
