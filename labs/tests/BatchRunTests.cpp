// The batch run loop: the keys of --keys, the names of the ends, and that a traced run, which steps
// one instruction at a time, ends exactly where the stretches of an untraced run end.

#include "labs/BatchRun.h"

#include <gtest/gtest.h>

#include "LabFixture.h"
#include "machine/tests/TestNames.h"

using namespace ferrule;

namespace {

// Without keys, ParseKeys must refuse the text; an empty list is a valid answer, as for the empty
// text.
struct KeysCase {
    const char* text;
    std::optional<std::vector<uint8_t>> keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KeysCase; otherwise a parameter is printed as raw bytes.
void PrintTo(const KeysCase& c, std::ostream* os) { *os << ferrule::testing::PlainName(c.text); }

class KeyEscapes : public ::testing::TestWithParam<KeysCase> {};

TEST_P(KeyEscapes, AsTyped) { EXPECT_EQ(ParseKeys(GetParam().text), GetParam().keys) << GetParam().text; }

using Bytes = std::vector<uint8_t>;
// \n must give 13, the Enter key, and not 10. A raw byte such as E9 stands for itself. The four
// refusals are an unknown letter, a backslash at the end, a single hex digit and a digit that is
// not hex.
INSTANTIATE_TEST_SUITE_P(Keys, KeyEscapes,
                         ::testing::Values(KeysCase{"", Bytes{}}, KeysCase{"Hi\\n", Bytes{'H', 'i', 13}},
                                           KeysCase{"\\e\\\\", Bytes{27, '\\'}},
                                           KeysCase{"\\x41\\xff", Bytes{0x41, 0xFF}}, KeysCase{"\xE9", Bytes{0xE9}},
                                           KeysCase{"\\q", std::nullopt}, KeysCase{"A\\", std::nullopt},
                                           KeysCase{"\\x4", std::nullopt}, KeysCase{"\\xG1", std::nullopt}));

// The ends are listed by hand, so a new RunEnd must be added here to be covered. Names match
// exactly: neither a capital nor a blank in place of the hyphen is accepted.
TEST(RunEnds, NamesGoBothWays) {
    for (RunEnd end :
         {RunEnd::Halted, RunEnd::Error, RunEnd::DivideByZero, RunEnd::Stopped, RunEnd::NoKey, RunEnd::StepLimit})
        EXPECT_EQ(RunEndNamed(RunEndName(end)), end);
    EXPECT_EQ(RunEndName(RunEnd::DivideByZero), "divide-by-zero");
    EXPECT_EQ(RunEndNamed("Halted"), std::nullopt);
    EXPECT_EQ(RunEndNamed("step limit"), std::nullopt);
}

class CountingTrace : public BatchTrace {
public:
    void stepped(const Runner&, int) override { ++steps; }
    void interrupted(int pushed) override { interrupts.push_back(pushed); }
    uint64_t steps = 0;
    std::vector<int> interrupts;
};

// Copies of what the tests compare, taken because the Runner ends with RunOn.
struct Ended {
    BatchRunResult result;
    std::array<int16_t, kRegisterCount> registers;
    double temperature;
};

// A new Runner for every call lets two runs start alike. A failed assembly is reported, but the
// run still goes on.
Ended RunOn(const SourceFile& src, const BatchRunOptions& options, BatchTrace* trace) {
    Runner r;
    EXPECT_TRUE(r.assemble(src.bytes, src.length)) << r.statusText();
    const BatchRunResult result = RunBatch(r, options, trace);
    return {result, r.machine().registers(), r.devices().model<HeaterModel>().temperature};
}

// An interrupt handler counting in DL, the heater switched on, keys read until Esc.
const SourceFile kBusy = Source({"\tJMP START", "\tDB 50", "START:\tSTI", "\tMOV AL,80", "\tOUT 03", "LOOP:\tINC BL",
                                 "\tIN 00", "\tJMP LOOP", "\tORG 50", "\tINC DL", "\tIRET", "\tEND"});

TEST(BatchRun, TracedAndStretchedRunsEndAlike) {
    BatchRunOptions o;
    o.timerPeriod = 7;
    o.deviceTicks = {{DeviceId::Heater, 5}};
    o.keys = {'a', 'b', 'c', 'd', 27};
    CountingTrace trace;
    const Ended traced = RunOn(kBusy, o, &trace);
    const Ended stretched = RunOn(kBusy, o, nullptr);
    EXPECT_EQ(traced.result.end, RunEnd::Stopped); // Esc answered the fifth IN 00
    EXPECT_EQ(stretched.result.end, RunEnd::Stopped);
    EXPECT_EQ(traced.result.steps, stretched.result.steps);
    EXPECT_EQ(traced.registers, stretched.registers);
    EXPECT_EQ(traced.temperature, stretched.temperature);
    // The trace must see every step that the result counts.
    EXPECT_EQ(trace.steps, traced.result.steps);
    // The handler runs INC DL once per interrupt, so the program's own count must agree with the
    // trace's.
    EXPECT_EQ(static_cast<size_t>(traced.registers[DL]), trace.interrupts.size());
    // Guards the comparisons above: with no interrupts and a cold heater, two runs would agree
    // without testing either.
    EXPECT_GT(trace.interrupts.size(), 1u);
    EXPECT_GT(traced.temperature, 0.0);
}

TEST(BatchRun, EndsAtTheLimitOrWhenTheKeysRunOut) {
    BatchRunOptions o;
    o.keys = {'x'};
    o.stepLimit = 1000;
    Ended e = RunOn(kBusy, o, nullptr);
    EXPECT_EQ(e.result.end, RunEnd::NoKey);
    EXPECT_EQ(e.result.steps, 8u); // JMP, STI, MOV, OUT, INC, IN with x, JMP, INC: the second IN waits
    // Four steps end with the OUT, before any key is read, so the limit is what stops the run.
    o.stepLimit = 4;
    e = RunOn(kBusy, o, nullptr);
    EXPECT_EQ(e.result.end, RunEnd::StepLimit);
    EXPECT_EQ(e.result.steps, 4u);
    // A limit of 0 means no step at all, not a run without limit.
    o.stepLimit = 0;
    EXPECT_EQ(RunOn(kBusy, o, nullptr).result.steps, 0u);
}

} // namespace
