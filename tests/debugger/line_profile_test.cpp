/*
 * Checks that the profile charges each step the T-states that the machine reports after it, keyed
 * by the source line of the address where the step started, then ranks those lines and totals them
 * per line. The loop calls StepStarting first and only then sets LastTStates, so a step's cost is
 * known only when the next step starts or when Settle runs. Rows and LineTotals then read the
 * result through a source map.
 */
#include "core/debugger/line_profile.h"

#include <gtest/gtest.h>

using namespace vantrix;

namespace {

// Lines 1-3 placed 2000, 2001-2002 and 2003; nothing else is the program's.
TSourceMap ThreeLines() {
    std::vector<uint32_t> lineOf(TMachineState::MemorySize, 0);
    lineOf[0x2000] = 1;
    lineOf[0x2001] = lineOf[0x2002] = 2;
    lineOf[0x2003] = 3;
    TSourceMap map;
    map.Assign(std::move(lineOf), 3);
    return map;
}

struct Step {
    std::optional<uint16_t> Address; // none: an interrupt taken
    uint8_t TStates;
};

} // namespace

TEST(LineProfile, ChargesEachStepItsTStatesAndRanksTheHottestLinesFirst) {
    auto machine = std::make_unique<TMachineState>();
    TLineProfile profile;
    const Step steps[] = {{0x2000, 4},  {0x2001, 7}, {0x2003, 10}, {std::nullopt, 12},
                          {0x0038, 10}, {0x2001, 7}, {0x2003, 10}, {0x2000, 4}};
    for (const Step& s : steps) {
        profile.StepStarting(*machine, s.Address);
        machine->LastTStates = s.TStates; // what the step then leaves behind
    }
    // Settle charges the final step, whose T-states are only set after its own StepStarting.
    profile.Settle(*machine);

    const std::vector<TProfileRow> rows = profile.Rows(ThreeLines());
    ASSERT_EQ(rows.size(), 4u);
    const uint32_t lines[] = {3, 2, 0, 1};
    const uint64_t counts[] = {2, 2, 1, 2}, tstates[] = {20, 14, 10, 8};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].Line, lines[k]) << k;
        EXPECT_EQ(rows[k].Count, counts[k]) << k;
        EXPECT_EQ(rows[k].TStates, tstates[k]) << k;
    }
    EXPECT_DOUBLE_EQ(rows[0].Share, 20.0 / 64.0); // the interrupt's 12 count in the whole

    std::vector<uint64_t> byLineCount, byLineTStates;
    profile.LineTotals(ThreeLines(), byLineCount, byLineTStates);
    // Indexed by line number; entry 0 stays zero here although Rows lists a line-0 row.
    EXPECT_EQ(byLineCount, (std::vector<uint64_t>{0, 2, 2, 2}));
    EXPECT_EQ(byLineTStates, (std::vector<uint64_t>{0, 8, 14, 20}));

    profile.Reset();
    EXPECT_TRUE(profile.Rows(ThreeLines()).empty());
}
