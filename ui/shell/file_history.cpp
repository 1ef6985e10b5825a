#include "shell/file_history.h"

#include <algorithm>

namespace vantrix::shell {

namespace {
// One file, one entry: names are compared as the file system compares them. Windows and
// macOS ignore case; elsewhere two names that differ in case are two files.
bool SamePath(const QString& a, const QString& b) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}
} // namespace

bool TFileHistory::Contains(const QString& path) const {
    return std::any_of(Slots_.begin(), Slots_.end(),
                       [&](const QString& slot) { return SamePath(slot, path); });
}

void TFileHistory::AddToFileHistory(const QString& path) {
    if (Items_.size() < Size && !Contains(path)) {
        Items_.append(QString());
        Slots_[Size - 1] = path;
    }
    PromoteInFileHistory(path);
}

void TFileHistory::PromoteInFileHistory(const QString& path) {
    std::stable_partition(Slots_.begin(), Slots_.end(),
                          [](const QString& slot) { return !slot.isEmpty(); });
    int match = -1;
    for (int k = Size - 1; k >= 0; --k)
        if (SamePath(Slots_[k], path)) {
            match = k;
            break;
        }
    const int last = match >= 0 ? match : Size - 1; // the slot that is overwritten
    for (int i = last; i > 0; --i)
        Slots_[i] = Slots_[i - 1];
    Slots_[0] = path;
    for (int i = 0; i < Items_.size(); ++i)
        Items_[i] = Slots_[i];
}

void TFileHistory::RemoveMissing(const QString& path) {
    for (QString& slot : Slots_)
        if (SamePath(slot, path)) slot.clear();
    const auto item = Items_.indexOf(path);
    if (item >= 0) Items_.removeAt(item);
}

void TFileHistory::AddLoadedSlot(int slot, const QString& path) {
    if (slot < 0 || slot >= Size) return;
    Slots_[slot] = path;
    if (!path.isEmpty() && Items_.size() < Size) Items_.append(path);
}

} // namespace vantrix::shell
