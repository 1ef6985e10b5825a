#pragma once
// The ten most recently used files and the ReOpen items that show them. Slots and
// items are kept apart on purpose: a slot emptied because its file vanished stays in
// place until the next promotion compacts the slots, while its item is gone at once.

#include <QString>
#include <QStringList>

#include <array>

namespace vantrix::shell {

class TFileHistory {
public:
    static constexpr int Size = 10;

    // Records a path: adds an item when there is room and the path is new, then promotes it.
    void AddToFileHistory(const QString& path);
    // Compacts the slots and moves the path to slot 0.
    void PromoteInFileHistory(const QString& path);
    // A history entry whose file is gone: empties its slots and drops its item.
    void RemoveMissing(const QString& path);
    // At start-up: one item for a slot read from the settings.
    void AddLoadedSlot(int slot, const QString& path);

    const std::array<QString, Size>& Slots() const { return Slots_; }
    // Captions of the ReOpen items, in menu order.
    const QStringList& Items() const { return Items_; }
    bool Contains(const QString& path) const;

private:
    std::array<QString, Size> Slots_;
    QStringList Items_;
};

} // namespace vantrix::shell
