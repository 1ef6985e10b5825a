#pragma once
// What a file was when a page read it, to notice that another program changed it since.

#include <cstdint>
#include <string>

namespace vantrix::text {

struct TFileStamp {
    bool Exists = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    int64_t ModifiedNs = 0; // modification time in nanoseconds
    bool operator==(const TFileStamp&) const = default;
};

// The file a path names (through symbolic links); Exists is false when there is none.
TFileStamp StampOfFile(const std::string& path);
// The file an open descriptor reads.
TFileStamp StampOfDescriptor(int fd);

// The file is no longer the one read: written since (time or size) or replaced by another
// file (a program that saves by renaming). A file that is gone, or a page that was never read
// from a file, counts as unchanged: saving simply writes it.
bool ChangedOnDisk(const TFileStamp& read, const TFileStamp& now);

} // namespace vantrix::text
