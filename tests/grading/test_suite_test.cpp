// Reading a teacher's test file: every key of the format, and the complaint, with its line,
// for each way a file can be wrong.
#include "core/grading/grader.h"
#include "core/grading/report_text.h"
#include "core/grading/test_suite.h"

#include <gtest/gtest.h>

using namespace vantrix;

namespace {

TEST(TestSuite, ReadsEveryKey) {
    // Top-level keys come before the first [[case]]; the second case uses the [case.expect]
    // sub-table form with an empty outs array.
    const char* text = R"(dialect = "intel"
max_steps = 250
strict = true
[[case]]
name = "with carry"
set = ["2050=9C,C8", "3000=01"]
registers = ["B=05", "hl=1234"]
in = ["22=0A"]
interrupts = ["40:rst7.5", "7:intr=3"]
expect.memory = ["2052=64,01"]
expect.registers = ["A=64", "CY=1", "z=0", "SP=2FFE"]
expect.stop = "port-error"
expect.stack_balanced = true
expect.outs = ["21=05", "21=04"]
expect.max_tstates = 5000

[[case]]
[case.expect]
outs = []
)";
    TTestSuite suite;
    // std::nullopt means the file was read with no complaint.
    ASSERT_EQ(ReadTestSuite(text, suite), std::nullopt);
    EXPECT_EQ(suite.Dialect, TDialect::dlIntel);
    EXPECT_EQ(suite.MaxSteps, 250u);
    EXPECT_TRUE(suite.Strict);
    ASSERT_EQ(suite.Cases.size(), 2u);
    const TTestCase& c = suite.Cases[0];
    EXPECT_EQ(c.Name, "with carry");
    EXPECT_EQ(c.Line, 4u);
    ASSERT_EQ(c.Sets.size(), 2u);
    EXPECT_EQ(c.Sets[0].Address, 0x2050);
    // "2050=9C,C8" gives one address and the bytes written there in order.
    EXPECT_EQ(c.Sets[0].Bytes, (std::vector<uint8_t>{0x9C, 0xC8}));
    ASSERT_EQ(c.Registers.size(), 2u);
    // Register names are matched without regard to case, so "hl" is read as rnHL.
    EXPECT_EQ(c.Registers[1].Name, TRegisterName::rnHL);
    EXPECT_EQ(c.Registers[1].Value, 0x1234);
    ASSERT_EQ(c.Inputs.size(), 1u);
    EXPECT_EQ(c.Inputs[0].Port, 0x22);
    EXPECT_EQ(c.Inputs[0].Value, 0x0A);
    ASSERT_EQ(c.Interrupts.size(), 2u);
    // "40:rst7.5" is STEP:KIND, giving step 40 and kind ikRst75.
    EXPECT_EQ(c.Interrupts[0].Step, 40u);
    EXPECT_EQ(c.Interrupts[0].Kind, TInterruptKind::ikRst75);
    // "intr=3" gives the RST 3 opcode: C7 + 3*8 = DF.
    EXPECT_EQ(c.Interrupts[1].RstOpcode, 0xDF);
    ASSERT_EQ(c.Memory.size(), 1u);
    EXPECT_EQ(c.Memory[0].Bytes, (std::vector<uint8_t>{0x64, 0x01}));
    ASSERT_EQ(c.RegisterValues.size(), 4u);
    // "A=64" names a register, so IsFlag is false and the value is the byte.
    EXPECT_FALSE(c.RegisterValues[0].IsFlag);
    EXPECT_EQ(c.RegisterValues[0].Value, 0x64);
    EXPECT_TRUE(c.RegisterValues[1].IsFlag);
    // "CY=1" is a flag check, recorded as the flag's bit in F with the expected value 1.
    EXPECT_EQ(c.RegisterValues[1].FlagBit, unsigned(fbCY));
    EXPECT_EQ(c.RegisterValues[1].Value, 1);
    // The lower-case "z" is stored upper-cased as the flag name.
    EXPECT_EQ(c.RegisterValues[2].Name, "Z");
    EXPECT_EQ(c.RegisterValues[2].Value, 0);
    // 16-bit registers such as SP are accepted in expect.registers.
    EXPECT_EQ(c.RegisterValues[3].Register, TRegisterName::rnSP);
    EXPECT_EQ(c.Stop, "port-error");
    EXPECT_TRUE(c.StackBalanced);
    ASSERT_TRUE(c.Outs.has_value());
    ASSERT_EQ(c.Outs->size(), 2u);
    // OUT expectations keep their file order; the second entry is the write of 04.
    EXPECT_EQ((*c.Outs)[1].Value, 0x04);
    EXPECT_EQ(c.MaxTStates, 5000u);
    // Defaults: a name by number; [] expects no OUT at all.
    EXPECT_EQ(suite.Cases[1].Name, "case 2");
    ASSERT_TRUE(suite.Cases[1].Outs.has_value());
    EXPECT_TRUE(suite.Cases[1].Outs->empty());
    // With no expect.stop, Stop stays empty, so any stop kind is allowed.
    EXPECT_FALSE(suite.Cases[1].Stop.has_value());
}

