#pragma once
// The per-line profile: how many times each source line ran and the T-states it took. Steps
// are counted by the address of their instruction while the profile is attached (the engine's
// step notification); a run without it pays nothing.

#include "core/debugger/source_map.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrix {

struct TProfileRow {
    uint32_t Line = 0; // 1-based; 0: bytes no source line placed
    uint64_t Count = 0;
    uint64_t TStates = 0;
    double Share = 0; // of every T-state counted, 0..1
};

class TLineProfile {
public:
    TLineProfile();

    // A step is about to execute the instruction at `address` (interrupt: none): the step
    // before it is charged its T-states, which the machine now holds as LastTStates.
    void StepStarting(const TMachineState& m, std::optional<uint16_t> address);
    // The last step's T-states, after a run or a single step.
    void Settle(const TMachineState& m);
    void Reset();

    uint64_t Count(uint16_t address) const { return Counts_[address]; }
    uint64_t TStates(uint16_t address) const { return TStates_[address]; }
    // Line by line through the source map, the hottest first (most T-states, then the lower
    // line); lines that never ran are left out.
    std::vector<TProfileRow> Rows(const TSourceMap& map) const;
    // Per 1-based line (index 0 unused): count and T-states, for a margin beside the source.
    void LineTotals(const TSourceMap& map, std::vector<uint64_t>& counts,
                    std::vector<uint64_t>& tstates) const;

private:
    std::vector<uint64_t> Counts_;  // by address
    std::vector<uint64_t> TStates_; // by address
    uint64_t InterruptTStates_ = 0;
    enum class TPending : uint8_t { None, Instruction, Interrupt } Pending_ = TPending::None;
    uint16_t PendingAddress_ = 0;
};

} // namespace vantrix
