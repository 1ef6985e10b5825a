#include "core/text/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vantrix::text {

namespace {

std::string SystemReason(int error) {
    return error ? std::strerror(error) : "not all data written";
}

bool WriteChunks(int fd, const std::string& bytes, const TChunkWrite& chunk) {
    constexpr std::size_t Chunk = 64 * 1024;
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t size = std::min(Chunk, bytes.size() - done);
        errno = 0;
        if (chunk) {
            if (!chunk(fd, bytes.data() + done, size)) return false;
            done += size;
            continue;
        }
        const ssize_t written = ::write(fd, bytes.data() + done, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += std::size_t(written);
    }
    return true;
}

struct TDescriptor {
    int Fd = -1;
    ~TDescriptor() {
        if (Fd >= 0) ::close(Fd);
    }
    // Closes now, so that a failed close (a quota on a network file system) is seen.
    bool Close() {
        const int fd = Fd;
        Fd = -1;
        return ::close(fd) == 0;
    }
};

// The file's whole text, to put it back when overwriting it in place fails.
bool ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(buffer, std::size_t(got));
    }
}

bool Rewrite(int fd, const std::string& bytes, const TChunkWrite& chunk) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteChunks(fd, bytes, chunk) &&
           ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Every name of a hard-linked file sees the new text. The old text is read first and written
// back should the new one not fit.
bool WriteInPlace(const std::string& path, const std::string& bytes, std::string& error,
                  const TChunkWrite& chunk) {
    TDescriptor file;
    file.Fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    std::string old;
    if (file.Fd < 0 || !ReadAll(file.Fd, old)) {
        error = SystemReason(errno);
        return false;
    }
    if (Rewrite(file.Fd, bytes, chunk)) {
        if (file.Close()) return true;
        error = SystemReason(errno);
        return false;
    }
    error = SystemReason(errno);
    Rewrite(file.Fd, old, {});
    return false;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         const TWriteOptions& options) {
    std::string target = path;
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            error = "is a folder";
            return false;
        }
        // Renaming over a device or a FIFO would replace it; writing to it could block.
        if (!S_ISREG(old.st_mode)) {
            error = "not a regular file";
            return false;
        }
        // Through a symbolic link the file it names is replaced, and the link stays.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved)) target = resolved;
        if (options.Links == TLinkRule::lrKeepLinks && old.st_nlink > 1)
            return WriteInPlace(target, bytes, error, options.Chunk);
    }

    const std::size_t cut = target.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? target : target.substr(cut + 1);
    static unsigned counter = 0;
    std::string temp;
    TDescriptor file;
    for (int attempt = 0; attempt < 100 && file.Fd < 0; ++attempt) {
        temp = folder + "." + name + "." + std::to_string(::getpid()) + "-" +
               std::to_string(++counter) + ".tmp";
        file.Fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.Fd < 0 && errno != EEXIST) break;
    }
    if (file.Fd < 0) {
        error = SystemReason(errno);
        return false;
    }
    if (exists) {
        ::fchmod(file.Fd, old.st_mode & 07777);
        // Only root may give the file away; for everyone else it is already theirs.
        if (::fchown(file.Fd, old.st_uid, old.st_gid) != 0) errno = 0;
    }
    const bool written = WriteChunks(file.Fd, bytes, options.Chunk) && ::fsync(file.Fd) == 0;
    const int writeError = errno;
    if (!file.Close() || !written) {
        error = SystemReason(written ? errno : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = SystemReason(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string CannotCreateFileText(const std::string& path, const std::string& reason) {
    return "Cannot create file \"" + path + "\". " + reason;
}

} // namespace vantrix::text
