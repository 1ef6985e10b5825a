/*
 * Maps run speeds to names and clock divisors, reads and writes clock rates, formats T-state times
 * and counts, and paces a run against the steady clock. A TRunPacer turns the clock in MHz and the
 * speed's divisor into a T-state rate. The caller calls Start, then asks Budget how far the
 * counter may run by now and DueTime when an instruction may start; nothing here waits. Budget can
 * move StartTime_ and StartTStates_ to a new reference point, and DueTime reads that same point.
 */
#include "core/debugger/run_pacer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantrix {

namespace {

// The order must match TRunSpeed, because Speeds and RunSpeedNames are indexed by the enumerator's
// value.
constexpr std::string_view SpeedNames[RunSpeedCount] = {"Full speed", "Real time", "10x slower",
                                                        "100x slower", "1000x slower"};

struct TSpeedRow {
    TRunSpeed Speed;
    std::string_view Name;
    unsigned Divisor;
};

// A divisor of 0 marks full speed: the pacer then leaves Rate_ at 0, so Paced() is false.
constexpr TSpeedRow Speeds[RunSpeedCount] = {
    {TRunSpeed::rsFullSpeed, SpeedNames[0], 0},   {TRunSpeed::rsRealTime, SpeedNames[1], 1},
    {TRunSpeed::rsSlow10, SpeedNames[2], 10},     {TRunSpeed::rsSlow100, SpeedNames[3], 100},
    {TRunSpeed::rsSlow1000, SpeedNames[4], 1000},
};

} // namespace

std::string_view RunSpeedName(TRunSpeed speed) {
    // The modulo keeps an out-of-range value inside the table; for example, 5 maps to row 0.
    return Speeds[std::size_t(speed) % RunSpeedCount].Name;
}

std::span<const std::string_view> RunSpeedNames() {
    return SpeedNames;
}

std::optional<double> ParseClockMHz(std::string_view text) {
    // Empty text, or text longer than 16 characters, is rejected before any conversion.
    if (text.empty() || text.size() > 16) return std::nullopt;
    int points = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return std::nullopt;
    }
    // Only digits and at most one point pass, so "3.072" is accepted while "3.0.7", "-1" and a
    // lone "." are rejected.
    if (points > 1 || text == ".") return std::nullopt;
    // strtod needs a terminated string, and a string_view need not end in one.
    const std::string copy(text);
    const double mhz = std::strtod(copy.c_str(), nullptr);
    // The negated test also rejects NaN; "0" fails because it is below MinClockMHz.
    if (!(mhz >= MinClockMHz && mhz <= MaxClockMHz)) return std::nullopt;
    return mhz;
}

std::string ClockMHzText(double mhz) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", mhz);
    return text;
}

std::optional<TRunSpeed> RunSpeedByName(std::string_view name) {
    for (const TSpeedRow& row : Speeds)
        if (row.Name == name) return row.Speed;
    return std::nullopt;
}

unsigned RunSpeedDivisor(TRunSpeed speed) {
    return Speeds[std::size_t(speed) % RunSpeedCount].Divisor;
}

std::string TStateTimeText(uint64_t tstates, double clockMHz) {
    if (!std::isfinite(clockMHz)) clockMHz = DefaultClockMHz;
    // One MHz is one T-state per microsecond, so 7 T-states at 3.072 MHz give 2.279 µs.
    const double us = double(tstates) / std::clamp(clockMHz, MinClockMHz, MaxClockMHz);
    char text[48];
    if (us < 1000.0)
        std::snprintf(text, sizeof text, "%.3f \u00B5s", us);
    else if (us < 1e6)
        std::snprintf(text, sizeof text, "%.3f ms", us / 1e3);
    else
        std::snprintf(text, sizeof text, "%.6f s", us / 1e6);
    return text;
}

std::string GroupedCount(uint64_t count) {
    std::string digits = std::to_string(count);
    // Commas are inserted from the right, so earlier positions stay valid: "1234567" becomes
    // "1234,567" and then "1,234,567".
    for (std::size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, 1, ',');
    return digits;
}

TRunPacer::TRunPacer(double clockMHz, TRunSpeed speed) {
    const unsigned divisor = RunSpeedDivisor(speed);
    // At full speed, or with a non-finite clock, Rate_ stays 0 and the run is unpaced.
    if (divisor == 0 || !std::isfinite(clockMHz)) return;
    // For example, 3.072 MHz at rsSlow10 gives 307200 T-states per second.
    Rate_ = std::clamp(clockMHz, MinClockMHz, MaxClockMHz) * 1e6 / divisor;
}

void TRunPacer::Start(TClock::time_point now, uint64_t tstates) {
    StartTime_ = now;
    StartTStates_ = tstates;
}

uint64_t TRunPacer::Budget(TClock::time_point now, uint64_t tstates) {
    if (!Paced()) return UINT64_MAX;
    const double seconds = std::chrono::duration<double>(now - StartTime_).count();
    // The small addition keeps a whole count from rounding down to the one before.
    const double allowed = seconds > 0 ? seconds * Rate_ + 1e-6 : 0.0;
    const double done = double(tstates) - double(StartTStates_);
    // At 307200 T-states per second, a lag of 100 ms is 30720 T-states.
    const double maxLag = std::chrono::duration<double>(MaxLag).count() * Rate_;
    if (done < 0 || allowed - done > maxLag) {
        // Far behind, or the counter went back: count afresh from here. One instruction
        // may start at once.
        Start(now, tstates);
        // Returning the counter plus one lets exactly the next instruction pass the "below budget"
        // test.
        return tstates + 1;
    }
    // Started at count 1000, after 0.5 s at 307200 per second, allowed is 153600 and the budget is
    // 154600.
    return StartTStates_ + uint64_t(allowed);
}

TRunPacer::TClock::time_point TRunPacer::DueTime(uint64_t tstates) const {
    if (!Paced() || tstates <= StartTStates_) return StartTime_;
    // The instruction may start once the budget exceeds `tstates`.
    const double seconds = (double(tstates - StartTStates_) + 1.0) / Rate_;
    // Rounding up keeps the returned moment from falling before the one at which Budget would
    // admit the instruction.
    return StartTime_ + std::chrono::ceil<TClock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace vantrix
