#pragma once
// Every command of the main window is one action, registered here once under the
// system's action name (FileSaveCmd, DebugTraceIntoCmd, ...). Menus, the tool bar and
// the shortcuts share the action. An action's Update rule decides its enabled (and
// checked) state; rules run when a menu opens, before a shortcut is handled and when
// the program is idle. Commands whose work arrives later are registered with an empty
// Execute, which the later work replaces with SetExecute.
// An action in the menu bar names its place when it is registered: its menu and the item it
// follows. The menus are built once, after every part has registered (BuildMenus). A name
// the registry does not know is a programming error in every build: it stops the program.

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QMenuBar;

namespace vantrix::shell {

struct TActionUpdate {
    bool Enabled = true;
    int Checked = -1; // -1 leaves the check alone, 0 or 1 sets it
};

// Where an item of the menu bar goes: into Menu (empty: the bar itself), right after the item
// named After (an action or a submenu; empty: first), with a separator line before it when
// Separated. An item registered later for the same place comes before the earlier one: a part
// that plugs in later puts its items right after the one it names.
struct TMenuPlace {
    QString Menu;
    QString After;
    bool Separated = false;
};

class TActionRegistry : public QObject {
    Q_OBJECT
public:
    using TExecute = std::function<void()>;
    using TUpdate = std::function<TActionUpdate()>;

    explicit TActionRegistry(QWidget* owner);

    QAction* Add(const QString& name, const QString& caption, const QKeySequence& shortcut,
                 const QString& hint, TExecute execute = {}, TUpdate update = {});
    // An action with its place in the menu bar.
    QAction* Add(const TMenuPlace& place, const QString& name, const QString& caption,
                 const QKeySequence& shortcut, const QString& hint, TExecute execute = {},
                 TUpdate update = {});
    // A menu of the bar (place.Menu empty) or a submenu; `own` is a menu its owner fills
    // itself, else BuildMenus makes one with the caption.
    void AddMenu(const QString& name, const QString& caption, const TMenuPlace& place,
                 QMenu* own = nullptr);
    // Fills the bar once every part has registered; each menu runs its actions' Update rules
    // when it opens.
    void BuildMenus(QMenuBar* bar);
    // A menu by name, after BuildMenus.
    QMenu* Menu(const QString& name) const;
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
    struct TMenuItem {
        QString Name;
        TMenuPlace Place;
        QAction* Action = nullptr; // an action, or else a submenu:
        QString Caption;           // its caption
        QMenu* Own = nullptr;      // the owner's menu, if any
    };
    TEntry& Entry(const QString& name);
    void Update(TEntry& entry);
    void FillMenu(const QString& name, QMenu* menu);
    // The items of a menu in their built order.
    std::vector<const TMenuItem*> MenuOrder(const QString& menu) const;
    QWidget* Owner_;
    QHash<QString, TEntry> Entries_;
    QHash<QAction*, QString> NameOf_;
    std::vector<TMenuItem> MenuItems_; // in the order of registration
    QHash<QString, QMenu*> Menus_;
    bool MenusBuilt_ = false;
};

} // namespace vantrix::shell
