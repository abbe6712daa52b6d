// The list file: for each statement the address and the code bytes, with labels, comments, blank
// lines, error reports and, after a clean parse, the success note. Lines are TAB-separated.

#include "machine/Taaa.h"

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

void Taaa::ListHeader() {
    listFile.clear();
    commentLine = false;
    for (const char* line : {"; LIST FILE", ";", "; This shows the machine code that was generated and",
                             "; the addresses at which the codes were stored.", ";"})
        listFile.emplace_back(line);
    display_->listChanged();
}

void Taaa::ListPlain(const std::string& label, const std::string& mnemonic, const std::string& operands) {
    listFile.push_back(Cut(label + '\t' + mnemonic + '\t' + operands + "\t;\t\t"));
    commentLine = false;
}

void Taaa::ListCode(const std::string& mnemonic, const std::string& operands, int address,
                    const std::vector<std::string>& bytes) {
    std::string line = '\t' + mnemonic + '\t' + operands + "\t; [" + ListAddress(address) + "]  ";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) line += ' ';
        line += bytes[i];
    }
    // One or two bytes: a closing TAB so an appended comment lines up with three-byte lines.
    if (bytes.size() < 3) line += '\t';
    listFile.push_back(Cut(std::move(line)));
    commentLine = false;
}

void Taaa::ListComment(const std::string& text) {
    if (text == "#") {
        ListPlain("", "", "");
    } else if (!text.empty() && text[0] == '#') {
        listFile.push_back(Cut(';' + text.substr(1)));
        commentLine = false;
    } else if (!text.empty() && text[0] == ';') {
        if (commentLine) ListPlain("", "", "");
        if (listFile.empty()) listFile.emplace_back();
        listFile.back() = Cut(listFile.back() + '\t' + text);
        commentLine = true;
    }
}

void Taaa::ListError(const std::string& message) {
    listFile.emplace_back(";");
    listFile.push_back(Cut("; " + message));
    commentLine = false;
    display_->listChanged();
}

void Taaa::ListFooter() {
    listFile.emplace_back(";");
    listFile.emplace_back("; SUCCESS : No errors found.");
    commentLine = false;
    if (listFile.empty()) listFile.emplace_back();
    listFile.front() = Cut(listFile.front() + std::string(kSuccess));
    display_->listChanged();
}

void Taaa::PatchDisplacement(int position, const std::string& digits) {
    // position is the index of the jump's own line, so the footer's lengthening of the first line
    // cannot move it. The placeholder is the last "??" of the line (its second code byte).
    if (position < 0 || position >= static_cast<int>(listFile.size())) return;
    std::string& line = listFile[static_cast<size_t>(position)];
    const size_t code = line.find("\t; [");
    const size_t at = line.find("??", code == std::string::npos ? 0 : code);
    if (at != std::string::npos) line.replace(at, 2, digits);
    display_->listChanged();
}

std::string Taaa::ListText(std::string_view lineBreak) const {
    std::string out;
    for (size_t i = 0; i < listFile.size(); ++i) {
        if (i) out += lineBreak;
        out += listFile[i];
    }
    return out;
}

} // namespace ferrule
