/*
 * Charges each instruction's T-states to its address one step late. StepStarting counts the new
 * instruction and leaves it pending, and the next StepStarting or Settle adds LastTStates to it
 * (or to the interrupt total), so a run must end with Settle. Rows and LineTotals fold the
 * per-address arrays into source lines.
 */
#include "core/debugger/line_profile.h"

#include <algorithm>

namespace vantrix {

// One entry per memory address, so every uint16_t indexes both arrays.
TLineProfile::TLineProfile()
    : Counts_(TMachineState::MemorySize), TStates_(TMachineState::MemorySize) {}

void TLineProfile::Settle(const TMachineState& m) {
    if (Pending_ == TPending::Instruction) TStates_[PendingAddress_] += m.LastTStates;
    if (Pending_ == TPending::Interrupt) InterruptTStates_ += m.LastTStates;
    Pending_ = TPending::None;
}

void TLineProfile::StepStarting(const TMachineState& m, std::optional<uint16_t> address) {
    Settle(m);
    if (!address) {
        Pending_ = TPending::Interrupt;
        return;
    }
    ++Counts_[*address];
    PendingAddress_ = *address;
    Pending_ = TPending::Instruction;
}

void TLineProfile::Reset() {
    std::fill(Counts_.begin(), Counts_.end(), 0);
    std::fill(TStates_.begin(), TStates_.end(), 0);
    InterruptTStates_ = 0;
    Pending_ = TPending::None;
}

void TLineProfile::LineTotals(const TSourceMap& map, std::vector<uint64_t>& counts,
                              std::vector<uint64_t>& tstates) const {
    counts.assign(map.LineCount() + 1, 0);
    tstates.assign(map.LineCount() + 1, 0);
    for (uint32_t a = 0; a < TMachineState::MemorySize; ++a) {
        if (Counts_[a] == 0 && TStates_[a] == 0) continue;
        const uint32_t line = map.LineAt(uint16_t(a));
        if (line == 0 || line >= counts.size()) continue;
        counts[line] += Counts_[a];
        tstates[line] += TStates_[a];
    }
}

std::vector<TProfileRow> TLineProfile::Rows(const TSourceMap& map) const {
    std::vector<uint64_t> counts, tstates;
    LineTotals(map, counts, tstates);
    TProfileRow outside; // instructions at bytes no line placed
    // Interrupt T-states count in the total but get no row, so the shares can add up to less than
    // 1.
    uint64_t total = InterruptTStates_;
    for (uint32_t a = 0; a < TMachineState::MemorySize; ++a) {
        total += TStates_[a];
        const uint32_t line = map.LineAt(uint16_t(a));
        if (line == 0 || line >= counts.size()) {
            outside.Count += Counts_[a];
            outside.TStates += TStates_[a];
        }
    }
    std::vector<TProfileRow> rows;
    for (uint32_t line = 1; line < counts.size(); ++line)
        if (counts[line] > 0) rows.push_back({line, counts[line], tstates[line], 0});
    if (outside.Count > 0) rows.push_back(outside);
    for (TProfileRow& row : rows)
        row.Share = total ? double(row.TStates) / double(total) : 0;
    std::stable_sort(rows.begin(), rows.end(), [](const TProfileRow& a, const TProfileRow& b) {
        if (a.TStates != b.TStates) return a.TStates > b.TStates;
        return a.Line != 0 && (b.Line == 0 || a.Line < b.Line);
    });
    return rows;
}

} // namespace vantrix
