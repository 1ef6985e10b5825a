// Disassembly listing: building, keeping it in step with PC and with memory writes.

#include "core/debugger/listing.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace vantrix;

namespace {

std::unique_ptr<TMachineState> RandomMachine() {
    auto machine = std::make_unique<TMachineState>();
    std::mt19937 rng(85);
    for (uint32_t a = 0; a < TMachineState::MemorySize; ++a)
        machine->Memory[a] = uint8_t(rng());
    machine->Registers.PC = 0x2000;
    return machine;
}

// Random bytes everywhere except a run of zeros (a data area) at 8000h..8FFFh.
std::unique_ptr<TMachineState> MachineWithDataArea() {
    auto machine = RandomMachine();
    for (uint32_t a = 0x8000; a < 0x9000; ++a)
        machine->Memory[a] = 0;
    return machine;
}

void BM_DisassembleAt(benchmark::State& state) {
    auto machine = RandomMachine();
    uint16_t a = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DisassembleAt(machine->Image(), a));
        a = uint16_t(a + 7);
    }
}
BENCHMARK(BM_DisassembleAt);

void BM_BuildListingRandom64K(benchmark::State& state) {
    auto machine = RandomMachine();
    TListing listing(*machine);
    for (auto _ : state) {
        listing.BuildListing();
        benchmark::DoNotOptimize(listing.LastLine());
    }
    state.counters["lines"] = double(listing.LastLine() + 1);
}
BENCHMARK(BM_BuildListingRandom64K)->Unit(benchmark::kMillisecond);

void BM_SyncAlreadySynced(benchmark::State& state) {
    auto machine = RandomMachine();
    TListing listing(*machine);
    listing.BuildListing();
    for (auto _ : state) {
        listing.SyncListingToPC();
        benchmark::DoNotOptimize(listing.CurrentLine);
    }
}
BENCHMARK(BM_SyncAlreadySynced);

// PC moved to the start of the next line, as after a straight-line instruction.
void BM_SyncNextLine(benchmark::State& state) {
    auto machine = RandomMachine();
    TListing listing(*machine);
    listing.BuildListing();
    const uint32_t first = listing.CurrentLine;
    for (auto _ : state) {
        const uint32_t next =
            listing.CurrentLine + 1 < first + 1000 ? listing.CurrentLine + 1 : first;
        machine->Registers.PC = listing.Line(next).Address;
        listing.SyncListingToPC();
        benchmark::DoNotOptimize(listing.CurrentLine);
    }
}
BENCHMARK(BM_SyncNextLine);

// PC jumps to the start of a line far away, as after a taken jump or call.
void BM_SyncJumpToLineStart(benchmark::State& state) {
    auto machine = RandomMachine();
    TListing listing(*machine);
    listing.BuildListing();
    uint16_t targets[64];
    for (int i = 0; i < 64; ++i)
        targets[i] = listing.Line(uint32_t(i) * 997).Address;
    int n = 0;
    for (auto _ : state) {
        machine->Registers.PC = targets[n++ & 63];
        listing.SyncListingToPC();
        benchmark::DoNotOptimize(listing.CurrentLine);
    }
}
BENCHMARK(BM_SyncJumpToLineStart);

void BM_LineContaining(benchmark::State& state) {
    auto machine = RandomMachine();
    TListing listing(*machine);
    listing.BuildListing();
    uint16_t a = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(listing.LineContaining(a));
        a = uint16_t(a + 4099);
    }
}
BENCHMARK(BM_LineContaining);

// An instruction writes the byte that is already there: the first new line matches at once.
void BM_PartialMatchesAtOnce(benchmark::State& state) {
    auto machine = RandomMachine();
    TListing listing(*machine);
    listing.BuildListing();
    for (auto _ : state) {
        machine->Memory[0x3000] = machine->Memory[0x3000];
        listing.RegenerateListing(0x3000, 0, true);
    }
}
BENCHMARK(BM_PartialMatchesAtOnce);

// A write into a data area of zeros that changes the line structure (one line more or less
// each time), next to the place of the previous change.
void BM_PartialChangesLineCountNearby(benchmark::State& state) {
    auto machine = MachineWithDataArea();
    TListing listing(*machine);
    listing.BuildListing();
    uint8_t value = 0x3E;
    for (auto _ : state) {
        machine->Memory[0x8800] = value;
        listing.RegenerateListing(0x8800, 0, true);
        value = value ? 0x00 : 0x3E;
    }
}
BENCHMARK(BM_PartialChangesLineCountNearby);

// The same kind of write alternating between two places 28 KiB apart, so every change also
// moves the lines between them: the worst case of the line moves.
void BM_PartialChangesLineCountFarApart(benchmark::State& state) {
    auto machine = MachineWithDataArea();
    for (uint32_t a = 0x1000; a < 0x1100; ++a)
        machine->Memory[a] = 0;
    TListing listing(*machine);
    listing.BuildListing();
    int n = 0;
    for (auto _ : state) {
        const uint16_t at = (n & 1) ? 0x8800 : 0x1080;
        machine->Memory[at] = (n & 2) ? 0x00 : 0x3E;
        listing.RegenerateListing(at, 0, true);
        ++n;
    }
}
BENCHMARK(BM_PartialChangesLineCountFarApart);

// A write that changes a line's text but not the line structure (MVI A,00 -> MVI A,05).
void BM_PartialSameStructure(benchmark::State& state) {
    auto machine = MachineWithDataArea();
    machine->Memory[0x8800] = 0x3E;
    TListing listing(*machine);
    listing.BuildListing();
    uint8_t value = 5;
    for (auto _ : state) {
        machine->Memory[0x8801] = value++;
        listing.RegenerateListing(0x8801, 0, true);
    }
}
BENCHMARK(BM_PartialSameStructure);

} // namespace
