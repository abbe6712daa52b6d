// The GUI-free stages of the Assemble command, shared by the workbench and the batch tool.

#include "machine/Taaa.h"

namespace ferrule {

namespace {

// The status line's text without the blank in front of it (nor any other blanks or TABs at its ends).
std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

} // namespace

bool Taaa::AssembleSource(std::string_view fileBytes, size_t editorLength) {
    ClearTokens();
    ResetRegisters();
    if (editorLength == 0) {
        ShowStatus("Nothing to assemble.", StatusColour::Red, StatusColour::Yellow);
        return false; // nothing was assembled; noError and the previous list stay as they were
    }
    ShowStatus("Make tokens.", StatusColour::Green, StatusColour::Yellow);
    MakeTokens(fileBytes, editorLength);
    // Each stage is added to what the status line shows, so the stages add up on it.
    ShowStatus(Trimmed(statusCaption()) + "  Parse tokens.", StatusColour::Green, StatusColour::Yellow);
    ParseTokens();
    if (noError) {
        ShowStatus(Trimmed(statusCaption()) + "  Calculate jumps.", StatusColour::Green, StatusColour::Yellow);
        CalculateJumps();
    }
    if (noError) {
        ShowStatus(Trimmed(statusCaption()) + "  Success.", StatusColour::Green, StatusColour::Yellow);
        // The statement that will run first; a filler cell selects nothing at the start.
        if (const tokNode* first = ram[static_cast<size_t>(reg[IP] & 0xFF)])
            display_->selectSource(first->srcStart, first->srcLen);
        sourceChanged = false;
    }
    return noError;
}

} // namespace ferrule
