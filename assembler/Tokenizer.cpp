// The first stage of an assembly: the bytes of the saved source become the token list, one
// record per token, and the helpers with which the parser walks that list.

#include "machine/Taaa.h"

namespace ferrule {

namespace {

// The scanner's state while it walks the bytes of the source once.
class Scanner {
public:
    explicit Scanner(Taaa& m) : m_(m) {}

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

    // Records a token; an empty text changes nothing at all.
    void Emit(const std::string& text, int s, int len) {
        if (text.empty()) return;
        tokNode* node = m_.NewTokNode();
        node->srcStart = s;
        node->srcLen = len;
        node->text = text;
        if (text[0] != ';' && text[0] != '#')
            for (char& c : node->text)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        m_.tokens.push_back({node->text, node});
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
            if (inComment_ || inString_) Append(b);
            else if (inWord_) EmitPending();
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

    Taaa& m_;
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

} // namespace

void Taaa::MakeTokens(std::string_view bytes, size_t editorLength) {
    tokens.clear();
    labelIndex_.clear();
    if (bytes.size() > kReadBlock) bytes = bytes.substr(0, kReadBlock); // one block at most
    sourceText.assign(bytes);
    if (bytes.size() != editorLength) display_->blockReadError();
    Scanner(*this).Run(bytes);
    display_->selectSource(0, 0); // caret at the start, no selection
}

tokNode* Taaa::TokenAt(int i) const {
    if (i < 0 || i >= static_cast<int>(tokens.size())) return nullptr;
    return tokens[static_cast<size_t>(i)].node;
}

tokNode* Taaa::PreviousToken() const {
    if (tokens.empty()) return nullptr;
    tokNode* t = TokenAt(tokenCursor - 1);
    return t ? t : tokens.back().node;
}

const std::string& Taaa::CurrentText() const {
    const tokNode* t = CurrentToken();
    return t ? t->text : kNoText;
}

bool Taaa::IsComment() {
    const std::string& t = CurrentText();
    if (t.empty() || (t[0] != ';' && t[0] != '#')) return false;
    Advance();
    return true;
}

bool Taaa::Match(std::string_view s) {
    if (CurrentText() != s) return false;
    Advance();
    return true;
}

bool Taaa::Expect(std::string_view s) {
    if (Match(s)) return true;
    ErrorStop("Expected " + std::string(s) + "  Got " + CurrentText(), CurrentToken());
    return false;
}

} // namespace ferrule
