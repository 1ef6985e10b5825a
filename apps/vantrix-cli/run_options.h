#pragma once
// The run options a grader uses: data and registers preloaded before the run (--set, --reg),
// the report as one JSON object (--json), the last executed instructions (--trace N) and
// their machine cycles (--cycles).

#include "cli_common.h"

#include "core/grading/program_run.h"

#include <cstdint>
#include <string>

namespace vantrix::cli {

struct TGraderOptions {
    bool Json = false;
    uint32_t TraceCount = 0; // 0: no trace
    bool Cycles = false;     // --cycles: the machine cycles of the traced steps
};

// Takes --set and --reg into the plan, --json, --trace and --cycles into `options`; returns 0,
// UnknownOption for any other option, or the exit code of a usage error.
int ReadGraderOption(const std::string& arg, const TTakeValue& value, TRunPlan& plan,
                     TGraderOptions& options);

} // namespace vantrix::cli
