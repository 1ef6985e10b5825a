#pragma once
// Every command of the main window is one action, registered here once under the
// system's action name (FileSaveCmd, DebugTraceIntoCmd, ...). Menus, the tool bar and
// the shortcuts share the action. An action's Update rule decides its enabled (and
// checked) state; rules run when a menu opens, before a shortcut is handled and when
// the program is idle. Commands whose work arrives later are registered with an empty
// Execute, which the later work replaces with SetExecute.

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QMenu;

namespace vantrix::shell {

struct TActionUpdate {
    bool Enabled = true;
    int Checked = -1; // -1 leaves the check alone, 0 or 1 sets it
};

class TActionRegistry : public QObject {
    Q_OBJECT
public:
    using TExecute = std::function<void()>;
    using TUpdate = std::function<TActionUpdate()>;

    explicit TActionRegistry(QWidget* owner);

    QAction* Add(const QString& name, const QString& caption, const QKeySequence& shortcut,
                 const QString& hint, TExecute execute = {}, TUpdate update = {});
    QAction* Action(const QString& name) const;
    QAction* operator[](const QString& name) const { return Action(name); }
    bool Contains(const QString& name) const { return Entries_.contains(name); }

    void SetExecute(const QString& name, TExecute execute);
    void SetUpdate(const QString& name, TUpdate update);
    void Execute(const QString& name);

    // Runs the Update rules of the actions in a menu (at any depth), or of every action.
    void UpdateMenu(QMenu* menu);
    void UpdateAll();

private:
    struct TEntry {
        QAction* Action = nullptr;
        TExecute Execute;
        TUpdate Update;
    };
    void Update(TEntry& entry);
    QWidget* Owner_;
    QHash<QString, TEntry> Entries_;
    QHash<QAction*, QString> NameOf_;
};

} // namespace vantrix::shell
