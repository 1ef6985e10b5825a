#include "assembler_test_util.h"
#include "core/assembler/list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vantrix;
using vantrix::testing_util::Assemble;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Fixture(const char* name) {
    return ReadFile(std::filesystem::path(VANTRIX_FIXTURES) / name);
}

TEST(ListFile, MatchesTheGoldenFileByteForByte) {
    auto a = Assemble({"MVI A,05H", "JMP 2000H", "Db 'Hi'"});
    EXPECT_EQ(BuildListFileText(a->State, a->Machine), Fixture("three_lines.lst"));
    EXPECT_EQ(BuildObjectFileText(a->State, a->Machine), "3E05C300204869\r\n");
    EXPECT_EQ(BuildListLines(a->State, a->Machine)[0], "    1  2000  3E05     MVI A,05       >.");
}

TEST(ListFile, RegionsAndRegionEnds) {
    auto a = Assemble({"NOP", "Db 0C3H", "Org 3000H", "MVI B,2", "Db 3EH", "Org 2800H", "Db 0C3H,0",
                       "Org 2000H", "Org 4000H", "Db 1FH,20H,7EH,0BBH,0BCH"});
    ASSERT_TRUE(a->Result.CompileOK);
    EXPECT_EQ(BuildListFileText(a->State, a->Machine), Fixture("regions.lst"));
    EXPECT_EQ(BuildObjectFileText(a->State, a->Machine), Fixture("regions.obj"));
}

TEST(ListFile, ObjectLinesOfEightBytes) {
    auto eight = Assemble({"FillByte 8,1"});
    EXPECT_EQ(BuildObjectLines(eight->State, eight->Machine),
              (std::vector<std::string>{"0101010101010101", ""}));
    auto empty = Assemble({"; nothing"});
    EXPECT_EQ(BuildListFileText(empty->State, empty->Machine), "");
    EXPECT_EQ(BuildObjectFileText(empty->State, empty->Machine), "\r\n");
}

TEST(ListFile, CodeBeforeTheFirstOrgIsListedFromTheEntry) {
    auto a = Assemble({"MVI A,1", "Org 3000H", "MVI B,2"});
    EXPECT_EQ(BuildObjectLines(a->State, a->Machine), (std::vector<std::string>{"3E010602"}));
    EXPECT_EQ(ListedRegions(a->State), (std::vector<TSegment>{{0x2000, 0x2002}, {0x3000, 0x3002}}));
}

TEST(ListFile, FileNameRule) {
    struct {
        const char* FileName;
        const char* Caption;
        const char* Expected;
    } cases[] = {
        {"C:\\work\\demo.test.asm", "demo.test.asm", "C:\\work\\demo.lst"},
        {"/home/u/demo.asm", "demo.asm", "/home/u/demo.lst"},
        {"C:demo.asm", "demo.asm", "C:demo.lst"},
        {"Untitled 1", "Untitled 1", "/cwd/Untitled 1.lst"},
        {"/home/u/.asm", "Untitled 2", "/home/u/Untitled 2.lst"},
        {"dir\\sub/x.y", "x.y", "dir\\sub/x.lst"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputFileName(c.FileName, ".lst", c.Caption, "/cwd"), c.Expected) << c.FileName;
    EXPECT_EQ(OutputFileName("a.asm", ".obj", "", "/cwd/"), "/cwd/a.obj");
}

TEST(ListFile, AutomaticModeWritesBesideTheSource) {
    const auto dir = std::filesystem::temp_directory_path() / "vantrix_auto_files";
    std::filesystem::create_directories(dir);
    const std::string source = (dir / "demo.test.asm").string();
    TAssemblerState state;
    TMachineState machine;
    TCompileResult r =
        Compile(state, machine, {"MVI A,05H", "JMP 2000H", "Db 'Hi'"}, source, false, true, {});
    EXPECT_TRUE(r.CompileOK);
    EXPECT_EQ(ReadFile(dir / "demo.lst"), Fixture("three_lines.lst"));
    EXPECT_EQ(ReadFile(dir / "demo.obj"), "3E05C300204869\r\n");

    // A failed compilation writes nothing.
    std::filesystem::remove(dir / "demo.lst");
    r = Compile(state, machine, {"BAD"}, source, false, true, {});
    EXPECT_FALSE(std::filesystem::exists(dir / "demo.lst"));

    // A file that cannot be written fails the compilation without a report.
    r = Compile(state, machine, {"NOP"}, (dir / "missing" / "x.asm").string(), false, true, {});
    EXPECT_FALSE(r.CompileOK);
    EXPECT_FALSE(state.CompileOK);
    EXPECT_EQ(r.Messages, std::vector<std::string>{" "});
    EXPECT_FALSE(r.Beep);
    EXPECT_TRUE(r.SuccessBoxText.empty());
    EXPECT_EQ(r.FailedFile, (dir / "missing" / "x.lst").string());
    std::filesystem::remove_all(dir);
}

} // namespace
