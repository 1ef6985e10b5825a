#pragma once
// Whether a source is plainly written for the textbook (Intel) dialect: Compile in the
// default dialect says so in the status bar when such a source fails, and names the setting.

#include <span>
#include <string>

namespace vantrix {

// True when the lines carry the textbook dialect's own marks: register pairs named by one
// letter (LXI H, PUSH B, DAD D ...), NAME EQU, DW, DS or END; two such lines, or one with a
// tab-indented statement. One stray mark alone (a typo in a default-dialect program) is not
// enough. Comments and quoted text are not looked at.
bool IsPlainlyTextbookSyntax(std::span<const std::string> lines);

} // namespace vantrix
