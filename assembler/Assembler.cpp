// The assembly driver: the stages of the Assemble command, the token records and the program image.

#include "assembler/Assembler.h"

#include "machine/RegisterText.h"

namespace ferrule {

Assembler::Assembler(AssemblyListener* listener) : listener_(listener ? listener : &idleListener_) {}

void Assembler::setListener(AssemblyListener* listener) { listener_ = listener ? listener : &idleListener_; }

bool Assembler::assemble(std::string_view bytes, size_t editorLength) {
    clear();
    std::string stages = "Make tokens.";
    listener_->stageReached(stages);
    makeTokens(bytes, editorLength);
    // Each stage is added to what the status line shows, so the stages add up on it.
    stages += "  Parse tokens.";
    listener_->stageReached(stages);
    parseTokens();
    if (ok_) {
        stages += "  Calculate jumps.";
        listener_->stageReached(stages);
        calculateJumps();
    }
    buildImage();
    if (ok_) {
        stages += "  Success.";
        listener_->stageReached(stages);
        // The statement that will run first; a filler cell selects nothing at the start.
        if (const Token* first = placed_[0]) listener_->selectSource(first->span);
    }
    return ok_;
}

void Assembler::clear() {
    tokens_.clear();
    labelIndex_.clear();
    placed_.fill(nullptr);
    instructionStarts_.clear();
    records_.clear();
    image_ = ProgramImage{};
    sourceMap_.clear();
}

Token* Assembler::newToken() { return &records_.emplace_back(); }

void Assembler::setValue(Token* token, int byte) {
    token->value = static_cast<int16_t>(static_cast<int8_t>(static_cast<uint8_t>(byte & 0xFF)));
    token->hex = HexByte(byte);
    token->unresolved = false;
}

void Assembler::errorStop(const std::string& message, const Token* token) {
    ok_ = false;
    listError(message);
    // Without a token (a source that made none) the selection is left alone.
    listener_->failed(message, token ? &token->span : nullptr);
}

void Assembler::buildImage() {
    for (size_t a = 0; a < image_.size(); ++a) {
        const Token* t = placed_[a];
        if (t == nullptr) {
            image_[a] = CellImage{};
            sourceMap_.set(static_cast<int>(a), {}, {});
            continue;
        }
        image_[a] = {t->unresolved ? CellState::Unresolved : CellState::Assembled, t->value};
        sourceMap_.set(static_cast<int>(a), t->span, t->text);
    }
}

std::optional<SourceSpan> Assembler::currentTokenSpan() const {
    const Token* t = currentToken();
    if (t == nullptr) return std::nullopt;
    return t->span;
}

std::string Assembler::sourceTextOf(SourceSpan span) const { return std::string(sourceViewOf(span)); }

std::string_view Assembler::sourceViewOf(SourceSpan span) const {
    const auto start = static_cast<size_t>(span.start < 0 ? 0 : span.start);
    if (start >= sourceText_.size() || span.length <= 0) return {};
    return std::string_view(sourceText_).substr(start, static_cast<size_t>(span.length));
}

} // namespace ferrule
