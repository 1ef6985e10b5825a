/*
 * Reads and edits settings files as INI text and writes every untouched line back byte for byte.
 * Parse splits the bytes into section, key and other lines, remembering a UTF-8 byte-order mark,
 * each line's CR LF ending and whether the last line ended, and Serialize rebuilds the bytes the
 * same way. Get, Set and EraseSection match names without regard to ASCII case. Read parses the
 * file under a shared folder lock. Update reads, changes and writes under an exclusive one,
 * through a temporary file and a rename or, failing that, in place.
 */
#include "core/settings/ini_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace vantrix::settings {

namespace fs = std::filesystem;

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only spaces and tabs count as blanks, so names and values keep any other whitespace.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only. Bytes of UTF-8 sequences pass through unchanged, so non-ASCII names
// match only when spelled in the same case.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool BreaksLine(std::string_view text) {
    // The view is built with an explicit length of 3 so that the NUL byte is one of the characters
    // searched for. A plain literal would end at the NUL.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Cut at MaxValueLength without splitting a UTF-8 sequence.
std::string_view CutValue(std::string_view value) {
    if (value.size() <= MaxValueLength) return value;
    std::size_t end = MaxValueLength;
    // A byte of the form 10xxxxxx is a UTF-8 continuation byte, so the cut moves back to the start
    // of that character and drops the whole character. For example, a two-byte character that
    // begins at MaxValueLength − 1 leaves MaxValueLength − 1 bytes.
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80)
        --end;
    return value.substr(0, end);
}

TWriteBytes& WriteBytes() {
    // The writer is a function-local static so SetWriteBytes can replace it. By default it is
    // fwrite, returning the number of bytes written.
    static TWriteBytes writer = [](std::FILE* file, const char* data, std::size_t size) {
        return std::fwrite(data, 1, size, file);
    };
    return writer;
}

TCreateTemporary& CreateTemporary() {
    // The "x" mode makes fopen fail with EEXIST when the file already exists. Update relies on
    // that to try another name instead of writing into an existing file.
    static TCreateTemporary create = [](const char* path) { return std::fopen(path, "wbx"); };
    return create;
}

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// Holds a lock on a folder while it lives: every copy of the program that updates a
// settings file in that folder takes it, so their read-change-write steps never overlap.
// A lock taken while this thread already holds one is not taken again (it would wait for
// itself).
class TFolderLock {
public:
    TFolderLock(const fs::path& folder, int operation) {
        // Held_ counts this thread's live locks. A nested lock leaves Fd_ at -1, so only the
        // outermost lock opens, locks and closes the folder, and nested locks run under the outer
        // lock's mode.
        if (Held_++ > 0) return;
        Fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // If the folder cannot be opened, the caller goes on without a lock.
        if (Fd_ < 0) return;
        // The wait is restarted when a signal interrupts it. Any other failure leaves the folder
        // unlocked.
        while (::flock(Fd_, operation) != 0 && errno == EINTR) {
        }
    }
    ~TFolderLock() {
        --Held_;
        if (Fd_ >= 0) ::close(Fd_); // closing lets go of the lock
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    static thread_local int Held_;
    int Fd_ = -1;
};

thread_local int TFolderLock::Held_ = 0;

fs::path FolderOf(const fs::path& file) {
    // A bare file name has an empty parent, so "settings.ini" locks ".".
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The file the path names, through a symbolic link.
fs::path ResolveLink(const std::string& path) {
    std::error_code ec;
    fs::path target = fs::path(path);
    // Only a path that is itself a link is resolved, fully, by canonical. If that fails, the path
    // is kept as given.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    return target;
}

// Rewrites an existing file in place; on a failure the old bytes are put back as far as
// they can be. 0, or the failure's errno.
int WriteInPlace(const fs::path& target, const std::string& bytes, const std::string& old) {
    // Opened without O_TRUNC, so the file keeps its blocks until the new bytes are in.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    // errno may be 0 here, so a fixed code keeps the result nonzero on every failure; the same
    // pattern follows below.
    if (fd < 0) return errno ? errno : EACCES;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int failure = errno ? errno : EIO;
        ::close(fd);
        return failure;
    }
    const std::size_t written = WriteBytes()(file, bytes.data(), bytes.size());
    // A short write that sets no errno is reported as ENOSPC.
    int failure = written == bytes.size() ? 0 : (errno ? errno : ENOSPC);
    if (std::fflush(file) != 0 && !failure) failure = errno ? errno : EIO;
    // Needed when the new text is shorter: 100 new bytes written over 120 old ones would otherwise
    // leave the last 20 old bytes in place.
    if (!failure && ::ftruncate(fd, off_t(bytes.size())) != 0) failure = errno ? errno : EIO;
    if (failure) {
        // The old bytes fit in the blocks the file already had.
        std::rewind(file);
        // Putting the old bytes back is best effort. Its own failures are ignored, and the first
        // failure is what gets returned.
        if (std::fwrite(old.data(), 1, old.size(), file) == old.size() && std::fflush(file) == 0)
            (void)::ftruncate(fd, off_t(old.size()));
    }
    // fclose also closes fd, which the stream took over from fdopen.
    if (std::fclose(file) != 0 && !failure) failure = errno ? errno : EIO;
    return failure;
}

// Concatenation without the operator+ chains that GCC 12 warns about falsely.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts)
        out.append(part);
    return out;
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

} // namespace

