// ExecuteStep with listing sync and undo recording (depth 100), as a run executes it: the
// writes of a slice (here 1000 steps, a real slice holds far more) are decoded together.
#include "core/debugger/listing.h"
#include "core/machine/engine.h"
#include "core/machine/undo_journal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

using namespace vantrix;

namespace {

struct Rig {
    TMachineState m;
    TListing listing{m};
    TUndoJournal journal{m, &listing};
    TExecutionEngine engine{m, &listing, &journal};

    Rig(uint16_t start, std::initializer_list<uint8_t> program) {
        m.ClearMemoryForCompile();
        uint16_t a = start;
        for (uint8_t b : program)
            m.Memory[a++] = b;
        m.KickOffAddress = start;
        m.ResetForDebugMode();
        listing.BuildListing();
        m.Executing = true;
        m.RunActive = true; // a run: no snapshot, no change marks per step
    }

    void Run(benchmark::State& state) {
        int64_t steps = 0;
        for (auto _ : state) {
            listing.BeginBatch();
            for (int i = 0; i < 1000; ++i) {
                const TStepResult r = engine.ExecuteStep();
                benchmark::DoNotOptimize(r);
            }
            listing.EndBatch();
            steps += 1000;
        }
        state.SetItemsProcessed(steps);
    }
};

// Nested DCR/JNZ loop, registers only:
// 2000h MVI B,FF; 2002h MVI C,FF; 2004h DCR C; 2005h JNZ 2004h; 2008h DCR B;
// 2009h JNZ 2002h; 200Ch JMP 2000h
void BM_RegisterLoop(benchmark::State& state) {
    Rig rig(0x2000, {0x06, 0xFF, 0x0E, 0xFF, 0x0D, 0xC2, 0x04, 0x20, 0x05, 0xC2, 0x02, 0x20, 0xC3,
                     0x00, 0x20});
    rig.Run(state);
}
BENCHMARK(BM_RegisterLoop);

// The same loop on the engine alone: no listing, no journal.
void BM_RegisterLoopEngineOnly(benchmark::State& state) {
    TMachineState m;
    m.ClearMemoryForCompile();
    const uint8_t program[] = {0x06, 0xFF, 0x0E, 0xFF, 0x0D, 0xC2, 0x04, 0x20,
                               0x05, 0xC2, 0x02, 0x20, 0xC3, 0x00, 0x20};
    std::copy(std::begin(program), std::end(program), m.Memory.begin() + 0x2000);
    m.KickOffAddress = 0x2000;
    m.ResetForDebugMode();
    m.RunActive = true;
    TExecutionEngine engine(m);
    int64_t steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(engine.ExecuteStep());
        steps += 1000;
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_RegisterLoopEngineOnly);

// MOV M,A; INX H over a 4 KiB buffer at 4000h, with A = 2Fh (CMA, one byte: the buffer's
// lines keep their lengths; every write after the first pass rewrites the byte in place).
// 2000h LXI H,4000h; 2003h MOV M,A; 2004h INX H; 2005h MOV A,H; 2006h CPI 50h;
// 2008h MVI A,2Fh; 200Ah JNZ 2003h; 200Dh JMP 2000h
void BM_MemoryWriteSameLength(benchmark::State& state) {
    Rig rig(0x2000, {0x21, 0x00, 0x40, 0x77, 0x23, 0x7C, 0xFE, 0x50, 0x3E, 0x2F, 0xC2, 0x03, 0x20,
                     0xC3, 0x00, 0x20});
    rig.Run(state);
}
BENCHMARK(BM_MemoryWriteSameLength);

// Every write changes the length of a line, and the listing falls into step again within a
// line or two: 3Eh (MVI A,d8) goes up over a 4 KiB run of NOPs, then 00h comes back down.
// 2000h LXI H,4000h; 2003h MVI A,3Eh; 2005h MOV M,A; 2006h INX H; 2007h MOV A,H;
// 2008h CPI 50h; 200Ah MVI A,3Eh; 200Ch JNZ 2005h;
// 200Fh DCX H; 2010h MOV A,H; 2011h CPI 3Fh; 2013h JZ 2000h; 2016h XRA A; 2017h MOV M,A;
// 2018h JMP 200Fh
void BM_MemoryWriteChangesLines(benchmark::State& state) {
    Rig rig(0x2000,
            {0x21, 0x00, 0x40, 0x3E, 0x3E, 0x77, 0x23, 0x7C, 0xFE, 0x50, 0x3E, 0x3E, 0xC2, 0x05,
             0x20, 0x2B, 0x7C, 0xFE, 0x3F, 0xCA, 0x00, 0x20, 0xAF, 0x77, 0xC3, 0x0F, 0x20});
    rig.Run(state);
}
BENCHMARK(BM_MemoryWriteChangesLines);

// Worst case of the partial regeneration: passes of 3Eh and 00h alternate upwards, so each
// write shifts the decoding phase of the rest of the buffer and the listing only falls into
// step again at its end (about 2 KiB of lines decoded per write).
// 2000h LXI H,4000h; 2003h MOV M,A; 2004h INX H; 2005h MOV B,A; 2006h MOV A,H; 2007h CPI 50h;
// 2009h MOV A,B; 200Ah JNZ 2003h; 200Dh XRI 3Eh; 200Fh JMP 2000h (A starts 3Eh)
void BM_MemoryWriteShiftsRestOfBuffer(benchmark::State& state) {
    Rig rig(0x2000, {0x21, 0x00, 0x40, 0x77, 0x23, 0x47, 0x7C, 0xFE, 0x50, 0x78, 0xC2, 0x03, 0x20,
                     0xEE, 0x3E, 0xC3, 0x00, 0x20});
    rig.m.Registers.A = 0x3E;
    rig.Run(state);
}
BENCHMARK(BM_MemoryWriteShiftsRestOfBuffer);

} // namespace

namespace {

// A 4 KiB fill with one value per pass, the next value on the next pass: where the new value's
// instruction length differs from the old one's, each write shifts the decoding phase of the
// rest of the buffer (the worst case of the partial regeneration met in practice).
// 2000h LXI H,4000h; 2003h MOV M,A; 2004h INX H; 2005h MOV B,A; 2006h MOV A,H; 2007h CPI 50h;
// 2009h MOV A,B; 200Ah JNZ 2003h; 200Dh INR A; 200Eh JMP 2000h
void BM_MemoryFillChangingValues(benchmark::State& state) {
    Rig rig(0x2000, {0x21, 0x00, 0x40, 0x77, 0x23, 0x47, 0x7C, 0xFE, 0x50, 0x78, 0xC2, 0x03, 0x20,
                     0x3C, 0xC3, 0x00, 0x20});
    rig.Run(state);
}
BENCHMARK(BM_MemoryFillChangingValues);

} // namespace
