/*
 * Reads the grader options shared by run. --set and --reg append presets to the plan in the order
 * given, --json and --cycles set flags, and --trace takes a count from 1 to 65536. Each returns 0,
 * or a usage code for a bad value. Any other option gets UnknownOption, so the caller can report
 * it.
 */
#include "run_options.h"

namespace vantrix::cli {

int ReadGraderOption(const std::string& arg, const TTakeValue& value, TRunPlan& plan,
                     TGraderOptions& options) {
    if (arg == "--json") {
        options.Json = true;
        return 0;
    }
    if (arg == "--set") {
        TMemoryPreset preset;
        if (const auto complaint = ParseMemoryPreset(value().value_or(""), arg, preset))
            return UsageError(*complaint);
        plan.Sets.push_back(std::move(preset));
        return 0;
    }
    if (arg == "--reg") {
        TRegisterPreset preset;
        if (const auto complaint = ParseRegisterPreset(value().value_or(""), arg, preset))
            return UsageError(*complaint);
        plan.Registers.push_back(preset);
        return 0;
    }
    if (arg == "--cycles") {
        options.Cycles = true;
        return 0;
    }
    if (arg == "--trace") {
        const auto text = value();
        const auto count = text ? ParseCountOption(*text) : std::nullopt;
        if (!count) return UsageError("--trace expects a count N from 1 to 65536");
        options.TraceCount = *count;
        return 0;
    }
    return UnknownOption;
}

} // namespace vantrix::cli
