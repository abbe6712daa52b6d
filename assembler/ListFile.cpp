// The list file: for each statement the address and the code bytes, with labels, comments, blank
// lines, error reports and, after a clean parse, the success note. Lines are TAB-separated.

#include "assembler/Assembler.h"

#include <cstdio>

namespace ferrule {

namespace {

constexpr std::string_view kSuccess = " : SUCCESS : No errors found.";

std::string Cut(std::string s) {
    if (s.size() > static_cast<size_t>(kMaxText)) s.resize(kMaxText);
    return s;
}

// At least two upper-case hexadecimal digits; a negative number as its 32-bit two's complement.
std::string ListAddress(int address) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(address));
    return buf;
}

} // namespace

void Assembler::listHeader() {
    listFile_.clear();
    commentLine_ = false;
    for (const char* line : {"; LIST FILE", ";", "; This shows the machine code that was generated and",
                             "; the addresses at which the codes were stored.", ";"})
        listFile_.emplace_back(line);
    listener_->listChanged();
}

void Assembler::listPlain(const std::string& label, const std::string& mnemonic, const std::string& operands) {
    listFile_.push_back(Cut(label + '\t' + mnemonic + '\t' + operands + "\t;\t\t"));
    commentLine_ = false;
}

void Assembler::listCode(const std::string& mnemonic, const std::string& operands, int address,
                         const std::vector<std::string>& bytes) {
    std::string line = '\t' + mnemonic + '\t' + operands + "\t; [" + ListAddress(address) + "]  ";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) line += ' ';
        line += bytes[i];
    }
    // One or two bytes: a closing TAB so an appended comment lines up with three-byte lines.
    if (bytes.size() < 3) line += '\t';
    listFile_.push_back(Cut(std::move(line)));
    commentLine_ = false;
}

void Assembler::listComment(const std::string& text) {
    if (text == "#") {
        listPlain("", "", "");
    } else if (!text.empty() && text[0] == '#') {
        listFile_.push_back(Cut(';' + text.substr(1)));
        commentLine_ = false;
    } else if (!text.empty() && text[0] == ';') {
        if (commentLine_) listPlain("", "", "");
        if (listFile_.empty()) listFile_.emplace_back();
        listFile_.back() = Cut(listFile_.back() + '\t' + text);
        commentLine_ = true;
    }
}

void Assembler::listError(const std::string& message) {
    listFile_.emplace_back(";");
    listFile_.push_back(Cut("; " + message));
    commentLine_ = false;
    listener_->listChanged();
}

void Assembler::truncateList(size_t lines) {
    if (lines >= listFile_.size()) return;
    listFile_.resize(lines);
    commentLine_ = false;
    listener_->listChanged();
}

void Assembler::listFooter() {
    listFile_.emplace_back(";");
    listFile_.emplace_back("; SUCCESS : No errors found.");
    commentLine_ = false;
    if (listFile_.empty()) listFile_.emplace_back();
    listFile_.front() = Cut(listFile_.front() + std::string(kSuccess));
    listener_->listChanged();
}

void Assembler::patchDisplacement(int position, const std::string& digits) {
    // position is the index of the jump's own line, so the footer's lengthening of the first line
    // cannot move it. The placeholder is the last "??" of the line (its second code byte).
    if (position < 0 || position >= static_cast<int>(listFile_.size())) return;
    std::string& line = listFile_[static_cast<size_t>(position)];
    const size_t code = line.find("\t; [");
    const size_t at = line.find("??", code == std::string::npos ? 0 : code);
    if (at != std::string::npos) line.replace(at, 2, digits);
    listener_->listChanged();
}

std::string Assembler::listText(std::string_view lineBreak) const {
    std::string out;
    for (size_t i = 0; i < listFile_.size(); ++i) {
        if (i) out += lineBreak;
        out += listFile_[i];
    }
    return out;
}

} // namespace ferrule
