// ExecuteStep with listing sync and undo recording (depth 100), as a run executes it: the
// writes of a slice (here 1000 steps, a real slice holds far more) are decoded together. Each
// benchmark reports its speed against the bare interpreter on the same program ("%bare",
// see yardstick.h).
#include "programs.h"
#include "yardstick.h"

#include "core/debugger/listing.h"
#include "core/machine/engine.h"
#include "core/machine/undo_journal.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace vantrix;
using namespace vantrix::bench;

namespace {

struct Rig {
    TMachineState m;
    TListing listing{m};
    TUndoJournal journal{m, &listing};
    TExecutionEngine engine{m, &listing, &journal};

    explicit Rig(const TBenchProgram& program) {
        m.ClearMemoryForCompile();
        std::copy(program.Bytes.begin(), program.Bytes.end(), m.Memory.begin() + 0x2000);
        m.KickOffAddress = 0x2000;
        m.ResetForDebugMode();
        m.Registers.A = program.A;
        listing.BuildListing();
        m.Executing = true;
        m.RunActive = true; // a run: no snapshot, no change marks per step
    }

    void Run(benchmark::State& state) {
        const double bare = Yardstick(state, ImageOf(m));
        int64_t steps = 0;
        const TLoopClock clock;
        for (auto _ : state) {
            listing.BeginBatch();
            for (int i = 0; i < 1000; ++i) {
                const TStepResult r = engine.ExecuteStep();
                benchmark::DoNotOptimize(r);
            }
            listing.EndBatch();
            steps += 1000;
        }
        ReportAgainstBare(state, steps, clock.Seconds(), bare);
    }
};

void BM_RegisterLoop(benchmark::State& state) {
    Rig(RegisterLoop).Run(state);
}
BENCHMARK(BM_RegisterLoop);

// The same loop on the engine alone: no listing, no journal.
void BM_RegisterLoopEngineOnly(benchmark::State& state) {
    auto m = std::make_unique<TMachineState>();
    m->ClearMemoryForCompile();
    std::copy(RegisterLoop.Bytes.begin(), RegisterLoop.Bytes.end(), m->Memory.begin() + 0x2000);
    m->KickOffAddress = 0x2000;
    m->ResetForDebugMode();
    m->RunActive = true;
    TExecutionEngine engine(*m);
    const double bare = Yardstick(state, ImageOf(*m));
    int64_t steps = 0;
    const TLoopClock clock;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(engine.ExecuteStep());
        steps += 1000;
    }
    ReportAgainstBare(state, steps, clock.Seconds(), bare);
}
BENCHMARK(BM_RegisterLoopEngineOnly);

void BM_MemoryWriteSameLength(benchmark::State& state) {
    Rig(MemoryWriteSameLength).Run(state);
}
BENCHMARK(BM_MemoryWriteSameLength);

void BM_MemoryWriteChangesLines(benchmark::State& state) {
    Rig(MemoryWriteChangesLines).Run(state);
}
BENCHMARK(BM_MemoryWriteChangesLines);

void BM_MemoryWriteShiftsRestOfBuffer(benchmark::State& state) {
    Rig(MemoryWriteShiftsRestOfBuffer).Run(state);
}
BENCHMARK(BM_MemoryWriteShiftsRestOfBuffer);

void BM_MemoryFillChangingValues(benchmark::State& state) {
    Rig(MemoryFillChangingValues).Run(state);
}
BENCHMARK(BM_MemoryFillChangingValues);

// The bare interpreter itself on each program, for the absolute figures behind the ratios.
void BM_Bare(benchmark::State& state, const TBenchProgram* program) {
    Rig rig(*program);
    TProgramImage image = ImageOf(rig.m);
    TBareRegisters regs = image.Start;
    int64_t steps = 0;
    for (auto _ : state) {
        steps += int64_t(BareRun(regs, image.Memory.data(), 100000));
        benchmark::DoNotOptimize(regs);
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK_CAPTURE(BM_Bare, RegisterLoop, &RegisterLoop);
BENCHMARK_CAPTURE(BM_Bare, MemoryWriteSameLength, &MemoryWriteSameLength);
BENCHMARK_CAPTURE(BM_Bare, MemoryFillChangingValues, &MemoryFillChangingValues);

} // namespace
