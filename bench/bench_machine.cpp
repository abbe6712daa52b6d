// How long one step takes on a tight loop, through the runner that every caller uses, without a
// display. One benchmark iteration is one instruction, so the time per iteration is the time per
// instruction.

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "runner/Runner.h"

using namespace ferrule;

namespace {

// Loads the bytes from 00 (every other cell 00) and marks the machine as assembled.
void Load(Runner& r, const std::vector<int>& bytes) {
    ProgramImage image;
    for (size_t a = 0; a < image.size(); ++a) {
        const int b = a < bytes.size() ? bytes[a] : 0;
        image[a] = {CellState::Assembled, static_cast<int16_t>(static_cast<int8_t>(b))};
    }
    r.machine().loadProgram(image);
    r.machine().setNoError(true);
}

// One runner.step() call per iteration: the workbench's single Step and each tick of its clock.
void Step(benchmark::State& state, const std::vector<int>& program) {
    Runner r;
    Load(r, program);
    for (auto _ : state) benchmark::DoNotOptimize(r.step());
    if (!r.machine().noError()) state.SkipWithError("the program stopped with an error");
    state.SetItemsProcessed(state.iterations());
}

// Steps in stretches of 1000 through runner.run(), as the batch tool and the lab checks run between
// timer ticks; one iteration is 1000 instructions.
void Run(benchmark::State& state, const std::vector<int>& program) {
    Runner r;
    Load(r, program);
    uint64_t executed = 0;
    for (auto _ : state) benchmark::DoNotOptimize(r.run(1000, executed));
    if (!r.machine().noError() || executed != 1000) state.SkipWithError("the program stopped");
    state.SetItemsProcessed(state.iterations() * 1000);
}

// loop: INC AL; ADD BL,CL; MOV [40],AL; CMP AL,[40]; JNZ out; MOV DL,[BL]; JMP loop
const std::vector<int> kArithmeticMoveCompareJump = {0xA4, 0x00,       // 00 INC AL
                                                     0xA0, 0x01, 0x02, // 02 ADD BL,CL
                                                     0xD2, 0x40, 0x00, // 05 MOV [40],AL
                                                     0xDC, 0x00, 0x40, // 08 CMP AL,[40]
                                                     0xC2, 0x10,       // 0B JNZ 1B (never taken)
                                                     0xD3, 0x03, 0x01, // 0D MOV DL,[BL]
                                                     0xC0, 0xF0};      // 10 JMP 00

// loop: PUSH AL; CALL 20; POP BL; JMP loop   20: PUSHF; POPF; RET
std::vector<int> StackAndCalls() {
    std::vector<int> program(0x23, 0xFF);
    const std::vector<int> loop = {0xE0, 0x00, 0xCA, 0x20, 0xE1, 0x01, 0xC0, 0xFA};
    const std::vector<int> sub = {0xEA, 0xEB, 0xCB};
    for (size_t i = 0; i < loop.size(); ++i) program[i] = loop[i];
    for (size_t i = 0; i < sub.size(); ++i) program[0x20 + i] = sub[i];
    return program;
}

// The 12-instruction mix: a loop of stores, the stack, a call, a compare and jumps around a
// subroutine that multiplies and divides (BL is never 0), assembled from source.
constexpr std::string_view kMixSource = "\tMOV BL,03\r\n"
                                        "L:\r\n\tINC AL\r\n\tMOV [50],AL\r\n\tPUSH AL\r\n\tCALL 30\r\n\tPOP AL\r\n"
                                        "\tCMP AL,[50]\r\n\tJNZ BAD\r\n\tJMP L\r\n"
                                        "BAD:\r\n\tHALT\r\n"
                                        "\tORG 30\r\n\tMOV DL,[50]\r\n\tMUL DL,BL\r\n\tDIV DL,BL\r\n\tRET\r\n"
                                        "\tEND\r\n";

// The mix in stretches of 1000 through runner.run(); one iteration is 1000 instructions.
void BM_RunTwelveInstructionMix(benchmark::State& state) {
    Runner r;
    if (!r.assemble(kMixSource, kMixSource.size())) state.SkipWithError("the mix does not assemble");
    uint64_t executed = 0;
    for (auto _ : state) benchmark::DoNotOptimize(r.run(1000, executed));
    if (!r.machine().noError() || executed != 1000) state.SkipWithError("the program stopped");
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_ArithmeticMoveCompareJump(benchmark::State& state) { Step(state, kArithmeticMoveCompareJump); }
void BM_StackAndCalls(benchmark::State& state) { Step(state, StackAndCalls()); }
void BM_RunArithmeticMoveCompareJump(benchmark::State& state) { Run(state, kArithmeticMoveCompareJump); }
void BM_RunStackAndCalls(benchmark::State& state) { Run(state, StackAndCalls()); }
BENCHMARK(BM_ArithmeticMoveCompareJump);
BENCHMARK(BM_StackAndCalls);
BENCHMARK(BM_RunArithmeticMoveCompareJump);
BENCHMARK(BM_RunStackAndCalls);
BENCHMARK(BM_RunTwelveInstructionMix);

} // namespace

BENCHMARK_MAIN();
