/*
 * Turns command arguments into a list of sources and checks them against a lab in parallel. In
 * CheckClass, worker threads draw indexes from a shared counter and put each result into the slot
 * of its path, while the calling thread waits for the slots in order and hands them on. The slots
 * are guarded by one mutex, and each worker keeps a Runner of its own. Single sources, read
 * beforehand or from disk, all end in the CheckSource overload that takes a runner.
 */
#include "labs/ClassCheck.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

namespace ferrule {

namespace {

namespace fs = std::filesystem;

std::string Folded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Every *.asm entry but a folder: a broken link, a FIFO or an unreadable file is a source too, one
// that fails as a source that cannot be read rather than going unmentioned.
bool IsAssemblySource(const fs::directory_entry& entry) {
    // With an error code is_directory does not throw but answers false, which is what lets a
    // broken link through. A file named just ".asm" has no extension for the library and is left
    // out.
    std::error_code ec;
    return !entry.is_directory(ec) && Folded(entry.path().extension().string()) == ".asm";
}

// The *.asm files of a folder by name, case-blind (names equal but for case in byte order); nullopt
// when the folder cannot be listed.
std::optional<std::vector<std::string>> FolderSources(const std::string& folder) {
    std::error_code ec;
    std::vector<std::pair<std::string, std::string>> found; // folded name, path
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsAssemblySource(*it)) {
            const std::string name = it->path().filename().string();
            // Pairs sort by folded name first and by path second: "b.asm", "a.asm" and "A.asm"
            // come out as "A.asm", "a.asm", "b.asm".
            found.emplace_back(Folded(name), (fs::path(folder) / name).string());
        }
    // Also reached when the listing breaks off midway; the names found so far are dropped rather
    // than passed off as the whole folder.
    if (ec) return std::nullopt;
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

} // namespace

std::vector<std::string> ExpandSources(const std::vector<std::string>& arguments) {
    std::vector<std::string> paths;
    for (const std::string& a : arguments) {
        std::error_code ec;
        // "-" is tested first, so a folder of that name is not looked up. A path that does not
        // exist is no directory either and stays in the list, to fail later when it is read.
        if (a == kStandardInputName || !fs::is_directory(a, ec)) {
            paths.push_back(a);
            continue;
        }
        auto inFolder = FolderSources(a);
        if (!inFolder) {
            paths.push_back(a);
            continue;
        }
        paths.insert(paths.end(), inFolder->begin(), inFolder->end());
    }
    return paths;
}

SourceCheck CheckSource(const Lab& lab, const std::string& path, const SourceRead& read, Runner& runner) {
    SourceCheck check{path, {}};
    // Every case gets the same failure, so that `cases` still matches the lab's cases index by
    // index.
    if (!read.file)
        check.cases.assign(
            lab.cases.size(),
            CaseResult{false, "cannot read " + path + (read.notRegular ? ": not a regular file" : ""), true, 0});
    else
        check.cases = CheckProgram(lab, *read.file, path, runner);
    return check;
}

SourceCheck CheckSource(const Lab& lab, const std::string& path, const SourceRead& read) {
    Runner runner;
    return CheckSource(lab, path, read, runner);
}

SourceCheck CheckSourceFile(const Lab& lab, const std::string& path) {
    Runner runner;
    return CheckSourceFile(lab, path, runner);
}

SourceCheck CheckSourceFile(const Lab& lab, const std::string& path, Runner& runner) {
    return CheckSource(lab, path, ReadSourceFile(path), runner);
}

void CheckClass(const Lab& lab, const std::vector<std::string>& paths, unsigned threads,
                const std::function<void(const SourceCheck&)>& done, const SourceRead* standardInput) {
    // One slot for each path, sized once, so that workers can store by index in whatever order
    // they finish.
    std::vector<std::optional<SourceCheck>> results(paths.size());
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<size_t> next{0};
    const auto work = [&] {
        Runner runner; // one a thread, restarted for every case of every source
        // fetch_add gives each index to one worker; a worker that draws an index past the end
        // stops.
        for (size_t i; (i = next.fetch_add(1)) < paths.size();) {
            // The check runs without the lock, which is held just to store the result; otherwise
            // the threads would check one after another.
            SourceCheck check = standardInput && paths[i] == kStandardInputName
                                    ? CheckSource(lab, paths[i], *standardInput, runner)
                                    : CheckSourceFile(lab, paths[i], runner);
            const std::lock_guard<std::mutex> hold(lock);
            results[i] = std::move(check);
            ready.notify_one();
        }
    };
    // At least one thread and no more than there are paths: 0 gives 1, and 8 for 3 paths gives 3.
    // The inner max keeps the upper bound from falling below the lower one when there are no
    // paths, which std::clamp does not allow.
    const size_t count = std::clamp<size_t>(threads, 1, std::max<size_t>(paths.size(), 1));
    std::vector<std::thread> pool;
    for (size_t t = 0; t < count; ++t) pool.emplace_back(work);
    for (size_t i = 0; i < paths.size(); ++i) {
        std::unique_lock<std::mutex> hold(lock);
        // A wake-up may be for a later source, so the condition looks at slot i itself; it also
        // passes at once when that slot was filled earlier.
        ready.wait(hold, [&] { return results[i].has_value(); });
        const SourceCheck check = std::move(*results[i]);
        results[i].reset();
        // Released before `done`, so that a slow callback does not keep workers from storing their
        // results.
        hold.unlock();
        done(check);
    }
    // The workers use the locals above by reference, so they must have finished before this
    // function returns.
    for (std::thread& t : pool) t.join();
}

} // namespace ferrule
