#include "shell/actions.h"

#include <QMenu>
#include <QWidget>

namespace vantrix::shell {

TActionRegistry::TActionRegistry(QWidget* owner) : QObject(owner), Owner_(owner) {}

QAction* TActionRegistry::Add(const QString& name, const QString& caption,
                              const QKeySequence& shortcut, const QString& hint, TExecute execute,
                              TUpdate update) {
    Q_ASSERT(!Entries_.contains(name));
    auto* action = new QAction(caption, Owner_);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setStatusTip(hint);
    // Tool buttons show the hint, not the bare command name.
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    Owner_->addAction(action);
    Entries_.insert(name, TEntry{action, std::move(execute), std::move(update)});
    NameOf_.insert(action, name);
    connect(action, &QAction::triggered, this, [this, name] { Execute(name); });
    return action;
}

QAction* TActionRegistry::Action(const QString& name) const {
    const auto it = Entries_.constFind(name);
    Q_ASSERT_X(it != Entries_.constEnd(), "TActionRegistry", qPrintable(name));
    return it != Entries_.constEnd() ? it->Action : nullptr;
}

void TActionRegistry::SetExecute(const QString& name, TExecute execute) {
    auto it = Entries_.find(name);
    if (it != Entries_.end()) it->Execute = std::move(execute);
}

void TActionRegistry::SetUpdate(const QString& name, TUpdate update) {
    auto it = Entries_.find(name);
    if (it != Entries_.end()) it->Update = std::move(update);
}

void TActionRegistry::Execute(const QString& name) {
    auto it = Entries_.find(name);
    if (it == Entries_.end()) return;
    // Rules may have changed since the last idle update; a disabled command does nothing.
    Update(*it);
    if (it->Action->isEnabled() && it->Execute) {
        const TExecute execute = it->Execute; // the handler may replace itself
        execute();
    }
}

void TActionRegistry::Update(TEntry& entry) {
    if (!entry.Update) return;
    const TActionUpdate state = entry.Update();
    entry.Action->setEnabled(state.Enabled);
    if (state.Checked >= 0) {
        entry.Action->setCheckable(true);
        entry.Action->setChecked(state.Checked == 1);
    }
}

void TActionRegistry::UpdateMenu(QMenu* menu) {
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

} // namespace vantrix::shell
