#pragma once
// An assembler with a listener that records what the assembly told the outside world: the status
// texts as the status line shows them, the selections and the block read errors.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assembler/Assembler.h"
#include "machine/RegisterText.h"

namespace ferrule::test {

// The status line's background: the stages show on green, a faulty source on red.
enum class StatusColour { Green, Red };

struct RecordingListener : AssemblyListener {
    std::vector<std::pair<int, int>> selections;
    // " " + text, the caption the status line shows for a text of at most 76 characters (longer
    // ones it shortens; the runner's caption tests cover that).
    std::vector<std::string> statuses;
    std::vector<StatusColour> backs;
    int blockReadErrors = 0;

    void stageReached(const std::string& text) override { show(text, StatusColour::Green); }
    void failed(const std::string& message, const SourceSpan* token) override {
        show(message, StatusColour::Red);
        // The offending token is selected; a source without tokens leaves the selection alone.
        if (token) selections.emplace_back(token->start, token->length);
    }
    void selectSource(SourceSpan span) override { selections.emplace_back(span.start, span.length); }
    void blockReadError() override { ++blockReadErrors; }

    // The last text shown, cut to 255 characters as the status line keeps it.
    [[nodiscard]] const std::string& statusText() const { return statusText_; }

private:
    void show(const std::string& text, StatusColour back) {
        statusText_ = text.substr(0, static_cast<size_t>(kMaxText));
        statuses.push_back(" " + statusText_);
        backs.push_back(back);
    }
    std::string statusText_;
};

struct Assembled {
    std::unique_ptr<RecordingListener> listener = std::make_unique<RecordingListener>();
    std::unique_ptr<Assembler> assembler = std::make_unique<Assembler>(listener.get());
    bool ok = false;

    [[nodiscard]] const CellImage& Cell(int address) const { return assembler->image()[static_cast<size_t>(address)]; }
    // The cell's source token and span, from the source map built with the image.
    [[nodiscard]] const std::string& Text(int address) const { return assembler->sourceMap().text(address); }
    [[nodiscard]] SourceSpan Span(int address) const { return assembler->sourceMap().span(address); }
    // The hex texts of n cells of the image from address a, joined by blanks: "--" for an empty
    // cell, "??" for a jump displacement that was never resolved.
    [[nodiscard]] std::string Bytes(int a, int n) const {
        std::string s;
        for (int i = a; i < a + n; ++i) {
            if (i > a) s += ' ';
            const CellImage& cell = Cell(i);
            s += cell.state == CellState::Empty        ? "--"
                 : cell.state == CellState::Unresolved ? "??"
                                                       : HexByte(cell.value);
        }
        return s;
    }
    [[nodiscard]] const std::string& statusText() const { return listener->statusText(); }
};

// Assembles source with the editor holding exactly these bytes.
inline Assembled Assemble(const std::string& source) {
    Assembled a;
    a.ok = a.assembler->assemble(source, source.size());
    return a;
}

} // namespace ferrule::test
