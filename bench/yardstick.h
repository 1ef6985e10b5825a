#pragma once
// Engine speed as a share of the bare interpreter's (bare_interpreter.h) on the same program:
// the bare speed is measured in the same process just before the engine's benchmark runs,
// both in processor time of the benchmark's thread, so load from other programs moves both
// alike. Before it is measured, the bare interpreter and the engine alone run the program the
// same number of steps from the same state and must end with the same registers and memory.
//
// The counter "%bare" is the engine's instructions per second in percent of the bare
// interpreter's. Noise: run with --benchmark_repetitions=5 and read the median.

#include "bare_interpreter.h"

#include "core/machine/engine.h"
#include "core/machine/machine_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace vantrix::bench {

inline double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A program as both interpreters start it: the 64 KiB and the registers.
struct TProgramImage {
    std::vector<uint8_t> Memory;
    TBareRegisters Start;
};

inline TProgramImage ImageOf(const TMachineState& m) {
    const TRegisterSet& r = m.Registers;
    TProgramImage p;
    p.Memory.assign(m.Memory.begin(), m.Memory.begin() + TMachineState::MemorySize);
    p.Start = {r.A, r.B, r.C, r.D, r.E, r.H, r.L, r.F, r.SP, r.PC};
    return p;
}

// Empty when the engine alone and the bare interpreter agree after `steps` instructions.
inline std::string CompareWithEngine(const TProgramImage& p, uint64_t steps) {
    auto m = std::make_unique<TMachineState>();
    std::copy(p.Memory.begin(), p.Memory.end(), m->Memory.begin());
    const TBareRegisters& s = p.Start;
    m->Registers = {s.A, s.B, s.C, s.D, s.E, s.H, s.L, s.SP, s.PC, s.F};
    m->RunActive = true;
    TExecutionEngine engine(*m);
    for (uint64_t i = 0; i < steps; ++i)
        if (engine.ExecuteStep() != srOk) return "the engine stopped at step " + std::to_string(i);

    std::vector<uint8_t> mem = p.Memory;
    TBareRegisters bare = p.Start;
    if (BareRun(bare, mem.data(), steps) != steps) return "the bare interpreter stopped early";
    const TRegisterSet& r = m->Registers;
    const TBareRegisters engineRegs{r.A, r.B, r.C, r.D, r.E, r.H, r.L, r.F, r.SP, r.PC};
    if (!(engineRegs == bare)) return "registers differ from the engine's";
    if (!std::equal(mem.begin(), mem.end(), m->Memory.begin()))
        return "memory differs from the engine's";
    return {};
}

// Instructions per processor second of the bare interpreter: the median of three runs of
// about 30 ms each, the program going on from where the last run left it.
inline double BareRate(const TProgramImage& p) {
    std::vector<uint8_t> mem = p.Memory;
    TBareRegisters regs = p.Start;
    uint64_t n = uint64_t(1) << 20;
    for (;;) { // calibrate
        const double t0 = ThreadSeconds();
        BareRun(regs, mem.data(), n);
        if (ThreadSeconds() - t0 > 0.01 || n >= (uint64_t(1) << 34)) break;
        n *= 2;
    }
    n *= 3;
    double rates[3];
    for (double& rate : rates) {
        const double t0 = ThreadSeconds();
        const uint64_t done = BareRun(regs, mem.data(), n);
        rate = double(done) / std::max(ThreadSeconds() - t0, 1e-9);
    }
    benchmark::DoNotOptimize(regs);
    std::sort(std::begin(rates), std::end(rates));
    return rates[1];
}

// The yardstick for one benchmark: checks the program, then measures the bare speed. On a
// mismatch the benchmark is skipped with the reason and 0 is returned.
inline double Yardstick(benchmark::State& state, const TProgramImage& p) {
    const std::string mismatch = CompareWithEngine(p, 200000);
    if (!mismatch.empty()) {
        state.SkipWithError(("yardstick: " + mismatch).c_str());
        return 0;
    }
    return BareRate(p);
}

// Processor time of the benchmark's timed loop, read by ReportAgainstBare.
class TLoopClock {
public:
    TLoopClock() : Start_(ThreadSeconds()) {}
    double Seconds() const { return ThreadSeconds() - Start_; }

private:
    double Start_;
};

// Reports the benchmark's speed against the yardstick: `steps` instructions executed in
// `seconds` of processor time (the timed loop's, from a TLoopClock made just before it).
inline void ReportAgainstBare(benchmark::State& state, int64_t steps, double seconds,
                              double bareRate) {
    state.SetItemsProcessed(steps);
    if (bareRate <= 0 || seconds <= 0) return;
    state.counters["%bare"] = 100.0 * double(steps) / seconds / bareRate;
    state.counters["bare/s"] = bareRate;
}

} // namespace vantrix::bench
