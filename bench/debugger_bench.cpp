// Run (the slice loop with every stop check, listing sync, undo recording, T-state counting
// and the interrupt check) on register-only loops and on loops that write memory, each
// against the bare interpreter on the same code ("%bare", see yardstick.h); and entering
// debug mode for a small program.
#include "programs.h"
#include "yardstick.h"

#include "core/debugger/debugger.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vantrix;
using namespace vantrix::bench;

const std::vector<std::string> SourceRegisterLoop = {
    "loop:  INR A", "       DCR B",    "       MOV C,A",  "       ADD C",
    "       XRA D", "       JNZ loop", "       JMP loop",
};

const std::vector<std::string> SmallProgram = {
    "; Counts down from 5 and shows each value on port A.",
    "        Org 2000H",
    "start:  MVI B,5",
    "loop:   MOV A,B",
    "        OUT 21H",
    "        DCR B",
    "        JNZ loop",
    "        HLT",
};

struct TSession {
    TMachineState Machine;
    TAssemblerState Assembler;
    TDebugger Debugger{Machine, Assembler};
};

// Runs the program entered in the session in slices of `slice` instructions.
void RunSlices(benchmark::State& state, TSession& s, uint64_t slice) {
    // A breakpoint elsewhere, so the breakpoint check is part of every step.
    s.Debugger.Listing.TopLine = s.Debugger.Listing.LineContaining(0x3000);
    s.Debugger.View.CursorRow = 0;
    s.Debugger.ToggleBreakpoint();
    const double bare = Yardstick(state, ImageOf(s.Machine));
    s.Debugger.Run();
    const TLoopClock clock;
    for (auto _ : state) {
        auto end = s.Debugger.RunSlice(slice);
        benchmark::DoNotOptimize(end);
        if (end) {
            state.SkipWithError("the run stopped");
            break;
        }
    }
    ReportAgainstBare(state, int64_t(state.iterations()) * int64_t(slice), clock.Seconds(), bare);
    state.counters["undo records"] = double(s.Debugger.Journal.Count());
}

void BM_RunRegisterLoop(benchmark::State& state) {
    auto s = std::make_unique<TSession>();
    s->Debugger.EnterDebugMode(SourceRegisterLoop, "loop.asm");
    RunSlices(state, *s, uint64_t(state.range(0)));
}
BENCHMARK(BM_RunRegisterLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

// A call and its return in every four instructions: in the default dialect, and in the
// textbook dialect, whose runs watch every return address pushed and popped.
const std::vector<std::string> SourceCallLoop = {
    "loop:  CALL sub", "       DCR B", "       JMP loop", "sub:   INR A", "       RET",
};

void BM_RunCallLoop(benchmark::State& state) {
    auto s = std::make_unique<TSession>();
    if (state.range(0) != 0) s->Assembler.Dialect = TDialect::dlIntel;
    s->Debugger.EnterDebugMode(SourceCallLoop, "calls.asm");
    RunSlices(state, *s, 100000);
    state.SetLabel(state.range(0) != 0 ? "textbook" : "default");
}
BENCHMARK(BM_RunCallLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The machine code of the engine benchmarks under Run.
void BM_Run(benchmark::State& state, const TBenchProgram* program) {
    auto s = std::make_unique<TSession>();
    s->Debugger.EnterDebugMode(SourceOf(*program), "bench.asm");
    s->Machine.Registers.A = program->A;
    RunSlices(state, *s, 100000);
}
BENCHMARK_CAPTURE(BM_Run, RegisterLoop, &RegisterLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, MemoryWriteSameLength, &MemoryWriteSameLength)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, MemoryWriteChangesLines, &MemoryWriteChangesLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, MemoryWriteShiftsRestOfBuffer, &MemoryWriteShiftsRestOfBuffer)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, MemoryFillChangingValues, &MemoryFillChangingValues)
    ->Unit(benchmark::kMillisecond);

void BM_EnterDebugMode(benchmark::State& state) {
    auto s = std::make_unique<TSession>();
    for (auto _ : state) {
        TReply reply = s->Debugger.EnterDebugMode(SmallProgram, "hello.asm");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_EnterDebugMode)->Unit(benchmark::kMillisecond);

} // namespace
