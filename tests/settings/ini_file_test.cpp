// The sectioned settings file: what a read finds, what a change keeps, and how a write
// that cannot finish leaves the old file alone.

#include "core/settings/ini_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace vantrix::settings;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF pairs, so the comparisons see the exact bytes.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    // The temporary stream writes and closes at the end of the statement, so the file is complete
    // before the next line.
    std::ofstream(path, std::ios::binary) << bytes;
}

class TempFolder : public ::testing::Test {
protected:
    // The random number and the test name make a separate folder for each run and each test.
    void SetUp() override {
        Folder = fs::temp_directory_path() /
                 ("vantrix-ini-" + std::to_string(std::random_device()()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Folder);
    }
    void TearDown() override {
        std::error_code ec;
        // Tests strip write permission from the folder. Giving it back first lets remove_all
        // succeed, and ec swallows any error.
        fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(Folder, ec);
    }
    fs::path Folder;
};

// Holds comments, CR LF endings, a padded key, a second TabWidth spelled differently, a key with a
// space, and a value that contains '='.
const char* const HandEdited = "; Vantrix settings, edited by hand\r\n"
                               "\r\n"
                               "[Editor]\r\n"
                               "  tabwidth = 4 \r\n"
                               "Reserved wordForeground=clRed\r\n"
                               "MyOwnKey=kept\r\n"
                               "TabWidth=12\r\n"
                               "\r\n"
                               "# a comment between sections\r\n"
                               "[Plugins]\r\n"
                               "Path=/opt/x=y\r\n";

} // namespace

TEST(IniDocument, ParseThenSerializeGivesTheSameBytes) {
    // The round trip must be byte-exact, even for lines outside any section, an empty key and
    // broken brackets.
    for (const char* text : {"", "\n", "a", "[S]\nk=v", "[S]\r\nk=v\r\n", HandEdited,
                             "no section\n=empty key\n[open bracket\n]\n"})
        EXPECT_EQ(TIniDocument::Parse(text).Serialize(), text) << text;
}

// "Reserved wordForeground" matches only with its spaces as written, and a key belongs only to its
// own section.
TEST(IniDocument, ReadsNamesIgnoringCaseAndValuesTrimmed) {
    const TIniDocument doc = TIniDocument::Parse(HandEdited);
    EXPECT_EQ(doc.Get("editor", "TABWIDTH"), "4"); // the first of two wins
    EXPECT_EQ(doc.Get("Editor", "Reserved wordForeground"), "clRed");
    EXPECT_EQ(doc.Get("Editor", "Reserved word Foreground"), std::nullopt);
    EXPECT_EQ(doc.Get("Plugins", "Path"), "/opt/x=y");
    EXPECT_EQ(doc.Get("Plugins", "MyOwnKey"), std::nullopt);
    EXPECT_EQ(doc.Get("Missing", "Path"), std::nullopt);
    EXPECT_TRUE(doc.HasSection("PLUGINS"));
}

TEST(IniDocument, ChangesKeepEveryOtherLine) {
    TIniDocument doc = TIniDocument::Parse(HandEdited);
    doc.Set("Editor", "TabWidth", "2");            // the first TabWidth, spelled as it is
    doc.Set("Editor", "AutoIndent", "0");          // new: at the end of the section
    doc.Set("Debugger", "MaxUndo", "10");          // new section at the end
    doc.Set("Editor", "Broken", "line\r\n[Evil]"); // cannot span lines
    // Set replaces just the value of the first match and keeps the text before it, so "  tabwidth
    // = 4 " becomes "  tabwidth =2". New keys go to the end of their section, and a new section
    // follows a blank line. A value is cut at its first line break, so "Broken" is left empty and
    // no [Evil] section appears.
    EXPECT_EQ(doc.Serialize(), "; Vantrix settings, edited by hand\r\n"
                               "\r\n"
                               "[Editor]\r\n"
                               "  tabwidth =2\r\n"
                               "Reserved wordForeground=clRed\r\n"
                               "MyOwnKey=kept\r\n"
                               "TabWidth=12\r\n"
                               "AutoIndent=0\r\n"
                               "Broken=\r\n"
                               "\r\n"
                               "# a comment between sections\r\n"
                               "[Plugins]\r\n"
                               "Path=/opt/x=y\r\n"
                               "\r\n"
                               "[Debugger]\r\n"
                               "MaxUndo=10\r\n");
    EXPECT_FALSE(doc.HasSection("Evil"));
}

