// The first stage of an assembly: the bytes of the saved source become the token list, one
// record per token, and the helpers with which the parser walks that list.

#include "assembler/Assembler.h"
#include "machine/RegisterText.h"

namespace ferrule {

namespace {

// The scanner's state while it walks the bytes of the source once. Each token it cuts goes to the
// sink, as (text collected, start, length): the assembler makes its records of them, the editor's
// colouring its pieces, so the two never cut a line differently.
template <typename Sink>
class Scanner {
public:
    explicit Scanner(Sink& sink) : sink_(sink) {}

    void Run(std::string_view bytes) {
        const int n = static_cast<int>(bytes.size());
        for (int i = 0; i < n; ++i) {
            Byte(static_cast<char>(bytes[static_cast<size_t>(i)]), i);
            ++column_;
            ++length_;
        }
        Emit(collected_, start_, length_);
    }

private:
    void Append(char b) {
        if (collected_.size() < static_cast<size_t>(kMaxText)) collected_ += b; // a full text drops it
    }

    // Hands a token to the sink; an empty text changes nothing at all.
    void Emit(const std::string& text, int s, int len) {
        if (text.empty()) return;
        sink_(text, s, len);
        collected_.clear();
        length_ = 0;
        inWord_ = inComment_ = inString_ = false;
    }

    void EmitPending() { Emit(collected_, start_, length_); }

    void Byte(char b, int i) {
        switch (b) {
        case ',':
        case '[':
        case ']':
            afterBreak_ = false;
            if (inComment_ || inString_) {
                Append(b);
            } else {
                if (inWord_) EmitPending();
                start_ = i;
                length_ = 1;
                Emit(std::string(1, b), i, 1);
            }
            break;
        case ' ':
        case '\t':
            afterBreak_ = false;
            if (inComment_ || inString_)
                Append(b);
            else if (inWord_)
                EmitPending();
            break;
        case '\n':
        case '\r':
            column_ = -1;
            if (inString_ || inComment_ || inWord_) {
                EmitPending();
            } else {
                // A second break with nothing between: an empty line. Only a CR counts it, so
                // a CR LF pair yields one blank-line token.
                if (afterBreak_ && b == '\r') Emit("#", start_, 0);
                afterBreak_ = true;
            }
            break;
        case ';':
            afterBreak_ = false;
            if (inComment_ || inString_) {
                Append(b);
            } else {
                if (inWord_) EmitPending();
                collected_ = column_ == 0 ? "#" : ";"; // a comment that begins its line
                inComment_ = true;
                start_ = i;
                length_ = 0;
            }
            break;
        case '"':
            afterBreak_ = false;
            if (inComment_) {
                Append(b);
            } else if (inString_) {
                inString_ = false;
                Append(b);
                EmitPending(); // the closing quote is in the text but not in srcLen
            } else {
                if (inWord_) EmitPending();
                collected_ = "\"";
                inString_ = true;
                start_ = i;
                length_ = 0;
            }
            break;
        default:
            if (inString_ || inComment_) {
                Append(b);
            } else {
                Append(b);
                if (!inWord_) {
                    inWord_ = true;
                    start_ = i;
                    length_ = 0;
                }
            }
            break;
        }
    }

    Sink& sink_;
    std::string collected_;
    int start_ = 0;
    int length_ = 0;
    int column_ = 0;
    bool inWord_ = false;
    bool inComment_ = false;
    bool inString_ = false;
    bool afterBreak_ = false;
};

const std::string kNoText;

// Words and strings compare without regard to case; comments keep theirs.
std::string TokenText(const std::string& text) {
    std::string t = text;
    if (t[0] != ';' && t[0] != '#')
        for (char& c : t)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
}

// The kinds of the words of one line, from their place in it: the first word that is no label
// definition names the statement; a jump's operand is a label.
class LinePieces {
public:
    explicit LinePieces(std::vector<SourcePiece>& pieces) : pieces_(pieces) {}

