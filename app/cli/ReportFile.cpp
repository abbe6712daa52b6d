/*
 * Writes a report through a temporary file in the target's folder, so that the rename at the end
 * replaces the old report in one step. prepare must succeed before commit is called: it chooses
 * between standard output, direct writing and a temporary file, and commit follows that choice.
 * The temporary name is held twice, in the object for the destructor and in gPending for the
 * signal handler, and both must be cleared once the file is renamed.
 */
#include "app/cli/ReportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "labs/Reports.h"

namespace ferrule {

namespace {

namespace fs = std::filesystem;

// The temporary files of the reports under way, for the interrupt's handler: fixed buffers, since
// the handler may only call async-signal-safe functions.
constexpr size_t kMaxPending = 8;
std::array<std::array<char, 4096>, kMaxPending> gPending{};
volatile std::sig_atomic_t gHandlerSet = 0;

// After the clean-up the default action is restored and the signal raised again, so the parent
// process sees the tool ended by that signal.
extern "C" void RemovePendingAndStop(int signal) {
    for (auto& name : gPending)
        if (name[0] != '\0') ::unlink(name.data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// The stop signals held back while a temporary file is made and remembered, so that none can
// stop the tool between the two and leave the file behind.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t stops;
        sigemptyset(&stops);
        for (int s : kStopSignals) sigaddset(&stops, s);
        sigprocmask(SIG_BLOCK, &stops, &before_);
    }
    // Restores the earlier mask instead of simply unblocking, so a signal the caller had blocked
    // stays blocked.
    ~HeldSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t before_{};
};

// Called with the stop signals held, so the handler cannot meet a half-copied name. A slot is free
// when its first byte is zero.
bool Remember(const std::string& name) {
    if (!gHandlerSet) {
        gHandlerSet = 1;
        for (int s : kStopSignals) std::signal(s, RemovePendingAndStop);
    }
    for (auto& slot : gPending)
        if (slot[0] == '\0' && name.size() < slot.size()) {
            std::memcpy(slot.data(), name.c_str(), name.size() + 1);
            return true;
        }
    return false;
}

void Forget(const std::string& name) {
    for (auto& slot : gPending)
        if (name == slot.data()) slot[0] = '\0';
}

void CannotWrite(const std::string& path, int error) {
    const std::string line = "ferrule-cli: cannot write " + EscapeControls(path) + ": " + std::strerror(error) + "\n";
    std::fputs(line.c_str(), stderr);
}

// write may take only part of the text, so the loop goes on from done; an interrupted call is
// repeated.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

ReportFile::ReportFile(std::string option, std::string path) : option_(std::move(option)), path_(std::move(path)) {}

ReportFile::~ReportFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        forget();
    }
}

void ReportFile::forget() { Forget(temporary_); }

bool ReportFile::prepare() {
    if (toStandardOutput()) return true;
    struct stat info {};
    target_ = path_;
    mode_t mode = 0;
    if (::stat(path_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            CannotWrite(path_, EISDIR);
            return false;
        }
        // A rename needs rights on the folder, not on the file, so without this test a read-only
        // report would be replaced.
        if (::access(path_.c_str(), W_OK) != 0) {
            CannotWrite(path_, errno);
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            direct_ = true; // /dev/null, a terminal, a FIFO: nothing to rename over
            return true;
        }
        std::error_code ec;
        const fs::path resolved = fs::canonical(path_, ec);
        // With the links followed, the rename replaces the file a link leads to and the link
        // itself stays.
        if (!ec) target_ = resolved.string();
        mode = info.st_mode & 07777;
    } else {
        // The umask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644, where mkstemp alone would leave 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    fs::path folder = fs::path(target_).parent_path();
    if (folder.empty()) folder = ".";
    std::string name = (folder / ("." + fs::path(target_).filename().string() + ".XXXXXX")).string();
    const HeldSignals held;
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        CannotWrite(path_, errno);
        return false;
    }
    ::fchmod(fd_, mode);
    temporary_ = name;
    Remember(temporary_);
    return true;
}

bool ReportFile::commit(const std::string& text) {
    if (toStandardOutput()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
        std::fputs("ferrule-cli: cannot write output.\n", stderr);
        return false;
    }
    if (direct_) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && WriteAll(fd, text);
        // Saved before close, which may change errno.
        const int error = errno;
        if (fd >= 0 && ::close(fd) != 0 && written) {
            CannotWrite(path_, errno);
            return false;
        }
        if (!written) CannotWrite(path_, error);
        return written;
    }
    bool written = WriteAll(fd_, text);
    int error = errno;
    // close can still report a failed write, so it comes before the rename.
    if (::close(fd_) != 0 && written) {
        written = false;
        error = errno;
    }
    fd_ = -1;
    if (written && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        CannotWrite(path_, error);
        return false; // the destructor removes the temporary file
    }
    // forget looks the slot up by temporary_, so it has to run before the name is cleared.
    forget();
    temporary_.clear();
    return true;
}

} // namespace ferrule
