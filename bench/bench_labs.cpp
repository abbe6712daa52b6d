// A class checked against a lab: 200 sources x 20 cases, every case running up to its 10,000-step
// limit, read from files and checked in parallel threads as `ferrule-cli check` does. The sources
// and the lab are generated into a scratch folder when the benchmark starts. The target is at most
// 2 s a class on the default number of threads.
// And 20 long sources (32 KiB of label lines, then three instructions) against a lab of 1 case and
// one of 20, on one thread: a source is assembled once for all its cases, so the 20 cases cost at
// most 3 times the one.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "labs/ClassCheck.h"
#include "labs/LabFile.h"

using namespace ferrule;

namespace {

namespace fs = std::filesystem;

constexpr int kSources = 200;
constexpr int kCases = 20;

// Source i echoes a key to the screen, writes the lights, then counts in AL and BL for ever, with
// a timer handler at 40 (the vector in cell 02); every seventh source writes other lights, so that
// its cases fail as some do in a real class.
std::string ClassSource(int i) {
    return "\tJMP S\r\n\tDB 40\r\nS:\tIN 00\r\n\tMOV [C0],AL\r\n\tMOV AL," + std::string(i % 7 == 0 ? "85" : "84") +
           "\r\n\tOUT 01\r\n\tSTI\r\nL:\tINC AL\r\n\tADD BL,AL\r\n\tMOV [50],BL\r\n\tJMP L\r\n"
           "\tORG 40\r\n\tINC DL\r\n\tIRET\r\n\tEND\r\n";
}

std::string ClassLab() {
    std::string lab = "title = \"Benchmark\"\nsteps = 10000\n";
    for (int c = 0; c < kCases; ++c) {
        lab += "\n[[case]]\nname = \"case " + std::to_string(c) + "\"\nkeys = 'K'\n";
        if (c % 4 == 1) lab += "timer = " + std::to_string(50 + c) + "\n";
        if (c % 4 == 2) lab += "heater = 100\n";
        lab += "[case.expect]\nstatus = \"step-limit\"\nvdu = \"K\"\nout = { \"01\" = [0x84] }\n";
        if (c % 5 == 0) lab += "lights = 0x84\n";
    }
    return lab;
}

struct Class {
    Class() {
        dir = fs::temp_directory_path() / ("ferrule-bench-class-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (int i = 0; i < kSources; ++i) {
            const fs::path p = dir / ("student" + std::to_string(1000 + i) + ".asm");
            std::ofstream(p, std::ios::binary) << ClassSource(i);
        }
        lab = *ParseLab(ClassLab()).lab;
        sources = ExpandSources({dir.string()});
    }
    ~Class() { fs::remove_all(dir); }
    fs::path dir;
    Lab lab;
    std::vector<std::string> sources;
};

void CheckWholeClass(benchmark::State& state) {
    static const Class k;
    const auto threads =
        state.range(0) == 0 ? std::max(1u, std::thread::hardware_concurrency()) : static_cast<unsigned>(state.range(0));
    size_t failed = 0;
    for (auto _ : state) {
        failed = 0;
        CheckClass(k.lab, k.sources, threads, [&](const SourceCheck& s) { failed += s.cases.size() - s.passed(); });
        benchmark::DoNotOptimize(failed);
    }
    if (k.sources.size() != kSources || failed != size_t{kCases} * ((kSources + 6) / 7))
        state.SkipWithError("the class did not check as generated");
    state.counters["threads"] = threads;
    state.SetItemsProcessed(state.iterations() * kSources * kCases); // cases
}

// 4,000 label-only lines L00000: ... cut at the last whole line within 32,000 bytes, then
// MOV AL,<k> / HALT / END, with CR LF breaks.
std::string LongSource(int k) {
    std::string text;
    char line[16];
    for (int i = 0; i < 4000; ++i) {
        std::snprintf(line, sizeof line, "L%05d:\r\n", i);
        if (text.size() + std::strlen(line) > 32000) break;
        text += line;
    }
    std::snprintf(line, sizeof line, "%02X", k & 0xFF);
    return text + "MOV AL," + line + "\r\nHALT\r\nEND\r\n";
}

std::string HaltedLab(int cases) {
    std::string lab = "title = \"Long sources\"\n";
    for (int c = 0; c < cases; ++c)
        lab += "\n[[case]]\nname = \"c" + std::to_string(c) + "\"\n[case.expect]\nstatus = \"halted\"\n";
    return lab;
}

struct LongSources {
    LongSources() {
        dir = fs::temp_directory_path() / ("ferrule-bench-long-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (int k = 0; k < 20; ++k)
            std::ofstream(dir / ("s" + std::to_string(10 + k) + ".asm"), std::ios::binary) << LongSource(k);
        sources = ExpandSources({dir.string()});
    }
    ~LongSources() { fs::remove_all(dir); }
    fs::path dir;
    std::vector<std::string> sources;
};

void CheckLongSources(benchmark::State& state) {
    static const LongSources k;
    const Lab lab = *ParseLab(HaltedLab(static_cast<int>(state.range(0)))).lab;
    size_t passed = 0;
    for (auto _ : state) {
        passed = 0;
        CheckClass(lab, k.sources, 1, [&](const SourceCheck& s) { passed += s.passed(); });
        benchmark::DoNotOptimize(passed);
    }
    if (passed != k.sources.size() * lab.cases.size()) state.SkipWithError("a long source did not halt");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(k.sources.size() * lab.cases.size()));
}

} // namespace

// Arg: the lab's number of cases.
BENCHMARK(CheckLongSources)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: the number of processors, as ferrule-cli check without -j.
BENCHMARK(CheckWholeClass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
