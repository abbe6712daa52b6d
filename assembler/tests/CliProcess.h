#pragma once
// The built ferrule-cli run as a process by the tests (FERRULE_CLI names it): its exit status, stdout
// and stderr, and the small file helpers around it.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ferrule::testing {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

inline std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs ferrule-cli with these arguments in folder dir; its stdout goes to stdoutFile when one is
// given (such as /dev/full), and is then not read back; its stdin comes from stdinFile.
inline Result RunCli(const fs::path& dir, const std::vector<std::string>& args, const std::string& stdoutFile = "",
                     const std::string& stdinFile = "/dev/null") {
    static int serial = 0;
    const fs::path scratch = fs::temp_directory_path() / ("ferrule-cli-test-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const fs::path out = scratch / ("out" + std::to_string(serial));
    const fs::path err = scratch / ("err" + std::to_string(serial++));
    std::string cmd = "cd " + Quoted(dir.string()) + " && " + Quoted(FERRULE_CLI);
    for (const auto& a : args) cmd += " " + Quoted(a);
    cmd += " >" + Quoted(stdoutFile.empty() ? out.string() : stdoutFile) + " 2>" + Quoted(err.string()) + " <" +
           Quoted(stdinFile);
    const int raw = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (stdoutFile.empty()) r.out = ReadFile(out);
    r.err = ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    std::error_code ec;
    fs::remove(scratch, ec); // empty again unless another run of this process is under way
    return r;
}

} // namespace ferrule::testing