TWriteBytes SetWriteBytes(TWriteBytes writer) {
    // Returns the writer in use before, so the caller can put it back later.
    TWriteBytes previous = WriteBytes();
    WriteBytes() = std::move(writer);
    return previous;
}

TCreateTemporary SetCreateTemporary(TCreateTemporary create) {
    TCreateTemporary previous = CreateTemporary();
    CreateTemporary() = std::move(create);
    return previous;
}

// ---- the document

TIniDocument::TLine TIniDocument::Classify(std::string text) const {
    // A line starts with the document's usual ending. Parse then gives each line its own.
    TLine line;
    line.CrLf = CrLf_;
    const std::string_view trimmed = Trim(text);
    // A header needs a closing ']'; text after it is ignored, and "[ Name ]" gives "Name". A '['
    // line without ']' stays an other line.
    if (!trimmed.empty() && trimmed.front() == '[') {
        const auto close = trimmed.find(']');
        if (close != std::string_view::npos) {
            line.Kind = TLineKind::lkSection;
            line.Name = std::string(Trim(trimmed.substr(1, close - 1)));
        }
    } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#') {
        const auto equals = trimmed.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view name = Trim(trimmed.substr(0, equals));
            if (!name.empty()) {
                line.Kind = TLineKind::lkKey;
                line.Name = std::string(name);
            }
        }
    }
    // The text is kept whole, so an untouched line is written back exactly as it was read.
    line.Text = std::move(text);
    return line;
}

TIniDocument TIniDocument::Parse(std::string_view bytes) {
    TIniDocument doc;
    // The mark is removed before parsing and written back by Serialize.
    if (bytes.starts_with(Bom)) {
        doc.Bom_ = true;
        bytes.remove_prefix(Bom.size());
    }
    // The first line decides the ending given to lines that Set adds: "a=1\r\nb=2\n" makes new
    // lines end in CR LF.
    const auto firstLf = bytes.find('\n');
    if (firstLf != std::string_view::npos && firstLf > 0 && bytes[firstLf - 1] == '\r')
        doc.CrLf_ = true;
    // An empty file counts as ended, so lines added to it each get an ending.
    doc.FinalEol_ = bytes.empty() || bytes.back() == '\n';
    std::size_t start = 0;
    // A final '\n' gives no empty last line, because the loop stops once start reaches the size.
    // So "a\nb\n" and "a\nb" both parse as two lines, with FinalEol_ true and false.
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view text = bytes.substr(start, end - start);
        // Only a CR right before a found LF counts as an ending. A CR at the end of an unended
        // last line stays in its text.
        const bool crLf = end < bytes.size() && !text.empty() && text.back() == '\r';
        if (crLf) text.remove_suffix(1);
        doc.Lines_.push_back(doc.Classify(std::string(text)));
        doc.Lines_.back().CrLf = crLf;
        start = end + 1;
    }
    return doc;
}