TEST(IniDocument, EraseSectionRemovesEveryCopyOfIt) {
    // Sections match without regard to case, so both [A] and [a] go. A second erase finds nothing
    // and returns false.
    TIniDocument doc = TIniDocument::Parse("[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n");
    EXPECT_TRUE(doc.EraseSection("A"));
    EXPECT_EQ(doc.Serialize(), "[B]\ny=2\n");
    EXPECT_FALSE(doc.EraseSection("A"));
}

TEST(IniDocument, LongValuesAreCutAt2047CharactersWithoutSplittingOne) {
    // After 2046 'x' comes a two-byte UTF-8 sequence. Cutting at 2047 would split it, so the value
    // stops before it. Plain ASCII is cut at exactly MaxValueLength.
    const std::string value = std::string(2046, 'x') + "\xC3\xA9" + "tail";
    const TIniDocument doc = TIniDocument::Parse("[S]\nk=" + value + "\n");
    EXPECT_EQ(doc.Get("S", "k"), std::string(2046, 'x'));
    const TIniDocument ascii = TIniDocument::Parse("[S]\nk=" + std::string(5000, 'y'));
    EXPECT_EQ(ascii.Get("S", "k")->size(), MaxValueLength);
}

TEST_F(TempFolder, FirstWriteCreatesTheFile) {
    const TIniFile file((Folder / "Vantrix.ini").string());
    // A missing file reads as an empty document, and Update creates the file.
    EXPECT_FALSE(file.Read().HasSection("Common"));
    std::string error;
    ASSERT_TRUE(
        file.Update([](TIniDocument& doc) { doc.Set("Common", "AutoSaveSettings", "0"); }, error))
        << error;
    EXPECT_EQ(ReadAll(Folder / "Vantrix.ini"), "[Common]\nAutoSaveSettings=0\n");
    // Nothing of the temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

TEST_F(TempFolder, FailedWritesLeaveTheOldFileAsItWas) {
    const fs::path path = Folder / "Vantrix.ini";
    WriteAll(path, HandEdited);
    const TIniFile file(path.string());
    const auto change = [](TIniDocument& doc) { doc.Set("Editor", "TabWidth", "3"); };
    std::string error;

    // A short write (a full disk).
    TWriteBytes previous = SetWriteBytes([](std::FILE*, const char*, std::size_t size) {
        errno = ENOSPC;
        return size / 2;
    });
    EXPECT_FALSE(file.Update(change, error));
    SetWriteBytes(previous);
    EXPECT_EQ(error, std::strerror(ENOSPC));
    EXPECT_EQ(ReadAll(path), HandEdited);

    // A file marked read-only.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(file.Update(change, error));
    EXPECT_EQ(ReadAll(path), HandEdited);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);

    // A folder in the file's place.
    const TIniFile folder((Folder / "sub").string());
    fs::create_directory(Folder / "sub");
    // A folder at the path fails with EISDIR and reads as an empty document.
    EXPECT_FALSE(folder.Update(change, error));
    EXPECT_EQ(error, std::strerror(EISDIR));
    EXPECT_FALSE(folder.Read().HasSection("Editor"));

    // A folder without write permission (as root every folder is writable).
    fs::permissions(Folder, fs::perms::owner_write, fs::perm_options::remove);
    // Root can still write the folder, so the file is checked only when Update fails.
    if (!file.Update(change, error)) {
        EXPECT_EQ(ReadAll(path), HandEdited);
    }
    fs::permissions(Folder, fs::perms::owner_write, fs::perm_options::add);
    // Only Vantrix.ini and sub remain, so no failed attempt left a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2);
}

