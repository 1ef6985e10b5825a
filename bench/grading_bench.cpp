// Grading a submission against a test file. The whole-folder speed (files per second with
// --jobs 1 and 2, 1,000 generated submissions of 6 cases) is measured by grading_speed.sh;
// here one case of the grader is set against one run as vantrix-cli run makes it (compile,
// presets, run to HLT) on the same program and data: the per-case cost of grading must stay
// within twice the cost of that run. Read the two times (and "xrun") with
// --benchmark_repetitions=5, medians.
#include "core/grading/grader.h"
#include "core/grading/program_run.h"

#include <benchmark/benchmark.h>

#include <sstream>

using namespace vantrix;

namespace {

// The sum of a table of bytes with its carries: a typical lab program of about 200 steps.
const char* const Source =
    R"(; The sum of the 16 bytes from 2050H: low byte at 2070H, carries at 2071H.
        LXI HL,2050H
        MVI B,10H
        MVI C,00H
        XRA A
LOOP:   ADD M
        JNC NOCY
        INR C
NOCY:   INX HL
        DCR B
        JNZ LOOP
        STA 2070H
        MOV A,C
        STA 2071H
        HLT
)";

const char* const Suite = R"(max_steps = 100000
[[case]]
name = "sixteen bytes"
set = ["2050=FF,FF,FF,FF,FF,FF,FF,FF,01,02,03,04,05,06,07,08"]
expect.memory = ["2070=1C,08"]
expect.registers = ["C=08"]
expect.stop = "halt"
expect.stack_balanced = true
)";

std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::istringstream in(Source);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void BM_RunLikeCli(benchmark::State& state) {
    const std::vector<std::string> lines = Lines();
    TMemoryPreset data;
    ParseMemoryPreset("2050=FF,FF,FF,FF,FF,FF,FF,FF,01,02,03,04,05,06,07,08", "set", data);
    TRunPlan plan;
    plan.MaxSteps = 100000;
    plan.Sets.push_back(data);
    for (auto _ : state) {
        TProgramRun run(plan);
        TReply entered;
        if (!run.Enter(lines, "sum.asm", entered)) state.SkipWithError("does not assemble");
        run.ApplyPresets();
        const TRunEnd end = run.Run();
        benchmark::DoNotOptimize(end.Steps);
    }
}
BENCHMARK(BM_RunLikeCli)->Unit(benchmark::kMicrosecond);

void BM_GradeOneCase(benchmark::State& state) {
    const std::vector<std::string> lines = Lines();
    TTestSuite suite;
    if (ReadTestSuite(Suite, suite)) state.SkipWithError("suite");
    for (auto _ : state) {
        const TSubmissionResult result = GradeSubmission(suite, lines, "sum.asm");
        if (!result.Passed()) state.SkipWithError(SubmissionLine(result).c_str());
        benchmark::DoNotOptimize(result.Cases.size());
    }
}
BENCHMARK(BM_GradeOneCase)->Unit(benchmark::kMicrosecond);

} // namespace
