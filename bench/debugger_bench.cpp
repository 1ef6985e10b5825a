// Run (the slice loop with every stop check, listing sync and undo recording) on a
// register-only loop, and entering debug mode for a small program.
#include "core/debugger/debugger.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vantrix;

const std::vector<std::string> RegisterLoop = {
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

void BM_RunRegisterLoop(benchmark::State& state) {
    auto s = std::make_unique<TSession>();
    s->Debugger.EnterDebugMode(RegisterLoop, "loop.asm");
    // A breakpoint elsewhere, so the breakpoint check is part of every step.
    s->Debugger.Listing.TopLine = s->Debugger.Listing.LineContaining(0x3000);
    s->Debugger.View.CursorRow = 0;
    s->Debugger.ToggleBreakpoint();
    s->Debugger.Run();
    const uint64_t slice = uint64_t(state.range(0));
    for (auto _ : state) {
        auto end = s->Debugger.RunSlice(slice);
        benchmark::DoNotOptimize(end);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(slice));
    state.counters["undo records"] = double(s->Debugger.Journal.Count());
}
BENCHMARK(BM_RunRegisterLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EnterDebugMode(benchmark::State& state) {
    auto s = std::make_unique<TSession>();
    for (auto _ : state) {
        TReply reply = s->Debugger.EnterDebugMode(SmallProgram, "hello.asm");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_EnterDebugMode)->Unit(benchmark::kMillisecond);

} // namespace
