/*
 * Checks the list and object file formats against golden fixtures. It also checks how regions
 * split across Org directives, how output file names are derived from the source name, and writing
 * files beside the source when automatic mode is on. Other tests check the guard that stops an
 * output from overwriting its own source, and the escaping of control characters in the summary.
 */
#include "assembler_test_util.h"
#include "core/assembler/list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vantrix;
using vantrix::testing_util::Assemble;
using vantrix::testing_util::Fixture;
using vantrix::testing_util::ReadFile;

namespace {

TEST(ListFile, MatchesTheGoldenFileByteForByte) {
    auto a = Assemble({"MVI A,05H", "JMP 2000H", "Db 'Hi'"});
    EXPECT_EQ(BuildListFileText(a->State, a->Machine), Fixture("three_lines.lst"));
    // All placed bytes as upper-case hex, with the line ended by CR LF.
    EXPECT_EQ(BuildObjectFileText(a->State, a->Machine), "3E05C300204869\r\n");
    EXPECT_EQ(BuildListLines(a->State, a->Machine)[0], "    1  2000  3E05     MVI A,05       >.");
}

TEST(ListFile, RegionsAndRegionEnds) {
    // Regions come out at 2000h, 3000h, 2800h and 4000h. The Org 2000H with nothing after it
    // places no bytes.
    auto a = Assemble({"NOP", "Db 0C3H", "Org 3000H", "MVI B,2", "Db 3EH", "Org 2800H", "Db 0C3H,0",
                       "Org 2000H", "Org 4000H", "Db 1FH,20H,7EH,0BBH,0BCH"});
    ASSERT_TRUE(a->Result.CompileOK);
    EXPECT_EQ(BuildListFileText(a->State, a->Machine), Fixture("regions.lst"));
    EXPECT_EQ(BuildObjectFileText(a->State, a->Machine), Fixture("regions.obj"));
}

TEST(ListFile, ObjectLinesOfEightBytes) {
    // Exactly eight bytes fill one object line and leave a trailing empty entry.
    auto eight = Assemble({"FillByte 8,1"});
    EXPECT_EQ(BuildObjectLines(eight->State, eight->Machine),
              (std::vector<std::string>{"0101010101010101", ""}));
    auto empty = Assemble({"; nothing"});
    EXPECT_EQ(BuildListFileText(empty->State, empty->Machine), "");
    // An empty program still gives one CR LF in the object file, but nothing in the list file.
    EXPECT_EQ(BuildObjectFileText(empty->State, empty->Machine), "\r\n");
}

TEST(ListFile, CodeBeforeTheFirstOrgIsListedFromTheEntry) {
    auto a = Assemble({"MVI A,1", "Org 3000H", "MVI B,2"});
    // Four bytes in all, so both regions share one object line. Code with no Org starts at the
    // code entry, and region ends are exclusive: two bytes from 2000h end at 2002h.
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
    // A trailing slash on the directory is not doubled.
    EXPECT_EQ(OutputFileName("a.asm", ".obj", "", "/cwd/"), "/cwd/a.obj");
}

TEST(ListFile, AutomaticModeWritesBesideTheSource) {
    const auto dir = std::filesystem::temp_directory_path() / "vantrix_auto_files";
    std::filesystem::create_directories(dir);
    const std::string source = (dir / "demo.test.asm").string();
    TAssemblerState state;
    TMachineState machine;
    // The last argument true writes the .lst and .obj files next to the source.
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

TEST(ListFile, NeverWritesOverItsOwnSource) {
    namespace fs = std::filesystem;
    const auto dir = fs::temp_directory_path() / "vantrix_own_source";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto write = [](const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    };
    write(dir / "demo.lst", "NOP\n");
    write(dir / "real.asm", "NOP\n");
    // Writing prog.obj would follow the link and overwrite real.asm.
    fs::create_symlink("real.asm", dir / "prog.obj");

    EXPECT_TRUE(OutputIsSource((dir / "demo.lst").string(), (dir / "demo.lst").string()));
    EXPECT_TRUE(OutputIsSource((dir / "demo.lst").string(), (dir / "." / "demo.lst").string()));
    EXPECT_TRUE(OutputIsSource((dir / "prog.obj").string(), (dir / "real.asm").string()));
    EXPECT_FALSE(OutputIsSource((dir / "real.asm").string(), (dir / "real.lst").string()));
    // Paths that match after "." is removed count as the same file even when neither file exists.
    EXPECT_TRUE(OutputIsSource("never/saved.lst", "never/./saved.lst")); // neither exists yet

    // Sources named demo.lst and prog.obj clash with the list file and the object file
    // respectively. Each must fail with one error and must write neither output.
    for (const auto& [name, reason] :
         {std::pair{"demo.lst", "The list file would overwrite its own source \""},
          std::pair{"prog.obj", "The object file would overwrite its own source \""}}) {
        TAssemblerState state;
        TMachineState machine;
        const std::string source = (dir / name).string();
        const TCompileResult r = Compile(state, machine, {"NOP"}, source, false, true, {});
        EXPECT_FALSE(r.CompileOK);
        ASSERT_EQ(r.Messages.size(), 2u);
        EXPECT_EQ(r.Messages[0], FailureSummary(source, 1));
        // rfind at position 0 tests only whether the message starts with reason.
        EXPECT_EQ(r.Messages[1].rfind(reason, 0), 0u) << r.Messages[1];
        EXPECT_EQ(r.FailedReason, r.Messages[1]);
        EXPECT_TRUE(r.ShowMessageWindow);
    }
    // Nothing was written: not the source, and not the other file either.
    EXPECT_EQ(ReadFile(dir / "demo.lst"), "NOP\n");
    EXPECT_EQ(ReadFile(dir / "real.asm"), "NOP\n");
    EXPECT_FALSE(fs::exists(dir / "demo.obj"));
    EXPECT_FALSE(fs::exists(dir / "prog.lst"));
    // On request nothing is written, so the rule does not stand in the way.
    TAssemblerState state;
    TMachineState machine;
    EXPECT_TRUE(
        Compile(state, machine, {"NOP"}, (dir / "demo.lst").string(), false, false, {}).CompileOK);
    fs::remove_all(dir);
}

TEST(Compile, SummaryEscapesControlCharactersOfTheName) {
    // Control characters and 7Fh become escapes. UTF-8 bytes and a lone backslash pass through
    // unchanged.
    EXPECT_EQ(EscapeControlCharacters("a\nb\r\tc\x01\x7F\xC3\xA9\\d"),
              "a\\nb\\r\\tc\\x01\\x7F\xC3\xA9\\d");
    EXPECT_EQ(FailureSummary("x\ny.asm", 2), "[ Last compiled \"x\\ny.asm\"   with  2  error(s) ]");
}

} // namespace
