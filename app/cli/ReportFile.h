#pragma once
// A report of the check command written so that nothing is lost: a temporary file is made beside
// the report's file before any case runs (so a report that cannot be written stops the check
// early), and only when the check is complete is it filled and renamed into place. A failed or
// interrupted check leaves every earlier report as it was; an interrupt also removes the
// temporary files. "-" is standard output; a device or a FIFO is written as it is.

#include <string>

namespace ferrule {

class ReportFile {
public:
    // option is the option that named it ("--json"), for the messages.
    ReportFile(std::string option, std::string path);
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile(); // removes a temporary file that was never renamed into place

    [[nodiscard]] const std::string& option() const { return option_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] bool toStandardOutput() const { return path_ == "-"; }

    // Makes the temporary file; false with "ferrule-cli: cannot write <path>: <reason>" on stderr.
    bool prepare();
    // Writes text and puts the report in place; false with a message on stderr.
    bool commit(const std::string& text);

private:
    void forget(); // the temporary file no longer needs removing on an interrupt

    std::string option_;
    std::string path_;
    std::string target_;    // the file the rename replaces: path, its links followed
    std::string temporary_; // empty: none (standard output, a device, or already renamed)
    bool direct_ = false;   // a device or FIFO: written as it is
    int fd_ = -1;
};

} // namespace ferrule