std::string TIniDocument::Serialize() const {
    std::string out(Bom_ ? Bom : std::string_view());
    for (std::size_t i = 0; i < Lines_.size(); ++i) {
        out += Lines_[i].Text;
        // Every line but the last gets its own ending, and the last gets one only if the file
        // ended with one. Parsing and then serializing therefore gives back the same bytes.
        if (i + 1 < Lines_.size() || FinalEol_) out += Lines_[i].CrLf ? "\r\n" : "\n";
    }
    return out;
}

// Returns the first header of that name. Later duplicates are reached only by EraseSection.
long TIniDocument::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < Lines_.size(); ++i)
        if (Lines_[i].Kind == TLineKind::lkSection && SameName(Lines_[i].Name, section))
            return long(i);
    return -1;
}

// A section runs up to the next header or to the end of the document.
std::size_t TIniDocument::SectionEnd(std::size_t header) const {
    std::size_t end = header + 1;
    while (end < Lines_.size() && Lines_[end].Kind != TLineKind::lkSection)
        ++end;
    return end;
}

bool TIniDocument::HasSection(std::string_view section) const {
    return FindSection(section) >= 0;
}

std::optional<std::string> TIniDocument::Get(std::string_view section, std::string_view key) const {
    const long header = FindSection(section);
    if (header < 0) return std::nullopt;
    const std::size_t end = SectionEnd(std::size_t(header));
    for (std::size_t i = std::size_t(header) + 1; i < end; ++i) {
        const TLine& line = Lines_[i];
        if (line.Kind != TLineKind::lkKey || !SameName(line.Name, key)) continue;
        const std::string_view text = line.Text;
        // The value is everything after the first '=', so "path=a=b" gives "a=b". It is then
        // trimmed of blanks and cut to MaxValueLength.
        return std::string(CutValue(Trim(text.substr(text.find('=') + 1))));
    }
    return std::nullopt;
}

void TIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    // Names that would break the line structure are refused without a sign. A ']' would end the
    // header early, and an '=' would split the key when it is read back.
    if (section.empty() || key.empty() || BreaksLine(section) || BreaksLine(key) ||
        section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos)
        return;
    // A value that holds a line break or NUL is stored as empty rather than split over lines.
    if (BreaksLine(value)) value = {};
    const long header = FindSection(section);
    // A last line without its line end gets one before anything follows it.
    if (!FinalEol_ && !Lines_.empty()) Lines_.back().CrLf = CrLf_;
    if (header < 0) {
        // A new section is set off by one blank line, unless the document is empty or already ends
        // with a blank line.
        if (!Lines_.empty() && !Trim(Lines_.back().Text).empty())
            Lines_.push_back(Classify(std::string()));
        Lines_.push_back(Classify(Join({"[", section, "]"})));
        Lines_.push_back(Classify(Join({key, "=", value})));
        FinalEol_ = true;
        return;
    }
    const std::size_t end = SectionEnd(std::size_t(header));
    for (std::size_t i = std::size_t(header) + 1; i < end; ++i) {
        TLine& line = Lines_[i];
        if (line.Kind != TLineKind::lkKey || !SameName(line.Name, key)) continue;
        // The key stays spelled as the file has it.
        line.Text.resize(line.Text.find('=') + 1);
        line.Text.append(value);
        return;
    }
    // After the section's last key: blank lines and comments before the next section stay
    // with that section.
    std::size_t at = std::size_t(header) + 1;
    // With no key in the section yet, the new line goes right after the header.
    for (std::size_t i = at; i < end; ++i)
        if (Lines_[i].Kind == TLineKind::lkKey) at = i + 1;
    Lines_.insert(Lines_.begin() + long(at), Classify(Join({key, "=", value})));
    // A line added at the very end is followed by an ending, as a new section is.
    if (at == Lines_.size() - 1) FinalEol_ = true;
}

