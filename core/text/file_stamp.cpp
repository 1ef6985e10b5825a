/*
 * Reads a file's device, inode, size and modification time through stat or fstat into one stamp. A
 * failed call gives the default stamp, whose Exists is false. ChangedOnDisk compares every field,
 * so another inode renamed into place counts as changed even with equal size and time.
 */
#include "core/text/file_stamp.h"

#include <sys/stat.h>

namespace vantrix::text {

namespace {
TFileStamp FromStat(const struct stat& info) {
    TFileStamp stamp;
    stamp.Exists = true;
    stamp.Device = uint64_t(info.st_dev);
    stamp.Inode = uint64_t(info.st_ino);
    stamp.Size = uint64_t(info.st_size);
    stamp.ModifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}
} // namespace

TFileStamp StampOfFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? FromStat(info) : TFileStamp{};
}

TFileStamp StampOfDescriptor(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? FromStat(info) : TFileStamp{};
}

bool ChangedOnDisk(const TFileStamp& read, const TFileStamp& now) {
    return read.Exists && now.Exists && read != now;
}

} // namespace vantrix::text
