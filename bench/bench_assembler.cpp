// Assembly time of large sources: thousands of labels and comments, jumps back and forward, DB
// strings, as many code bytes as RAM holds. Reports the median of repeated runs per size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "runner/Runner.h"

namespace {

// A source of exactly `size` bytes (CR LF line breaks) that assembles without error.
std::string MakeSource(size_t size) {
    const std::string end = "\tEND\r\n";
    const size_t codeLines = 80;                    // about 200 code bytes: jumps and strings
    const size_t every = size / 24 / codeLines + 1; // lines are about 24 bytes long
    std::string src;
    char line[128];
    int label = 0;
    size_t n = 0, code = 0;
    while (true) {
        switch (n % 4) {
        case 0: std::snprintf(line, sizeof line, "L%d:\r\n", label++); break;
        case 1: std::snprintf(line, sizeof line, "L%d:\t; the loop of step %zu\r\n", label++, n); break;
        case 2: std::snprintf(line, sizeof line, "; Comment line %zu: what comes next\r\n", n); break;
        default:
            if (n % every == 3 && code < codeLines) {
                if (code % 4 == 0)
                    std::snprintf(line, sizeof line, "\tDB\t\"Hi, there\" ; a greeting\r\n");
                else if (code % 2 == 0)
                    std::snprintf(line, sizeof line, "\tJMP\tL%d ; back to the loop\r\n", label - 1);
                else
                    std::snprintf(line, sizeof line, "\tJNZ\tL%d ; on to the next one\r\n", label);
                ++code;
            } else {
                std::snprintf(line, sizeof line, "\t\t; and an indented remark %zu\r\n", n);
            }
        }
        ++n;
        if (src.size() + std::string_view(line).size() + end.size() + 16 > size) break; // room for the end
        src += line;
    }
    // The last forward jump names the label that comes next.
    std::snprintf(line, sizeof line, "L%d:", label);
    src += line;
    src.append(size - src.size() - end.size(), ' ');
    src += end;
    return src;
}

// The densest label source: "Lnnnn: " words only, a jump to the last one, exactly `size` bytes.
std::string MakeLabelSource(size_t size) {
    const std::string end = "JMP L0\r\nEND\r\n";
    std::string src;
    char word[16];
    for (int i = 0;; ++i) {
        std::snprintf(word, sizeof word, "L%d: ", i);
        if (src.size() + std::string_view(word).size() + end.size() > size) break;
        src += word;
    }
    src.append(size - src.size() - end.size(), ' ');
    return src + end;
}

void Assemble(benchmark::State& state, const std::string& src) {
    {
        ferrule::Runner check;
        if (!check.assemble(src, src.size())) {
            state.SkipWithError(check.statusText().c_str());
            return;
        }
        state.counters["tokens"] = static_cast<double>(check.assembler().tokens().size());
    }
    for (auto _ : state) {
        ferrule::Runner r;
        benchmark::DoNotOptimize(r.assemble(src, src.size()));
        benchmark::DoNotOptimize(r.assembler().listFile().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
}

void BM_Assemble(benchmark::State& state) { Assemble(state, MakeSource(static_cast<size_t>(state.range(0)) * 1024)); }

void BM_AssembleLabelsOnly(benchmark::State& state) {
    Assemble(state, MakeLabelSource(static_cast<size_t>(state.range(0)) * 1024));
}

BENCHMARK(BM_AssembleLabelsOnly)->Arg(32)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

BENCHMARK(BM_Assemble)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

} // namespace

BENCHMARK_MAIN();