    void operator()(const std::string& collected, int start, int length) {
        if (length <= 0) return; // a blank line's token covers nothing
        const std::string text = TokenText(collected);
        const char first = text[0];
        if (first == ';' || first == '#') return add(start, length, PieceKind::Comment);
        if (first == '"') {
            // A closed string's length stops before its closing quote; the colour covers it.
            const bool closed = text.size() > 1 && text.back() == '"';
            return add(start, length + (closed ? 1 : 0), PieceKind::String);
        }
        if (text == "," || text == "[" || text == "]") return add(start, length, PieceKind::Separator);
        add(start, length, word(text));
    }

private:
    PieceKind word(const std::string& text) {
        if (labelExpected_) {
            labelExpected_ = false;
            return PieceKind::Label;
        }
        if (text.back() == ':') return PieceKind::Label;
        if (RegisterNamed(text, kGeneralRegisterCount) >= 0) return PieceKind::Register;
        bool takesLabel = false;
        // In an operand's place a word that reads as a number is one (DB is also a byte).
        const bool mnemonic = Assembler::IsMnemonic(text, &takesLabel) && (!statementSeen_ || !IsHexNumber(text));
        if (mnemonic) {
            statementSeen_ = true;
            labelExpected_ = takesLabel;
            return PieceKind::Mnemonic;
        }
        return IsHexNumber(text) ? PieceKind::Number : PieceKind::Other;
    }
    static bool IsHexNumber(const std::string& text) {
        if (text.empty() || text.size() > 2) return false;
        for (char c : text)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
        return true;
    }
    void add(int start, int length, PieceKind kind) { pieces_.push_back({start, length, kind}); }

    std::vector<SourcePiece>& pieces_;
    bool statementSeen_ = false;
    bool labelExpected_ = false;
};

} // namespace

std::vector<SourcePiece> CutSourceLine(std::string_view line) {
    std::vector<SourcePiece> pieces;
    LinePieces sink(pieces);
    Scanner<LinePieces>(sink).Run(line);
    return pieces;
}

void Assembler::makeTokens(std::string_view bytes, size_t editorLength) {
    tokens_.clear();
    labelIndex_.clear();
    if (bytes.size() > kReadBlock) bytes = bytes.substr(0, kReadBlock); // one block at most
    sourceText_.assign(bytes);
    if (bytes.size() != editorLength) listener_->blockReadError();
    const auto record = [this](const std::string& text, int start, int length) {
        Token* token = &records_.emplace_back();
        token->span = {start, length};
        token->text = TokenText(text);
        tokens_.push_back({token->text, token});
    };
    Scanner<decltype(record)>(record).Run(bytes);
    listener_->selectSource({0, 0}); // caret at the start, no selection
}

Token* Assembler::tokenAt(int i) const {
    if (i < 0 || i >= static_cast<int>(tokens_.size())) return nullptr;
    return tokens_[static_cast<size_t>(i)].token;
}

Token* Assembler::currentToken() const {
    if (tokens_.empty()) return nullptr;
    if (cursor_ < 0 || cursor_ >= static_cast<int>(tokens_.size())) return tokens_.back().token;
    return tokens_[static_cast<size_t>(cursor_)].token;
}

Token* Assembler::previousToken() const {
    if (tokens_.empty()) return nullptr;
    Token* t = tokenAt(cursor_ - 1);
    return t ? t : tokens_.back().token;
}

const std::string& Assembler::currentText() const {
    const Token* t = currentToken();
    return t ? t->text : kNoText;
}

bool Assembler::takeComment() {
    const std::string& t = currentText();
    if (t.empty() || (t[0] != ';' && t[0] != '#')) return false;
    advance();
    return true;
}

bool Assembler::accept(std::string_view text) {
    if (currentText() != text) return false;
    advance();
    return true;
}

bool Assembler::expect(std::string_view text) {
    if (accept(text)) return true;
    errorStop("Expected " + std::string(text) + "  Got " + currentText(), currentToken());
    return false;
}

} // namespace ferrule
