#pragma once
// vantrix-cli run --json: the report as one JSON object on one line. Bytes and registers are
// upper-case hexadecimal strings as the text report spells them; counts are numbers.

#include "trace.h"

#include "core/grading/report_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrix::cli {

struct TDumpBytes {
    uint16_t Address = 0;
    std::vector<uint8_t> Bytes;
};

struct TJsonReport {
    std::string Stop;                   // halt, breakpoint, ... as in the text report
    std::optional<std::string> Message; // the stop message, or null
    uint64_t Steps = 0;
    TRegisterSet Registers;
    std::vector<TDumpBytes> Dumps;
    std::vector<TOutWrite> Outs;
    std::optional<std::vector<TTraceEntry>> Trace; // only with --trace
    std::optional<std::string> Console;            // only with --console: its bytes
    std::optional<uint64_t> TStates;
    std::optional<TBusCycles> Cycles;   // only with --cycles: the last step's
    std::vector<std::string> Whys;      // --why: one JSON object each
    std::optional<std::string> Profile; // --profile: its JSON array
    // Textbook dialect: what the run noticed (a RET to an address no call pushed); the key
    // is written only when there is one.
    std::vector<std::string> Notes;
};

// The object followed by a line feed.
std::string FormatJsonReport(const TJsonReport& report);

using vantrix::JsonString;

} // namespace vantrix::cli
