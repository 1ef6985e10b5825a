// Check Program's lines: one per case, and the source line each failing case names.
#include "core/grading/grader.h"

#include <gtest/gtest.h>

using namespace vantrix;

namespace {

TTestSuite Suite(const char* text) {
    TTestSuite suite;
    EXPECT_EQ(ReadTestSuite(text, suite), std::nullopt);
    return suite;
}

TEST(CheckLines, OneLinePerCaseWithTheLineTheReasonNames) {
    const TTestSuite suite = Suite(R"toml(
[[case]]
name = "small"
set = ["2050=01,02"]
expect.memory = ["2052=03"]
expect.stop = "halt"

[[case]]
name = "zero (2)"
set = ["2050=00,00"]
expect.memory = ["2052=00", "2053=00"]
)toml");
    // Writes 01 to 2053H when the sum is zero: right for the first case, wrong for the second.
    const std::vector<std::string> program = {
        "        Org 2000H", "        LDA 2050H", "        MOV B,A",  "        LDA 2051H",
        "        ADD B",     "        STA 2052H", "        JNZ DONE", "        MVI A,1",
        "        STA 2053H", "DONE:   HLT",
    };
    const TSubmissionResult result = GradeSubmission(suite, program, "sum.asm");
    ASSERT_EQ(result.Cases.size(), 2u);
    EXPECT_EQ(CheckSummary("sum.asm", "sum.toml", result),
              "[ Checked \"sum.asm\" with \"sum.toml\":  1 of 2 case(s) passed ]");
    EXPECT_EQ(CaseLine(result.Cases[0]), "PASS small");
    EXPECT_EQ(result.Cases[0].SourceLine, 0u);
    EXPECT_EQ(CaseLine(result.Cases[1]),
              "FAIL zero (2): memory 2053 = 01, expected 00 (last written by line 9)");
    EXPECT_EQ(result.Cases[1].SourceLine, 9u);

    // A page that does not assemble names its first error's line in every case.
    const TSubmissionResult broken =
        GradeSubmission(suite, {"        Org 2000H", "        MVI A", "        HLT"}, "sum.asm");
    ASSERT_EQ(broken.Cases.size(), 2u);
    EXPECT_FALSE(broken.Cases[0].Passed);
    EXPECT_EQ(broken.Cases[0].SourceLine, 2u);
    EXPECT_EQ(CaseLine(broken.Cases[0]).rfind("FAIL small: does not assemble: Line(2) : ", 0), 0u);
}

TEST(CheckLines, DialectGivenOnlyWhenTheFileNamesIt) {
    EXPECT_FALSE(Suite("[[case]]\nname = \"a\"\n").DialectGiven);
    const TTestSuite intel = Suite("dialect = \"intel\"\n[[case]]\nname = \"a\"\n");
    EXPECT_TRUE(intel.DialectGiven);
    EXPECT_EQ(intel.Dialect, TDialect::dlIntel);
}

} // namespace
