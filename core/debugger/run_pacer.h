#pragma once
// Run speeds and the pacing of a run against the clock: how many T-states a paced run may
// have executed by a given moment, and when the next instruction is due. The window's run
// pump and vantrix-cli --realtime sleep until then; nothing here waits.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrix {

enum class TRunSpeed : uint8_t {
    rsFullSpeed, // as fast as the machine goes, the screen quiet until the run ends
    rsRealTime,  // the clock setting
    rsSlow10,    // 10, 100, 1000 times slower than real time, for watching
    rsSlow100,
    rsSlow1000,
};
inline constexpr int RunSpeedCount = 5;

inline constexpr double DefaultClockMHz = 3.072;
// The clock setting's range: the 8085 family's clocks, with room for slow teaching boards.
inline constexpr double MinClockMHz = 0.001, MaxClockMHz = 100.0;

// "Full speed", "Real time", "10x slower", ...
std::string_view RunSpeedName(TRunSpeed speed);
// The five names in TRunSpeed order (the settings file's choices).
std::span<const std::string_view> RunSpeedNames();
// The name as RunSpeedName gives it, or nullopt.
std::optional<TRunSpeed> RunSpeedByName(std::string_view name);
// 0 for full speed, else 1, 10, 100 or 1000.
unsigned RunSpeedDivisor(TRunSpeed speed);

// A clock in MHz as the settings and vantrix-cli write it ("3.072": digits and one point),
// within MinClockMHz..MaxClockMHz; nullopt otherwise.
std::optional<double> ParseClockMHz(std::string_view text);
// The clock as ParseClockMHz reads it back: three decimals.
std::string ClockMHzText(double mhz);

// The time `tstates` take at the clock: "2.279 µs", "12.345 ms", "1.234567 s".
std::string TStateTimeText(uint64_t tstates, double clockMHz);
// A count with its thousands separated by commas: "1,234,567".
std::string GroupedCount(uint64_t count);

class TRunPacer {
public:
    using TClock = std::chrono::steady_clock;

    // A run this far behind its clock (a modal box, a long regeneration, an undo that put
    // the count back) starts counting afresh instead of racing to catch up.
    static constexpr std::chrono::milliseconds MaxLag{100};

    TRunPacer(double clockMHz, TRunSpeed speed);

    bool Paced() const { return Rate_ > 0; }
    // T-states per second (0 at full speed).
    double Rate() const { return Rate_; }

    // The run starts at `now` with the counter at `tstates`.
    void Start(TClock::time_point now, uint64_t tstates);
    // The count the run may reach by `now`; an instruction may start while the counter is
    // below it. `tstates` is the counter now.
    uint64_t Budget(TClock::time_point now, uint64_t tstates);
    // When an instruction that starts at the count `tstates` is due.
    TClock::time_point DueTime(uint64_t tstates) const;

private:
    double Rate_ = 0;
    TClock::time_point StartTime_{};
    uint64_t StartTStates_ = 0;
};

} // namespace vantrix
