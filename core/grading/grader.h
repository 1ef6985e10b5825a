#pragma once
// Grading: every case of a test file run against one submitted program, each in a machine
// of its own, and the results as a line of text, JSON and JUnit XML.

#include "core/grading/test_suite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrix {

struct TCaseResult {
    std::string Name;
    bool Passed = false;
    std::string Reason; // why it failed: every expectation that did not hold, "; " between
    // The first source line the reason names (the line of the assembly error, the line that
    // last wrote a wrong byte or register); 0 when it names none.
    uint32_t SourceLine = 0;
};

struct TSubmissionResult {
    std::string File;                 // as given
    std::optional<std::string> Error; // "cannot read: REASON": no case was graded
    std::vector<TCaseResult> Cases;
    std::size_t PassedCount() const;
    bool Passed() const { return !Error && PassedCount() == Cases.size(); }
};

// Runs every case of the suite against the program's source lines.
TSubmissionResult GradeSubmission(const TTestSuite& suite, const std::vector<std::string>& lines,
                                  const std::string& fileName);

// "PASS 3/3 good.asm", "FAIL 2/3 nocarry.asm: with carry: memory 2053 = 00, expected 01"
// (failing cases separated by " | "), "ERROR bad.asm: cannot read: REASON".
std::string SubmissionLine(const TSubmissionResult& result);
// Check Program's message window: line 0, then one line per case.
// "[ Checked "lab.asm" with "lab.toml":  2 of 3 case(s) passed ]"
std::string CheckSummary(const std::string& fileName, const std::string& testFile,
                         const TSubmissionResult& result);
// "PASS with carry", "FAIL zero: memory 2052 = 01, expected 00 (last written by line 9)"
std::string CaseLine(const TCaseResult& result);

// {"submissions":[{"file","passed","total","cases":[{"name","passed","reason"}]}]} and a
// line feed; an unreadable file has "error" and no cases.
std::string SubmissionsJson(const std::vector<TSubmissionResult>& results);
// One testsuite per file, one testcase per case, a failure element with the reason.
std::string SubmissionsJUnit(const std::vector<TSubmissionResult>& results);

} // namespace vantrix
