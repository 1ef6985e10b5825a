#pragma once
// vantrix-cli run --profile: the per-line profile as a table after the report, or in --json.

#include "core/debugger/line_profile.h"

#include <string>
#include <vector>

namespace vantrix::cli {

// "line  count  T-states  share  source", then a row per line that ran, the hottest first;
// bytes no line placed are one row "-".
std::string ProfileText(const std::vector<TProfileRow>& rows,
                        const std::vector<std::string>& sourceLines);
// [{"line":9,"count":255,"tstates":3570,"share":62.1},...]; line null for bytes no line placed.
std::string ProfileJson(const std::vector<TProfileRow>& rows);

} // namespace vantrix::cli
