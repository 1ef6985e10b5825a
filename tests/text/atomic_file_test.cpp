/*
 * Tests the atomic file writer and the file stamp against a real temporary folder. Each test
 * builds its files with plain stream helpers, calls WriteFileAtomically, and then checks three
 * things: the text on disk, the file mode, the link structure, and the number of folder entries,
 * which shows whether a temporary file was left behind. A write failure is simulated through the
 * Chunk hook of TWriteOptions rather than a full disk. The stamp tests compare StampOfFile results
 * taken before and after outside writes, renames and removals.
 */
#include "core/text/atomic_file.h"
#include "core/text/file_stamp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vantrix::text;
namespace fs = std::filesystem;

namespace {

// Each instance wipes and recreates its folder on construction and removes it on destruction, so a
// run never sees files left by an earlier one.
struct TTempFolder {
    fs::path Path;
    explicit TTempFolder(const char* name) : Path(fs::temp_directory_path() / name) {
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~TTempFolder() { fs::remove_all(Path); }
    std::string operator/(const char* name) const { return (Path / name).string(); }
    // Counts every entry directly in the folder, including hidden ones, so a temporary file left
    // by a write raises the count above the expected number of names.
    std::size_t Entries() const {
        return std::size_t(std::distance(fs::directory_iterator(Path), fs::directory_iterator()));
    }
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A disk that fills up after the first chunk.
TWriteOptions FailingAfterFirstChunk(TLinkRule links) {
    TWriteOptions options;
    options.Links = links;
    // The counter lives in the lambda, so each options object starts at zero. Only the first call
    // writes, and it reports success only if every byte went out. Every later call returns false
    // without writing, which makes a text of several chunks fail part way through.
    options.Chunk = [calls = 0](int fd, const char* data, std::size_t size) mutable {
        return ++calls == 1 && ::write(fd, data, size) == ssize_t(size);
    };
    return options;
}

} // namespace

TEST(AtomicFile, ReplacesWholeKeepsModeAndFollowsLinks) {
    TTempFolder dir("vantrix_atomic_replace");
    const std::string file = dir / "a.lst";
    Write(file, "old text");
    ::chmod(file.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "new", error)) << error;
    EXPECT_EQ(Read(file), "new");
    // The replaced file keeps the 0640 mode set before the write, not the mode a new file would
    // get.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));

    // Through a symbolic link the target gets the text and the link stays a link.
    fs::create_symlink("a.lst", dir / "link.lst");
    ASSERT_TRUE(WriteFileAtomically(dir / "link.lst", "via link", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.lst"));
    EXPECT_EQ(Read(file), "via link");
    // Only a.lst and the link remain after two writes.
    EXPECT_EQ(dir.Entries(), 2u); // no temporary file left
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFile) {
    TTempFolder dir("vantrix_atomic_fail");
    const std::string big(300000, 'x'); // several chunks
    // Both link rules must roll back a failed write, and each leaves exactly one entry in the
    // folder.
    for (const TLinkRule links : {TLinkRule::lrReplace, TLinkRule::lrKeepLinks}) {
        const std::string file = dir / "keep.asm";
        Write(file, "MVI A,1\n");
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(file, big, error, FailingAfterFirstChunk(links)));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Read(file), "MVI A,1\n");
        EXPECT_EQ(dir.Entries(), 1u);
    }
    // Rewritten in place (several links): the old text is put back on every name.
    const std::string file = dir / "keep.asm";
    fs::create_hard_link(file, dir / "other.asm");
    std::string error;
    // With a second hard link and lrKeepLinks, the file is rewritten in place. The failure must
    // still restore the old text on both names.
    EXPECT_FALSE(
        WriteFileAtomically(file, big, error, FailingAfterFirstChunk(TLinkRule::lrKeepLinks)));
    EXPECT_EQ(Read(file), "MVI A,1\n");
    EXPECT_EQ(Read(dir / "other.asm"), "MVI A,1\n");
}

TEST(AtomicFile, HardLinksAreKeptOnlyWhenAsked) {
    TTempFolder dir("vantrix_atomic_links");
    const std::string file = dir / "a.asm", other = dir / "b.asm";
    Write(file, "one long old text\n");
    fs::create_hard_link(file, other);
    std::string error;
    // lrKeepLinks writes into the shared file, so the other name sees the new text and the link
    // count stays 2.
    ASSERT_TRUE(WriteFileAtomically(file, "two\n", error, {TLinkRule::lrKeepLinks, {}})) << error;
    EXPECT_EQ(Read(other), "two\n"); // shorter than before: the rest is cut
    EXPECT_EQ(fs::hard_link_count(file), 2u);

    // Without options the write replaces the name, which splits it from b.asm. b.asm keeps "two\n"
    // while a.asm gets the new text.
    ASSERT_TRUE(WriteFileAtomically(file, "three\n", error)) << error;
    EXPECT_EQ(Read(file), "three\n");
    EXPECT_EQ(Read(other), "two\n");
}

TEST(AtomicFile, RefusesWhatIsNotAFile) {
    TTempFolder dir("vantrix_atomic_refuse");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir / "folder", "x", error));
    EXPECT_EQ(error, "is a folder");
    EXPECT_FALSE(WriteFileAtomically(dir / "pipe", "x", error));
    EXPECT_EQ(error, "not a regular file");
    // A refused pipe is left as a pipe, not replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    // A path inside a folder that does not exist fails with some error text; its exact wording is
    // not checked.
    EXPECT_FALSE(WriteFileAtomically(dir / "missing/x.lst", "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(CannotCreateFileText("/a/b.lst", "No space left on device"),
              "Cannot create file \"/a/b.lst\". No space left on device");
}

TEST(FileStamp, NoticesWritesAndReplacementsButNotAGoneFile) {
    TTempFolder dir("vantrix_stamp");
    const std::string file = dir / "p.asm";
    Write(file, "NOP\n");
    const TFileStamp read = StampOfFile(file);
    ASSERT_TRUE(read.Exists);
    EXPECT_FALSE(ChangedOnDisk(read, StampOfFile(file)));
    // A default stamp means the text never came from a file, so nothing on disk counts as a
    // change.
    EXPECT_FALSE(ChangedOnDisk(TFileStamp{}, StampOfFile(file))); // never read from a file

    Write(file, "NOP\nHLT\n"); // written by another program
    EXPECT_TRUE(ChangedOnDisk(read, StampOfFile(file)));

    const TFileStamp second = StampOfFile(file);
    // The replacement has the same size as the text it replaces, so the stamp must notice the
    // rename by more than size.
    Write(dir / "new.asm", "NOP\nRET\n"); // same size, saved by renaming over it
    fs::rename(dir / "new.asm", file);
    EXPECT_TRUE(ChangedOnDisk(second, StampOfFile(file)));

    fs::remove(file);
    // A file that is gone is not reported as changed.
    EXPECT_FALSE(ChangedOnDisk(second, StampOfFile(file)));
}