bool TIniDocument::EraseSection(std::string_view section) {
    bool erased = false;
    // The search is repeated after each removal, so every section of that name goes, duplicates
    // included.
    for (long header = FindSection(section); header >= 0; header = FindSection(section)) {
        const std::size_t end = SectionEnd(std::size_t(header));
        Lines_.erase(Lines_.begin() + header, Lines_.begin() + long(end));
        erased = true;
    }
    return erased;
}

// ---- the file

TIniDocument TIniFile::Read() const {
    std::error_code ec;
    // A missing file, or a path that is not a regular file, reads as an empty document.
    if (!fs::is_regular_file(fs::path(Path_), ec)) return {};
    // A file rewritten in place is read whole or not at all.
    const TFolderLock lock(FolderOf(ResolveLink(Path_)), LOCK_SH);
    std::ifstream in(fs::path(Path_), std::ios::binary);
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return TIniDocument::Parse(bytes);
}

bool TIniFile::IsReadOnly() const {
    std::error_code ec;
    const fs::file_status status = fs::status(ResolveLink(Path_), ec);
    // Only the owner's write bit is checked. A missing file is not read-only.
    return fs::is_regular_file(status) &&
           (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool TIniFile::Update(const std::function<void(TIniDocument&)>& change, std::string& error) const {
    std::error_code ec;
    const fs::path target = ResolveLink(Path_);
    const fs::path folder = FolderOf(target);
    // The lock is held from the read to the rename, so two updates cannot both read the old text
    // and each drop the other's change.
    const TFolderLock lock(folder, LOCK_EX);
    const fs::file_status status = fs::status(target, ec);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        error = fs::is_directory(status) ? ErrnoText(EISDIR) : "not a regular file";
        return false;
    }
    // A file marked read-only stays as it is, as the program treats read-only sources.
    if (exists && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        error = ErrnoText(EACCES);
        return false;
    }

    TIniDocument doc;
    std::string old;
    if (exists) {
        std::ifstream in(target, std::ios::binary);
        if (!in) {
            error = ErrnoText(errno ? errno : EACCES);
            return false;
        }
        old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = ErrnoText(EIO);
            return false;
        }
        // A missing file starts as an empty document, which change fills.
        doc = TIniDocument::Parse(old);
    }
    change(doc);
    const std::string bytes = doc.Serialize();

    std::random_device random;
    fs::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(random()));
        temporary = folder / Join({".", target.filename().string(), suffix});
        // errno is cleared so that the check below sees only this attempt's failure.
        errno = 0;
        file = CreateTemporary()(temporary.c_str());
        // Only a name clash is retried, at most 8 times. Any other failure stops the loop.
        if (!file && errno != EEXIST) break;
    }
    if (!file) {
        const int failure = errno ? errno : EACCES;
        // A folder that takes no new file (a lab's program folder) with a file that may be
        // written: the file is rewritten where it is.
        if (exists && (failure == EACCES || failure == EPERM || failure == EROFS)) {
            const int inPlace = WriteInPlace(target, bytes, old);
            if (inPlace == 0) return true;
            error = ErrnoText(inPlace);
            return false;
        }
        error = ErrnoText(failure);
        return false;
    }
    const std::size_t written = WriteBytes()(file, bytes.data(), bytes.size());
    int failure = written == bytes.size() ? 0 : (errno ? errno : ENOSPC);
    if (std::fflush(file) != 0 && !failure) failure = errno ? errno : EIO;
    if (std::fclose(file) != 0 && !failure) failure = errno ? errno : EIO;
    // The replacement gets the old file's permissions, and a failure here is ignored. A new file
    // keeps the permissions fopen gave it.
    if (!failure && exists) fs::permissions(temporary, status.permissions(), ec);
    if (!failure) {
        // The rename targets the resolved path, so a symbolic link keeps pointing at the rewritten
        // file.
        fs::rename(temporary, target, ec);
        if (ec) failure = ec.value();
    }
    if (failure) {
        // On any failure the temporary file is deleted and the target keeps its old contents.
        fs::remove(temporary, ec);
        error = ErrnoText(failure);
        return false;
    }
    return true;
}

} // namespace vantrix::settings
