/*
 * Replaces a file's contents by writing them to a new temporary file in the same folder and
 * renaming that file over the target. The temporary is removed when writing or renaming fails.
 */
#include "core/export/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace vantrix {

namespace fs = std::filesystem;

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    const fs::path target(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        error = "is a folder";
        return false;
    }
    fs::path temp;
    std::ofstream out;
    std::random_device random;
    // Up to 16 random suffixes are tried, and a name that already exists is skipped rather than
    // truncated. errno is cleared before each open so the message below reflects only the last
    // attempt.
    for (int attempt = 0; attempt < 16 && !out.is_open(); ++attempt) {
        temp = target;
        temp += ".tmp" + std::to_string(random() % 1000000);
        if (fs::exists(temp, ec)) continue;
        errno = 0;
        out.open(temp, std::ios::binary | std::ios::trunc);
    }
    if (!out.is_open()) {
        error = errno ? std::strerror(errno) : "cannot create a file in its folder";
        return false;
    }
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // close flushes the stream, so checking fail after it also catches write errors that surface
    // only at the flush.
    out.close();
    if (out.fail()) {
        error = "the file could not be written completely";
        fs::remove(temp, ec);
        return false;
    }
    const fs::file_status old = fs::status(target, ec);
    // Permissions are copied only when the target already exists; a new file keeps those the
    // temporary was created with.
    if (!ec && fs::exists(old)) fs::permissions(temp, old.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        error = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace vantrix
