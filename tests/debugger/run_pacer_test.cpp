// Pacing a run against the clock setting, with made-up moments (nothing waits here).
#include "core/debugger/run_pacer.h"

#include <gtest/gtest.h>

using namespace vantrix;
using namespace std::chrono_literals;

namespace {
const TRunPacer::TClock::time_point T0{};
}

TEST(RunPacer, SpeedsByName) {
    for (int i = 0; i < RunSpeedCount; ++i) {
        const TRunSpeed speed = TRunSpeed(i);
        EXPECT_EQ(RunSpeedByName(RunSpeedName(speed)), speed);
    }
    EXPECT_EQ(RunSpeedName(TRunSpeed::rsFullSpeed), "Full speed");
    EXPECT_FALSE(RunSpeedByName("Warp"));
}

TEST(RunPacer, BudgetFollowsTheClockAndTheSpeed) {
    struct Case {
        TRunSpeed speed;
        double mhz;
        std::chrono::microseconds elapsed;
        uint64_t budget; // counted from 1000 at the start
    };
    const Case cases[] = {
        {TRunSpeed::rsRealTime, 3.072, 1000us, 1000 + 3072},
        {TRunSpeed::rsRealTime, 3.072, 50'000us, 1000 + 153'600},
        {TRunSpeed::rsRealTime, 6.144, 1000us, 1000 + 6144},
        {TRunSpeed::rsSlow10, 3.072, 1000us, 1000 + 307},
        {TRunSpeed::rsSlow100, 3.072, 10'000us, 1000 + 307},
        {TRunSpeed::rsSlow1000, 3.072, 50'000us, 1000 + 153},
        {TRunSpeed::rsRealTime, 3.072, 0us, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RunSpeedName(c.speed));
        TRunPacer pacer(c.mhz, c.speed);
        ASSERT_TRUE(pacer.Paced());
        pacer.Start(T0, 1000);
        // The run has kept up: the counter is at the budget's last step.
        EXPECT_EQ(pacer.Budget(T0 + c.elapsed, c.budget > 1000 ? c.budget - 1 : 1000), c.budget);
    }
    TRunPacer full(3.072, TRunSpeed::rsFullSpeed);
    EXPECT_FALSE(full.Paced());
    EXPECT_EQ(full.Budget(T0, 0), UINT64_MAX);
}

TEST(RunPacer, DueTimeIsWhenTheBudgetPassesTheCount) {
    TRunPacer pacer(3.072, TRunSpeed::rsSlow1000); // 3072 T-states a second
    pacer.Start(T0, 0);
    const auto due = pacer.DueTime(3072);
    EXPECT_NEAR(std::chrono::duration<double>(due - T0).count(), 1.0, 0.001);
    EXPECT_LE(pacer.Budget(due - 1ms, 3071), 3072u);
    EXPECT_GT(pacer.Budget(due, 3072), 3072u);
    EXPECT_EQ(pacer.DueTime(0), T0); // the first instruction at once
}

TEST(RunPacer, FarBehindOrSetBackCountsAfresh) {
    TRunPacer pacer(3.072, TRunSpeed::rsRealTime);
    pacer.Start(T0, 0);
    // Held up by a modal box for two seconds: one instruction now, then real time again.
    EXPECT_EQ(pacer.Budget(T0 + 2s, 500), 501u);
    EXPECT_EQ(pacer.Budget(T0 + 2s + 1ms, 500), 500u + 3072);
    // The counter was reset or undone below the start: afresh as well.
    EXPECT_EQ(pacer.Budget(T0 + 2s + 2ms, 10), 11u);
    // A little behind is caught up (the sleeps' own jitter).
    TRunPacer steady(3.072, TRunSpeed::rsRealTime);
    steady.Start(T0, 0);
    EXPECT_EQ(steady.Budget(T0 + 50ms, 0), 153'600u);
}

TEST(RunPacer, TimeAndCountTexts) {
    struct Case {
        uint64_t tstates;
        double mhz;
        const char* text;
    };
    const Case cases[] = {
        {0, 3.072, "0.000 \u00B5s"},
        {7, 3.072, "2.279 \u00B5s"},
        {3072, 3.072, "1.000 ms"},
        {3'072'000, 3.072, "1.000000 s"},
        {3'456'789'012, 3.072, "1125.256840 s"},
        {10, 1.0, "10.000 \u00B5s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TStateTimeText(c.tstates, c.mhz), c.text);
    EXPECT_EQ(GroupedCount(0), "0");
    EXPECT_EQ(GroupedCount(999), "999");
    EXPECT_EQ(GroupedCount(1000), "1,000");
    EXPECT_EQ(GroupedCount(1234567), "1,234,567");
}

TEST(RunPacer, ClockSettingText) {
    struct Case {
        const char* text;
        std::optional<double> mhz;
    };
    const Case cases[] = {
        {"3.072", 3.072},        {"6", 6.0},           {"0.001", 0.001},
        {"100", 100.0},          {".5", 0.5},          {"0", std::nullopt},
        {"100.5", std::nullopt}, {"", std::nullopt},   {"3,072", std::nullopt},
        {"1.2.3", std::nullopt}, {"-1", std::nullopt}, {"1e3", std::nullopt},
        {".", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseClockMHz(c.text), c.mhz) << c.text;
    EXPECT_EQ(ClockMHzText(3.072), "3.072");
    EXPECT_EQ(ParseClockMHz(ClockMHzText(0.5)), 0.5);
}