// Without top-level keys a suite gets the default dialect, one million steps and a non-strict run.
TEST(TestSuite, DefaultsWithoutTopLevelKeys) {
    TTestSuite suite;
    ASSERT_EQ(ReadTestSuite("[[case]]\nname = \"a\"\n", suite), std::nullopt);
    EXPECT_EQ(suite.Dialect, TDialect::dlDefault);
    EXPECT_EQ(suite.MaxSteps, 1'000'000u);
    EXPECT_FALSE(suite.Strict);
}

// Text is a whole test file; Complaint is the start the returned message must have.
struct TBrokenSuite {
    const char* Text;
    const char* Complaint; // what the message begins with
};

class BrokenSuite : public testing::TestWithParam<TBrokenSuite> {};

TEST_P(BrokenSuite, NamesTheLineAndTheFault) {
    TTestSuite suite;
    // The preset MaxSteps of 7 detects a file that was partly applied before its fault was found.
    suite.MaxSteps = 7;
    const auto complaint = ReadTestSuite(GetParam().Text, suite);
    ASSERT_TRUE(complaint.has_value());
    // rfind with position 0 tests for a prefix, so only the start of each message is fixed.
    EXPECT_EQ(complaint->rfind(GetParam().Complaint, 0), 0u) << *complaint;
    EXPECT_EQ(suite.MaxSteps, 7u) << "a broken file changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    TestSuite, BrokenSuite,
    testing::Values(
        TBrokenSuite{"[[case]]\nname = \"a\nset = []\n", "line 2: "}, // not TOML
        TBrokenSuite{"", "the test file has no [[case]]"},
        TBrokenSuite{"max_steps = 5\n", "the test file has no [[case]]"},
        TBrokenSuite{"colour = 1\n[[case]]\n", "line 1: unknown key 'colour'"},
        TBrokenSuite{"[[case]]\nnam = \"a\"\n", "line 2: unknown key 'nam' in a case"},
        TBrokenSuite{"[[case]]\n\nexpect.memroy = []\n", "line 3: unknown key 'expect.memroy'"},
        TBrokenSuite{"[[case]]\nexpect = 5\n", "line 2: expect must be a table"},
        TBrokenSuite{"case = 5\n", "line 1: case must be written as [[case]] tables"},
        TBrokenSuite{"dialect = \"z80\"\n[[case]]\n", "line 1: dialect expects"},
        TBrokenSuite{"max_steps = 0\n[[case]]\n", "line 1: max_steps expects a whole number"},
        TBrokenSuite{"max_steps = \"9\"\n[[case]]\n", "line 1: max_steps expects a whole number"},
        TBrokenSuite{"strict = 1\n[[case]]\n", "line 1: strict expects true or false"},
        TBrokenSuite{"[[case]]\nname = 3\n", "line 2: name expects a string"},
        TBrokenSuite{"[[case]]\nset = [\"2050=9C\",\n  \"2050\"]\n",
                     "line 3: set expects ADDR=HH[,HH...]"},
        TBrokenSuite{"[[case]]\nset = [1]\n", "line 2: set expects an array of strings"},
        TBrokenSuite{"[[case]]\nregisters = [\"Q=1\"]\n", "line 2: registers: unknown register"},
        TBrokenSuite{"[[case]]\nregisters = [\"A=100\"]\n", "line 2: registers A expects a byte"},
        TBrokenSuite{"[[case]]\nin = [\"22\"]\n", "line 2: in expects PP=HH"},
        TBrokenSuite{"[[case]]\ninterrupts = [\"x:trap\"]\n",
                     "line 2: interrupts expects STEP:KIND"},
        TBrokenSuite{"[[case]]\nexpect.memory = [\"20G0=00\"]\n",
                     "line 2: expect.memory expects a hexadecimal address"},
        TBrokenSuite{"[[case]]\nexpect.registers = [\"CY=2\"]\n",
                     "line 2: expect.registers CY expects 0 or 1"},
        TBrokenSuite{"[[case]]\nexpect.registers = [\"X=2\"]\n",
                     "line 2: expect.registers: unknown register or flag 'X'"},
        TBrokenSuite{"[[case]]\nexpect.stop = \"halted\"\n", "line 2: expect.stop expects one of"},
        TBrokenSuite{"[[case]]\nexpect.stack_balanced = \"yes\"\n",
                     "line 2: expect.stack_balanced expects true or false"},
        TBrokenSuite{"[[case]]\nexpect.outs = [\"21\"]\n", "line 2: expect.outs expects PP=HH"},
        TBrokenSuite{"[[case]]\nexpect.max_tstates = -1\n",
                     "line 2: expect.max_tstates expects a whole number of at least 0"}));

