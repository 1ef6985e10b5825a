#pragma once
// Writing a whole file so that the old one stays untouched unless the new one is complete.

#include <string>

namespace vantrix {

// Writes `bytes` to a temporary file beside `path` and renames it over `path`; an existing
// file keeps its permissions. False with the reason in `error`; `path` is then as it was.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

} // namespace vantrix
