// How long one ExecuteInstruction takes on a tight loop, with the do-nothing display.
// One benchmark iteration is one instruction, so the time per iteration is the time per instruction.

#include <benchmark/benchmark.h>

#include <vector>

#include "machine/Taaa.h"

using namespace ferrule;

namespace {

// Gives every cell a record, loads the bytes from 00 and marks the machine as assembled.
void Load(Taaa& m, const std::vector<int>& bytes) {
    for (int a = 0; a < 256; ++a) {
        tokNode* node = m.NewTokNode();
        m.SetNodeValue(node, a < static_cast<int>(bytes.size()) ? bytes[static_cast<size_t>(a)] : 0);
        m.ram[static_cast<size_t>(a)] = node;
    }
    m.noError = true;
}

void Run(benchmark::State& state, const std::vector<int>& program) {
    Taaa m;
    Load(m, program);
    for (auto _ : state) {
        m.ExecuteInstruction();
        benchmark::DoNotOptimize(m.reg);
    }
    if (!m.noError) state.SkipWithError("the program stopped with an error");
    state.SetItemsProcessed(state.iterations());
}

// loop: INC AL; ADD BL,CL; MOV [40],AL; CMP AL,[40]; JNZ out; MOV DL,[BL]; JMP loop
void BM_ArithmeticMoveCompareJump(benchmark::State& state) {
    Run(state, {0xA4, 0x00,             // 00 INC AL
                0xA0, 0x01, 0x02,       // 02 ADD BL,CL
                0xD2, 0x40, 0x00,       // 05 MOV [40],AL
                0xDC, 0x00, 0x40,       // 08 CMP AL,[40]
                0xC2, 0x10,             // 0B JNZ 1B (never taken)
                0xD3, 0x03, 0x01,       // 0D MOV DL,[BL]
                0xC0, 0xF0});           // 10 JMP 00
}
BENCHMARK(BM_ArithmeticMoveCompareJump);

// loop: PUSH AL; CALL 20; POP BL; JMP loop   20: PUSHF; POPF; RET
void BM_StackAndCalls(benchmark::State& state) {
    std::vector<int> program(0x23, 0xFF);
    const std::vector<int> loop = {0xE0, 0x00, 0xCA, 0x20, 0xE1, 0x01, 0xC0, 0xFA};
    const std::vector<int> sub = {0xEA, 0xEB, 0xCB};
    for (size_t i = 0; i < loop.size(); ++i) program[i] = loop[i];
    for (size_t i = 0; i < sub.size(); ++i) program[0x20 + i] = sub[i];
    Run(state, program);
}
BENCHMARK(BM_StackAndCalls);

} // namespace

BENCHMARK_MAIN();