// The reports stay readable by their parsers whatever a file or case is called.
TEST(GradeReports, EscapeNamesAndReasons) {
    TSubmissionResult r;
    // The name holds XML specials, a double quote, an apostrophe, the control byte 01 and a single
    // high byte.
    r.File = "a<&>\"'\x01\xE9.asm"; // a Latin-1 e acute
    // Fields in order: case name, passed, reason.
    r.Cases.push_back({"one \"two\"", false, "memory 2052 = 00, expected 01"});
    r.Cases.push_back({"ok", true, ""});
    EXPECT_EQ(SubmissionsJson({r}),
              "{\"submissions\":[{\"file\":\"a<&>\\\"'\\u0001\xC3\xA9.asm\",\"passed\":1,"
              "\"total\":2,\"cases\":[{\"name\":\"one \\\"two\\\"\",\"passed\":false,"
              "\"reason\":\"memory 2052 = 00, expected 01\"},{\"name\":\"ok\",\"passed\":true,"
              "\"reason\":null}]}]}\n");
    // JUnit uses the five XML entities, writes the control byte as the text \x01, re-encodes the
    // high byte as in JSON, and counts the failed case as a failure, not an error.
    const std::string xml = SubmissionsJUnit({r});
    EXPECT_NE(
        xml.find("<testsuite name=\"a&lt;&amp;&gt;&quot;&apos;\\x01\xC3\xA9.asm\" tests=\"2\" "
                 "failures=\"1\" errors=\"0\">"),
        std::string::npos)
        << xml;
    // The failing case's reason becomes the message attribute of its failure element.
    EXPECT_NE(xml.find("name=\"one &quot;two&quot;\">\n      <failure message=\"memory 2052"),
              std::string::npos)
        << xml;
    // The line keeps the name's bytes, as the program's other messages do.
    EXPECT_EQ(SubmissionLine(r), "FAIL 1/2 a<&>\"'\\x01\xE9.asm: one \"two\": memory 2052 = 00, "
                                 "expected 01");
}

} // namespace
