#pragma once
// The sectioned settings file: lines "[Section]" followed by lines "key=value". Section
// and key names match ignoring case; a key keeps its blanks as written ("Reserved
// wordForeground"). Lines the program does not know (comments, unknown keys and sections,
// blank lines) stay where they are through every change. Nothing is cached between two
// accesses: each read takes the file as it is on disk, each write reads it again, changes
// it and replaces it whole, so the old file stays intact unless the new one was written
// completely. A byte-order mark before the first line is kept and never read as text.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix::settings {

// Longest value text a read returns; longer values are cut there.
inline constexpr std::size_t MaxValueLength = 2047;

class TIniDocument {
public:
    // Any bytes: lines end at LF (a CR before it is dropped); nothing is rejected. A UTF-8
    // byte-order mark at the start is skipped, and written back by Serialize.
    static TIniDocument Parse(std::string_view bytes);
    // The text with each line's own line end; new lines end as the first line does.
    std::string Serialize() const;

    // The value of the first such key in the first section of that name.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // Replaces the value of that key, or adds the key at the end of the section, or adds the
    // section at the end. A value cannot span lines: one holding a line break is written empty.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every section of that name with all its lines. True when one was there.
    bool EraseSection(std::string_view section);
    bool HasSection(std::string_view section) const;

private:
    enum class TLineKind { lkOther, lkSection, lkKey };
    struct TLine {
        std::string Text;
        TLineKind Kind = TLineKind::lkOther;
        std::string Name;  // the section's or the key's name, trimmed
        bool CrLf = false; // the line ends in CR LF, else in LF
    };
    TLine Classify(std::string text) const;
    // The first line of the first section of that name; -1 when there is none.
    long FindSection(std::string_view section) const;
    // One past the section's last line.
    std::size_t SectionEnd(std::size_t header) const;

    std::vector<TLine> Lines_;
    bool CrLf_ = false; // how new lines end: as the file's first line does
    bool FinalEol_ = true;
    bool Bom_ = false;
};

// The settings file by its path.
class TIniFile {
public:
    explicit TIniFile(std::string path) : Path_(std::move(path)) {}
    const std::string& Path() const { return Path_; }

    // The file as it is now; a missing or unreadable file (or a folder in its place) reads
    // as an empty document.
    TIniDocument Read() const;
    // Reads the file, applies the change and writes the result through a temporary file
    // beside it that replaces the old one; in a folder that takes no new file, an existing
    // file is rewritten in place. Other copies of the program wait while one updates the
    // file (a lock on its folder), so a change is made to the file as it is at that moment.
    // False with the system's reason in `error` when the file could not be written; the
    // file on disk is then unchanged.
    bool Update(const std::function<void(TIniDocument&)>& change, std::string& error) const;
    // The file exists and is marked read-only: it is not to be written.
    bool IsReadOnly() const;

private:
    std::string Path_;
};

// Test seam: how the bytes reach the temporary file (the default is fwrite). Returns the
// previous writer.
using TWriteBytes = std::function<std::size_t(std::FILE*, const char*, std::size_t)>;
TWriteBytes SetWriteBytes(TWriteBytes writer);

// Test seam: how the temporary file beside the settings file is created (the default is
// fopen with "wbx"; nullptr with errno set when it cannot be). Returns the previous one.
using TCreateTemporary = std::function<std::FILE*(const char* path)>;
TCreateTemporary SetCreateTemporary(TCreateTemporary create);

} // namespace vantrix::settings