TEST_F(TempFolder, WritesKeepThePermissionsAndFollowALink) {
    const fs::path real = Folder / "real.ini";
    WriteAll(real, "[Common]\nAutoSaveSettings=1\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    // Writing through a symlink keeps the link a link, updates its target and keeps the target's
    // 0600 permissions.
    fs::create_symlink(real, Folder / "Vantrix.ini");
    std::string error;
    ASSERT_TRUE(
        TIniFile((Folder / "Vantrix.ini").string())
            .Update([](TIniDocument& d) { d.Set("Common", "AutoSaveSettings", "0"); }, error));
    EXPECT_TRUE(fs::is_symlink(Folder / "Vantrix.ini"));
    EXPECT_EQ(ReadAll(real), "[Common]\nAutoSaveSettings=0\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TempFolder, GarbageFilesReadWithoutHarm) {
    // A fixed seed gives the same 200000 bytes every run, about one in seven of them a newline.
    // Appending a known section tests that garbage before it does not hide it.
    std::mt19937 random(85);
    std::string bytes(200000, '\0');
    for (char& c : bytes)
        c = char(random() % 7 == 0 ? '\n' : random() % 256);
    bytes += "\n[Editor]\nTabWidth=4\n";
    const fs::path path = Folder / "Vantrix.ini";
    WriteAll(path, bytes);
    const TIniFile file(path.string());
    EXPECT_EQ(file.Read().Get("Editor", "TabWidth"), "4");
    std::string error;
    ASSERT_TRUE(file.Update([](TIniDocument& d) { d.Set("Editor", "TabWidth", "5"); }, error));
    std::string expected = bytes;
    // The value appears once, at the end. Only that value may change; every garbage byte must be
    // written back as it was.
    expected.replace(expected.rfind("TabWidth=4"), 10, "TabWidth=5");
    EXPECT_EQ(ReadAll(path), expected);
}

TEST(IniDocument, AByteOrderMarkIsSkippedAndKept) {
    // The byte order mark is skipped when reading and kept when writing. Set then finds [Editor]
    // instead of adding a second section.
    const std::string text = "\xEF\xBB\xBF[Editor]\r\nTabWidth=4\r\n";
    TIniDocument doc = TIniDocument::Parse(text);
    EXPECT_EQ(doc.Get("Editor", "TabWidth"), "4");
    EXPECT_EQ(doc.Serialize(), text);
    doc.Set("Editor", "TabWidth", "5");
    EXPECT_EQ(doc.Serialize(), "\xEF\xBB\xBF[Editor]\r\nTabWidth=5\r\n"); // no second section
}

TEST_F(TempFolder, AFolderThatTakesNoNewFileGetsTheFileRewrittenInPlace) {
    const fs::path path = Folder / "Vantrix.ini";
    WriteAll(path, HandEdited);
    // The hard link shows whether the file was rewritten in place: a renamed new file would leave
    // other-name.ini with the old bytes.
    fs::create_hard_link(path, Folder / "other-name.ini");
    const TIniFile file(path.string());
    // As a read-only lab folder answers (also for root, who could write any folder).
    const TCreateTemporary previous = SetCreateTemporary([](const char*) -> std::FILE* {
        errno = EACCES;
        return nullptr;
    });
    std::string error;
    EXPECT_TRUE(file.Update([](TIniDocument& doc) { doc.Set("Plugins", "Path", "/x"); }, error))
        << error;
    const std::string expected =
        std::string(HandEdited).replace(std::string(HandEdited).find("/opt/x=y"), 8, "/x");
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(ReadAll(Folder / "other-name.ini"), expected); // the same file, not a new one

    // A write that fails half way puts the old bytes back.
    const TWriteBytes writer = SetWriteBytes([](std::FILE* f, const char* data, std::size_t size) {
        std::fwrite(data, 1, size / 2, f);
        errno = ENOSPC;
        return size / 2;
    });
    EXPECT_FALSE(file.Update([](TIniDocument& doc) { doc.Set("Editor", "TabWidth", "3"); }, error));
    EXPECT_EQ(error, std::strerror(ENOSPC));
    EXPECT_EQ(ReadAll(path), expected);
    SetWriteBytes(writer);

    // Without a file there is nothing to rewrite: the folder's refusal is the answer.
    const TIniFile missing((Folder / "missing.ini").string());
    // The missing file gives nothing to rewrite, so Update fails with the folder's EACCES.
    EXPECT_FALSE(missing.Update([](TIniDocument& doc) { doc.Set("A", "b", "c"); }, error));
    EXPECT_EQ(error, std::strerror(EACCES));
    SetCreateTemporary(previous);
}

// Missing and writable files are not read-only. A file without owner write is read-only, also when
// reached through a symlink.
TEST_F(TempFolder, AReadOnlyFileIsSeenAsSuch) {
    const fs::path path = Folder / "Vantrix.ini";
    EXPECT_FALSE(TIniFile(path.string()).IsReadOnly()); // missing
    WriteAll(path, "[Common]\n");
    EXPECT_FALSE(TIniFile(path.string()).IsReadOnly());
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
    fs::create_symlink(path, Folder / "link.ini");
    EXPECT_TRUE(TIniFile(path.string()).IsReadOnly());
    EXPECT_TRUE(TIniFile((Folder / "link.ini").string()).IsReadOnly());
}
