#pragma once
// The machine cycles of one step with what the buses carry in each: the address latched in T1
// and the byte that follows on AD7-AD0. Planned from the state before the step, so a timing
// diagram can show the instruction at PC before it runs; the byte an IN reads is known only
// afterwards (CompleteBusCycles).

#include "core/isa/machine_cycles.h"
#include "core/machine/machine_state.h"

#include <cstdint>

namespace vantrix {

struct TBusCycle {
    TCycleKind Kind = TCycleKind::OpcodeFetch;
    uint8_t TStates = 0;
    bool HasAddress = false; // bus idle states latch none
    uint16_t Address = 0;    // an I/O cycle's port sits on both halves (pp pp)
    bool HasData = false;    // false also for the byte an IN reads, before it runs
    uint8_t Data = 0;
};

struct TBusCycles {
    std::array<TBusCycle, 5> Items{};
    uint8_t Count = 0;
    uint16_t Address = 0; // where the instruction starts
    bool Taken = false;   // a conditional jump, call or return whose condition holds
    bool Interrupt = false;

    const TBusCycle* begin() const { return Items.data(); }
    const TBusCycle* end() const { return Items.data() + Count; }
    unsigned TotalTStates() const {
        unsigned total = 0;
        for (const TBusCycle& c : *this)
            total += c.TStates;
        return total;
    }
};

// The cycles of the instruction at PC with the bytes it reads and writes.
TBusCycles PlanBusCycles(const TMachineState& before);
// The restart an accepted interrupt makes before the instruction at PC: the acknowledge cycle,
// then the return address pushed (PC, or the address after the HLT it leaves).
TBusCycles PlanInterruptAcknowledge(const TMachineState& before, uint16_t returnAddress);
// Fills in what only the step could tell: the byte an IN read (A afterwards) and the return
// address an interrupt pushed (after a HLT it is the next instruction's).
void CompleteBusCycles(TBusCycles& cycles, const TMachineState& after);

} // namespace vantrix
