#pragma once
// Writing a whole file so that a failed write never leaves a damaged one: every output file
// (list, object, HEX, symbol, source listing, exports) and every saved page goes through here.

#include <cstddef>
#include <functional>
#include <string>

namespace vantrix::text {

enum class TLinkRule {
    lrReplace,  // the new file takes the name; other hard links keep the old text
    lrKeepLinks // a file with more than one link is rewritten in place, so every name sees it
};

// Writes one chunk to the open descriptor; false when not all of it was written (errno tells
// why when it is set). Test seam: the default is write(2) in a loop.
using TChunkWrite = std::function<bool(int fd, const char* data, std::size_t size)>;

struct TWriteOptions {
    TLinkRule Links = TLinkRule::lrReplace;
    TChunkWrite Chunk; // empty: write(2)
};

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and renames it over
// `path` (through a symbolic link, its target); an existing file keeps its permissions. With
// lrKeepLinks a file of several links is overwritten in place instead, and put back as it was
// when that fails. A folder, a device or a FIFO at `path` is refused. False with the system's
// reason in `error`; `path` is then as it was.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         const TWriteOptions& options = {});

// "Cannot create file \"PATH\". REASON": how a file that could not be written is reported.
std::string CannotCreateFileText(const std::string& path, const std::string& reason);

} // namespace vantrix::text
