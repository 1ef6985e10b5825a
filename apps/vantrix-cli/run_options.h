#pragma once
// The run options a grader uses: data and registers preloaded before the run (--set, --reg),
// the report as one JSON object (--json) and the last executed instructions (--trace N).

#include "cli_common.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrix {
class TDebugger;
}

namespace vantrix::cli {

// Bytes written from Address on (addresses wrap at FFFFh).
struct TMemoryPreset {
    uint16_t Address = 0;
    std::vector<uint8_t> Bytes;
};

// A register by its name as the report spells it; pairs BC, DE, HL set both halves.
enum class TRegisterName : uint8_t {
    rnA,
    rnB,
    rnC,
    rnD,
    rnE,
    rnH,
    rnL,
    rnF,
    rnSP,
    rnPC,
    rnBC,
    rnDE,
    rnHL
};

struct TRegisterPreset {
    TRegisterName Name = TRegisterName::rnA;
    uint16_t Value = 0;
};

struct TGraderOptions {
    std::vector<TMemoryPreset> Sets;
    std::vector<TRegisterPreset> Registers;
    bool Json = false;
    uint32_t TraceCount = 0; // 0: no trace
};

// Takes --set, --reg, --json and --trace; returns 0, UnknownOption for any other option, or
// the exit code of a usage error.
int ReadGraderOption(const std::string& arg, const TTakeValue& value, TGraderOptions& options);

// After the program is compiled and the registers are reset for debug mode: writes the
// --set bytes in the order given, then sets the --reg registers, and brings the listing
// up to date with the new memory and PC.
void ApplyPresets(TDebugger& debugger, const TGraderOptions& options);

} // namespace vantrix::cli
