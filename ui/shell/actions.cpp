/*
 * Each Add creates a QAction owned by the owner widget and stores its Execute and Update callbacks
 * under its name. The action's triggered signal is routed back through Execute by name, so the
 * Update rule runs first and a later SetExecute takes effect. Placements in the menu bar collect
 * in MenuItems_ in registration order. BuildMenus then runs once: it checks that every placement
 * names a known menu, orders each menu's items by their After links, creates or adopts the menus,
 * and hooks each top menu's aboutToShow to UpdateMenu. A duplicate or unknown name ends the
 * program through qFatal.
 */
#include "shell/actions.h"

#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>

namespace vantrix::shell {

namespace {
// qFatal does not return; [[noreturn]] lets the lookups below use their iterator right after the
// check.
[[noreturn]] void UnknownName(const char* what, const QString& name) {
    qFatal("Action registry: %s \"%s\"", what, qPrintable(name));
}
} // namespace

TActionRegistry::TActionRegistry(QWidget* owner) : QObject(owner), Owner_(owner) {}

QAction* TActionRegistry::Add(const QString& name, const QString& caption,
                              const QKeySequence& shortcut, const QString& hint, TExecute execute,
                              TUpdate update) {
    if (Entries_.contains(name)) UnknownName("the name is registered twice:", name);
    auto* action = new QAction(caption, Owner_);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // WindowShortcut makes the shortcut work anywhere in the owner's window. Adding the action to
    // the owner (below) keeps the shortcut working even when the action is in no menu or tool bar.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setStatusTip(hint);
    // Tool buttons show the hint, not the bare command name.
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    Owner_->addAction(action);
    Entries_.insert(name, TEntry{action, std::move(execute), std::move(update)});
    // This reverse map lets UpdateMenu go from a menu's QAction back to its entry.
    NameOf_.insert(action, name);
    // The lambda captures the name, not the callback, so the handler is looked up on each trigger
    // and a replacement set by SetExecute is used.
    connect(action, &QAction::triggered, this, [this, name] { Execute(name); });
    return action;
}

QAction* TActionRegistry::Add(const TMenuPlace& place, const QString& name, const QString& caption,
                              const QKeySequence& shortcut, const QString& hint, TExecute execute,
                              TUpdate update) {
    // A placement made after BuildMenus would never reach a menu, so it is fatal.
    if (MenusBuilt_) UnknownName("placed after the menus were built:", name);
    QAction* action = Add(name, caption, shortcut, hint, std::move(execute), std::move(update));
    MenuItems_.push_back(TMenuItem{name, place, action, {}, nullptr});
    return action;
}

void TActionRegistry::AddMenu(const QString& name, const QString& caption, const TMenuPlace& place,
                              QMenu* own) {
    if (MenusBuilt_) UnknownName("menu added after the menus were built:", name);
    // Menu names are checked against every placed item, actions included. Action names are already
    // unique through Add.
    for (const TMenuItem& item : MenuItems_)
        if (item.Name == name) UnknownName("the menu is registered twice:", name);
    MenuItems_.push_back(TMenuItem{name, place, nullptr, caption, own});
}

TActionRegistry::TEntry& TActionRegistry::Entry(const QString& name) {
    const auto it = Entries_.find(name);
    if (it == Entries_.end()) UnknownName("no action", name);
    return *it;
}

QAction* TActionRegistry::Action(const QString& name) const {
    const auto it = Entries_.constFind(name);
    if (it == Entries_.constEnd()) UnknownName("no action", name);
    return it->Action;
}

void TActionRegistry::SetExecute(const QString& name, TExecute execute) {
    Entry(name).Execute = std::move(execute);
}

void TActionRegistry::SetUpdate(const QString& name, TUpdate update) {
    Entry(name).Update = std::move(update);
}

// Both shortcuts and menu clicks come through here by way of triggered.
void TActionRegistry::Execute(const QString& name) {
    TEntry& entry = Entry(name);
    // Rules may have changed since the last idle update; a disabled command does nothing.
    Update(entry);
    if (entry.Action->isEnabled() && entry.Execute) {
        // The copy keeps the running callable alive if the handler calls SetExecute on its own
        // name, which would otherwise destroy the stored function while it runs.
        const TExecute execute = entry.Execute; // the handler may replace itself
        execute();
    }
}

void TActionRegistry::Update(TEntry& entry) {
    // With no rule, the action's state stays as it was last set.
    if (!entry.Update) return;
    const TActionUpdate state = entry.Update();
    entry.Action->setEnabled(state.Enabled);
    // Checked -1 leaves the check alone. Once a rule returns 0 or 1, the action stays checkable
    // from then on.
    if (state.Checked >= 0) {
        entry.Action->setCheckable(true);
        entry.Action->setChecked(state.Checked == 1);
    }
}

void TActionRegistry::UpdateMenu(QMenu* menu) {
    // Submenus are updated first, recursively. Actions with no registry name, such as items of an
    // owner's own menu, are skipped.
    for (QAction* action : menu->actions()) {
        if (action->menu()) UpdateMenu(action->menu());
        const auto name = NameOf_.constFind(action);
        if (name != NameOf_.constEnd()) Update(Entries_[*name]);
    }
}

void TActionRegistry::UpdateAll() {
    for (auto& entry : Entries_)
        Update(entry);
}

// ---- the menus

std::vector<const TActionRegistry::TMenuItem*>
TActionRegistry::MenuOrder(const QString& menu) const {
    // Works in rounds. Each round inserts an item right after its After item if that item is
    // already placed, or at the front if After is empty. Because a later item goes to the same
    // spot, it ends up before an earlier one: A and then B, both with an empty After, give [B, A].
    // An item whose After item is not placed yet waits for the next round.
    std::vector<const TMenuItem*> pending;
    for (const TMenuItem& item : MenuItems_)
        if (item.Place.Menu == menu) pending.push_back(&item);
    // An item whose predecessor is registered after it waits for a later round.
    std::vector<const TMenuItem*> order;
    while (!pending.empty()) {
        std::vector<const TMenuItem*> waiting;
        for (const TMenuItem* item : pending) {
            auto at = order.begin();
            if (!item->Place.After.isEmpty()) {
                at = std::find_if(order.begin(), order.end(), [&](const TMenuItem* placed) {
                    return placed->Name == item->Place.After;
                });
                if (at == order.end()) {
                    waiting.push_back(item);
                    continue;
                }
                ++at;
            }
            order.insert(at, item);
        }
        // A round that places nothing means the waiting items name an After that is not in this
        // menu, or that they wait on each other; either way it is fatal.
        if (waiting.size() == pending.size())
            UnknownName(qPrintable(QStringLiteral("no item in menu \"%1\" before \"%2\":")
                                       .arg(menu, waiting.front()->Name)),
                        waiting.front()->Place.After);
        pending = std::move(waiting);
    }
    return order;
}

void TActionRegistry::FillMenu(const QString& name, QMenu* menu) {
    bool first = true;
    for (const TMenuItem* item : MenuOrder(name)) {
        // No separator is added before the first item of a menu, even when the item asks for one.
        if (item->Place.Separated && !first) menu->addSeparator();
        first = false;
        if (item->Action) {
            menu->addAction(item->Action);
            continue;
        }
        QMenu* sub = item->Own;
        if (sub)
            menu->addMenu(sub);
        else
            sub = menu->addMenu(item->Caption);
        // Submenus are recorded so Menu() finds them. They get no aboutToShow hook of their own;
        // the top menu's UpdateMenu reaches them by recursion.
        Menus_.insert(item->Name, sub);
        FillMenu(item->Name, sub);
    }
}

void TActionRegistry::BuildMenus(QMenuBar* bar) {
    if (MenusBuilt_) UnknownName("the menus are built twice:", bar->objectName());
    MenusBuilt_ = true;
    // Each placement must name either the bar (an empty Menu) or an item registered as a submenu
    // (no Action); an action's name does not count as a menu.
    for (const TMenuItem& item : MenuItems_) {
        const bool known =
            item.Place.Menu.isEmpty() ||
            std::any_of(MenuItems_.begin(), MenuItems_.end(), [&](const TMenuItem& menu) {
                return !menu.Action && menu.Name == item.Place.Menu;
            });
        if (!known)
            UnknownName(qPrintable(QStringLiteral("no menu for \"%1\":").arg(item.Name)),
                        item.Place.Menu);
    }
    for (const TMenuItem* top : MenuOrder(QString())) {
        if (top->Action) UnknownName("an action placed in the bar itself:", top->Name);
        QMenu* menu = top->Own;
        if (menu)
            bar->addMenu(menu);
        else
            menu = bar->addMenu(top->Caption);
        Menus_.insert(top->Name, menu);
        // Each time a top menu opens, the Update rules run for the whole tree below it before
        // anything is shown.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
        FillMenu(top->Name, menu);
    }
}

QMenu* TActionRegistry::Menu(const QString& name) const {
    const auto it = Menus_.constFind(name);
    // Menus_ is empty before BuildMenus, so any lookup before then is fatal.
    if (it == Menus_.constEnd()) UnknownName("no menu", name);
    return *it;
}

} // namespace vantrix::shell
