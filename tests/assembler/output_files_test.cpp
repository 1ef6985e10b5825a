/*
 * Checks the table of output files and what Compile does when one of them cannot be written. The
 * first test requires OutputFiles() to be indexed by TOutputKind in the order .lst, .obj, .hex,
 * .sym, .prn. It also requires OutputFileOf to return the very entry in that table, and each
 * failure text to share one prefix. The second test lowers the process file-size limit through
 * TFileSizeLimit so the list file cannot be written in full. It then checks that the old list file
 * survives and nothing later is written. A second compilation without the limit must write both
 * files exactly as the text builders produce them.
 */
#include "core/assembler/compile.h"
#include "core/assembler/list_file.h"
#include "core/assembler/output_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vantrix;
namespace fs = std::filesystem;

namespace {
// Binary mode keeps "\r\n" as written, so comparisons against expected text are byte for byte.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Files may grow to `bytes` at most while it lives, as on a disk that is nearly full.
struct TFileSizeLimit {
    // The limits in force before construction; the destructor puts them back.
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
    // Only the soft limit rlim_cur changes, and the hard limit is copied unchanged from Old.
    // SIGXFSZ is ignored first because a write past the soft limit otherwise raises that signal,
    // whose default action ends the process. With the signal ignored, the write just fails and the
    // code under test can report it. The return values of getrlimit and setrlimit are not checked.
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the previous signal handler, so later tests in the same process can
    // write files of any size again.
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
};
} // namespace

TEST(OutputFiles, OneTableInWritingOrder) {
    const char* extensions[] = {".lst", ".obj", ".hex", ".sym", ".prn"};
    // Entry i must have Kind i, which lets a kind be used directly as an index into the table.
    for (std::size_t i = 0; i < OutputFiles().size(); ++i) {
        const TOutputFile& file = OutputFiles()[i];
        EXPECT_EQ(std::size_t(file.Kind), i);
        EXPECT_STREQ(file.Extension, extensions[i]);
        // Comparing addresses proves OutputFileOf returns a reference into the same table, not an
        // equal copy.
        EXPECT_EQ(&OutputFileOf(file.Kind), &file);
        // rfind with start position 0 can only match at position 0, so this is a starts-with test
        // on the failure text.
        EXPECT_EQ(
            std::string(file.Failure).rfind("File has syntax error(s)\n\rCould NOT build ", 0), 0u);
    }
    // Writing the Intel HEX output to the source path itself is refused with this exact message.
    EXPECT_EQ(
        OutputIsSourceText(".hex", "/a/p.hex"),
        "The Intel HEX file would overwrite its own source \"/a/p.hex\": nothing was written");
}

TEST(OutputFiles, AListFileThatCannotBeWrittenLeavesTheOldOne) {
    // The directory is emptied and recreated so the entry count at the end sees only files made by
    // this test.
    const fs::path dir = fs::temp_directory_path() / "vantrix_output_full";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string source = (dir / "demo.asm").string();
    std::ofstream(dir / "demo.lst", std::ios::binary) << "old listing\r\n";
    // 200 lines give a list file well beyond the 1024-byte limit below, so its write fails
    // partway. The source file itself is never created on disk; the lines are passed in memory.
    std::vector<std::string> lines(200, "MVI A,05H"); // a list file of some kilobytes

    TCompileOptions options;
    options.Outputs = {TOutputKind::okListFile, TOutputKind::okObjectFile};
    TAssemblerState state;
    TMachineState machine;
    TCompileResult r;
    {
        // The limit lives only in this block, so it is lifted before the assertions and before the
        // second Compile.
        TFileSizeLimit full(1024);
        r = Compile(state, machine, lines, source, options, {});
    }
    EXPECT_FALSE(r.CompileOK);
    // The failure names the list file and sets WriteError, while FailedReason stays empty.
    EXPECT_EQ(r.FailedFile, (dir / "demo.lst").string());
    EXPECT_FALSE(r.WriteError.empty());
    EXPECT_TRUE(r.FailedReason.empty());
    // The old listing is still intact, so the partly written list file never replaced it.
    EXPECT_EQ(Read(dir / "demo.lst"), "old listing\r\n");
    EXPECT_FALSE(fs::exists(dir / "demo.obj")); // nothing after the failed file
    // Exactly one entry remains, the old demo.lst: no partial or extra file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // With room on the disk the same compilation writes both files in full.
    r = Compile(state, machine, lines, source, options, {});
    EXPECT_TRUE(r.CompileOK);
    // The files written equal the builders' text for the same state, so what reaches disk is
    // exactly that text.
    EXPECT_EQ(Read(dir / "demo.lst"), BuildListFileText(state, machine));
    EXPECT_EQ(Read(dir / "demo.obj"), BuildObjectFileText(state, machine));
    fs::remove_all(dir);
}
