/*
 * Builds and runs the main window. A stack holds the editing view (tabbed editor pages above a
 * four-row message list) and an optional debug screen, beside actions, menus, a tool bar and a
 * status bar that switches between one text and five panels. OpenEditorPage creates each page,
 * wires its signals back to the window and gives it its own lexer over the shared attribute table.
 * The window filters application events so action states refresh before shortcuts and every 250
 * ms. It routes status tips to the right place and queues a disk check on activation.
 */
#include "shell/main_window.h"

#include "common/services.h"
#include "shell/about.h"
#include "shell/highlighter.h"
#include "shell/icons.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Only warnings and above are logged by default, so the info message for opened pages stays silent
// unless the category is enabled.
Q_LOGGING_CATEGORY(lcShell, "vantrix.shell", QtWarningMsg)

namespace vantrix::shell {

const QString TfrmVantrix::IdleCaption = QStringLiteral("Vantrix Microprocessor Simulator");
const QString TfrmVantrix::ApplicationTitle = QStringLiteral("Vantrix \u00B5p Simulator");

namespace {
const QString ReadyText = QStringLiteral(" ready ...");
const QString ProcessingText = QStringLiteral("  Processing ...");
const QString HistoryHint = QStringLiteral("Previously opened file history");
const QString MessageWindowHint =
    QStringLiteral("Press enter or double-click to go to the erroneous line");

// Message window rows of one fixed height, so that four whole lines fill the window.
class TMessageRowDelegate : public QStyledItemDelegate {
public:
    TMessageRowDelegate(int rowHeight, QObject* parent)
        : QStyledItemDelegate(parent), RowHeight_(rowHeight) {}
    // Keeps the style's width but forces the height, so every row is RowHeight_ tall whatever its
    // content.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight_};
    }

private:
    int RowHeight_;
};

} // namespace

TfrmVantrix::TfrmVantrix(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TfrmVantrix"));
    setWindowTitle(IdleCaption);
    Actions_ = new TActionRegistry(this);

    Centre_ = new QStackedWidget(this);
    EditView_ = new QWidget(Centre_);
    auto* column = new QVBoxLayout(EditView_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PageControl_ = new QTabWidget(EditView_);
    PageControl_->setObjectName(QStringLiteral("PageControl"));
    PageControl_->setDocumentMode(true);
    PageControl_->setStatusTip(
        QStringLiteral("to change tabs from keyboard, use \"Ctrl+Tab\" or \"Ctrl+Shift+Tab\""));
    PageControl_->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    PageControl_->setTabsClosable(true);
    column->addWidget(PageControl_, 1);
    lstbxErrMsg = new QListWidget(EditView_);
    lstbxErrMsg->setObjectName(QStringLiteral("lstbxErrMsg"));
    lstbxErrMsg->setFont(StatusBarFont());
    // Rows are at least 13 pixels, or the font height if taller, and the list is sized to exactly
    // four rows plus its frame on both sides. Example: a 15-pixel font and a 1-pixel frame give 4
    // * 15 + 2 = 62.
    const int rowHeight = std::max(13, lstbxErrMsg->fontMetrics().height());
    lstbxErrMsg->setItemDelegate(new TMessageRowDelegate(rowHeight, lstbxErrMsg));
    lstbxErrMsg->setFixedHeight(4 * rowHeight + 2 * lstbxErrMsg->frameWidth());
    lstbxErrMsg->setStatusTip(MessageWindowHint);
    lstbxErrMsg->setUniformItemSizes(true);
    lstbxErrMsg->hide();
    // Lets eventFilter turn Return, Enter and Escape in the list into window commands.
    lstbxErrMsg->installEventFilter(this);
    column->addWidget(lstbxErrMsg);
    Centre_->addWidget(EditView_);
    setCentralWidget(Centre_);

    // The shared highlighter must exist before any page opens, because SetHighlighter dereferences
    // Highlighter_.
    CreateHighlighter();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    connect(PageControl_, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    // The pop-up of a tab acts on the tab clicked: it becomes the active page first.
    connect(PageControl_->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                const int index = PageControl_->tabBar()->tabAt(at);
                if (index >= 0) PageControl_->setCurrentIndex(index);
                EditorPopup_->popup(PageControl_->tabBar()->mapToGlobal(at));
            });
    connect(PageControl_, &QTabWidget::tabCloseRequested, this, [this](int index) {
        // The page closed is the one whose button was pressed, which is not necessarily the active
        // one, and only when Edit() returns true.
        if (Edit()) CloseEditor(EditorAt(index));
    });
    connect(lstbxErrMsg, &QListWidget::itemDoubleClicked, this, [this] { JumpToErrorLine(); });

    // Rules are re-evaluated before a shortcut is handled and whenever the program idles.
    qApp->installEventFilter(this);
    // Refreshes every action's state four times a second, so enabled and checked states follow the
    // window without each change having to report itself.
    auto* idle = new QTimer(this);
    idle->setInterval(250);
    connect(idle, &QTimer::timeout, this, [this] { Actions_->UpdateAll(); });
    idle->start();
    Actions_->UpdateAll();

    setAcceptDrops(true);
    FitToMenuBar();
    // Fixed-size window flags with no maximise button, matching the fixed size set just before.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ui::ApplyNormalCursor(this);
}

// The client area is fixed; the menu bar's current height is added on top of it.
void TfrmVantrix::FitToMenuBar() {
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
}

TfrmVantrix::~TfrmVantrix() {
    // Removes the application-wide filter installed in the constructor, so no more events are
    // routed to this window once it is destroyed.
    qApp->removeEventFilter(this);
}

// ---- pages ----------------------------------------------------------------------------------

TEditor* TfrmVantrix::ActiveEditor() const {
    // Null when no page is open or the current page is not an editor.
    return qobject_cast<TEditor*>(PageControl_->currentWidget());
}

TEditor* TfrmVantrix::EditorAt(int index) const {
    return qobject_cast<TEditor*>(PageControl_->widget(index));
}

int TfrmVantrix::PageCount() const {
    return PageControl_->count();
}

// A single & in a tab text marks a mnemonic, so each one is doubled to show literally, and
// PageCaption undoes this. Example: the caption "a&b.asm" is stored as "a&&b.asm".
QString AmpersandsShown(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString TfrmVantrix::PageCaption(int index) const {
    return PageControl_->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Returns the new editor, or nullptr when loading failed. The panel bar is shown while the page is
// built and falls back to the simple bar only if no page remains afterwards.
TEditor* TfrmVantrix::OpenEditorPage(const QString& path, bool readOnly) {
    ui::TBusyCursor busy;
    SetSimpleMode(false);
    SetPanelText(4, ProcessingText);
    // Lets the Processing text paint before the load, without letting the user act in the
    // meantime.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // Created without a parent: addTab takes it over on success; otherwise it is deleted below.
    auto* editor = new TEditor;
    editor->setStatusTip(QStringLiteral(" "));
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this,
            [this, editor](const QPoint& at) { EditorPopup_->popup(editor->mapToGlobal(at)); });
    connect(editor, &TEditor::StatusChange, this, &TfrmVantrix::EditorStatusChange);
    connect(editor, &TEditor::FilesDropped, this,
            [this](const QStringList& paths) { OpenFiles(paths, false); });
    connect(editor, &QsciScintilla::modificationChanged, this,
            [this, editor] { UpdateTabMarker(editor); });
    // Every key of a window command reaches the command, whatever the page's own keys are.
    // Ctrl+Backspace stays the editor's: the step undo that shares it only runs in debug
    // mode, where no page is shown.
    QList<QKeySequence> windowKeys;
    for (QAction* action : actions())
        if (action->objectName() != act::DebugUndoCmd) windowKeys << action->shortcuts();
    RemoveKeyBindings(*editor, windowKeys);
    SetHighlighter(editor, true);

    bool loaded = true;
    QString caption;
    if (!path.isEmpty()) {
        caption = QFileInfo(path).fileName();
        editor->FileName = path;
        loaded = editor->LoadFromFile(path);
    } else {
        // Takes the lowest free number, comparing against captions with ampersands undoubled. With
        // Untitled 1 and Untitled 3 open, the new page is Untitled 2.
        for (int n = 1;; ++n) {
            caption = QStringLiteral("Untitled %1").arg(n);
            bool used = false;
            for (int i = 0; i < PageCount() && !used; ++i)
                used = PageCaption(i) == caption;
            if (!used) break;
        }
        editor->FileName = caption;
        editor->NeverSaved = true;
    }

    TEditor* result = nullptr;
    if (loaded) {
        const int index = PageControl_->addTab(editor, AmpersandsShown(caption));
        PageControl_->setCurrentIndex(index);
        editor->WantTabs = true;
        editor->setOverwriteMode(false);
        editor->setModified(false);
        // Binary files and files with an overlong line open read-only, whatever the caller asked
        // for.
        editor->setReadOnly(readOnly || editor->Binary || editor->LongLine);
        // Cleared after loading, so the loaded text cannot be undone away.
        editor->ClearUndo();
        editor->setFocus();
        UpdateTabMarker(editor);
        result = editor;
        if (editor->Binary) {
            // After the caller's work (a hand-over's answer goes back first).
            const QString text =
                QStringLiteral("The file \"%1\" contains NUL bytes and looks like a binary "
                               "file.\r\n\nIt is opened read-only; saving it keeps every byte.")
                    .arg(path);
            QTimer::singleShot(
                0, this, [text] { ui::ShowMessageBox(text, TMessageKind::mkWarning, false); });
        } else if (editor->LongLine) {
            const QString text =
                QStringLiteral(
                    "The file \"%1\" has a line longer than %2 KiB.\r\n\nIt is "
                    "opened read-only: every key in a line that long would take a "
                    "noticeable time. Editor ReadOnly in the page's context menu makes it "
                    "editable.")
                    .arg(path)
                    .arg(vantrix::text::MaxEditableLineBytes >> 10);
            QTimer::singleShot(
                0, this, [text] { ui::ShowMessageBox(text, TMessageKind::mkWarning, false); });
        }
        qCInfo(lcShell) << "page opened:" << editor->FileName;
    } else {
        delete editor;
        if (PageCount() > 0) PageControl_->setCurrentIndex(0);
        // Only a source too large to be a program is refused with a word; it would take the
        // window many times its size.
        const QFileInfo info(path);
        if (info.isFile() && quint64(info.size()) > vantrix::text::MaxSourceBytes) {
            const QString text =
                QStringLiteral("The file \"%1\" is %2: it is not opened.")
                    .arg(path, QString::fromStdString(vantrix::text::SourceLimitText()));
            QTimer::singleShot(0, this,
                               [text] { ui::ShowMessageBox(text, TMessageKind::mkError, true); });
        }
    }
    // The simple bar returns only when no page is left, for example when the first file failed to
    // load.
    if (PageCount() == 0) SetSimpleMode(true);
    // Updates the title and panels for whichever page is now current.
    PageControlChange();
    SetPanelText(4, QString());
    return result;
}

void TfrmVantrix::UpdateTabMarker(TEditor* editor) {
    const int index = PageControl_->indexOf(editor);
    // indexOf gives -1 for an editor that is not a page, which is then skipped.
    if (index >= 0) PageControl_->setTabIcon(index, PageMarkIcon(editor->isModified()));
}

void TfrmVantrix::PageControlChange() {
    TEditor* editor = ActiveEditor();
    // With no current editor, the title and panels keep their last values.
    if (!editor) return;
    setWindowTitle(QStringLiteral("%1 - %2").arg(ApplicationTitle, editor->FileName));
    EditorStatusChange(editor);
}

void TfrmVantrix::EditorStatusChange(TEditor* editor) {
    // Editors other than the active one are ignored, so background pages never overwrite the
    // panels; line and column are shown from 1.
    if (!editor || editor != ActiveEditor()) return;
    SetPanelText(0, QStringLiteral("Line: %1   Col: %2")
                        .arg(editor->CaretLine() + 1)
                        .arg(editor->CaretColumn() + 1));
    SetPanelText(1, editor->isModified() ? QStringLiteral("Modified") : QString());
    SetPanelText(2,
                 editor->overwriteMode() ? QStringLiteral("Overwrite") : QStringLiteral("Insert"));
    SetPanelText(3, editor->isReadOnly() ? QStringLiteral("ReadOnly") : QString());
    Actions_->Action(act::EditorReadOnly1)->setChecked(editor->isReadOnly());
    editor->RefreshLineColours();
}

void TfrmVantrix::SetHighlighter(TEditor* editor, bool on) {
    // Does nothing when the request matches the current state. Turning it on gives the page its
    // own lexer, parented to the editor and sharing Highlighter_'s attributes. Turning it off
    // detaches and deletes the old lexer and restores the palette's base and text colours. Editor
    // options are reapplied either way.
    if (!editor || on == (editor->lexer() != nullptr)) return;
    QsciLexer* old = editor->lexer();
    if (on) {
        auto* lexer = new TSyn8085Lexer(*Highlighter_, editor);
        lexer->SetBaseFont(EditorFont(Settings.Editor));
        editor->setLexer(lexer);
    } else {
        editor->setLexer(nullptr);
        delete old;
        editor->setPaper(QApplication::palette().color(QPalette::Base));
        editor->setColor(QApplication::palette().color(QPalette::Text));
    }
    CopyEditorOptionsTo(Settings.Editor, *editor);
}

void TfrmVantrix::CreateHighlighter() {
    Highlighter_ = new TSyn8085AsmSyn(this);
    Highlighter_->SetDialect(Settings.Assembler.Dialect);
}

// Stores the settings, pushes the options to every page, then updates the shared attributes, which
// recolours every highlighted page through AttributesChanged.
void TfrmVantrix::ApplyEditorSettings(const TEditorSettings& settings) {
    Settings.Editor = settings;
    for (int i = 0; i < PageCount(); ++i)
        CopyEditorOptionsTo(settings, *EditorAt(i));
    Highlighter_->SetElements(settings.Elements);
    emit EditorSettingsApplied();
}

void TfrmVantrix::AddSettingsSaver(std::function<bool()> saver) {
    SettingsSavers_.push_back(std::move(saver));
}

bool TfrmVantrix::SaveSettings() {
    // Savers run in the order they were added, and the first failure stops the rest from running.
    for (const auto& saver : SettingsSavers_)
        if (!saver()) return false;
    return true;
}

QPrinter& TfrmVantrix::Printer() {
    // Created on first use and kept for the window's lifetime.
    if (!Printer_) Printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *Printer_;
}

// Places the button right after the tool bar item whose button carries the action named
// afterAction, or at the end when none matches. Returns nullptr when there is no tool bar or no
// action.
QToolButton* TfrmVantrix::InsertToolButton(QAction* action, const QString& afterAction,
                                           const QString& objectName) {
    auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar"));
    if (!bar || !action) return nullptr;
    auto* button = new QToolButton(bar);
    button->setObjectName(objectName);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTipDuration(10000);
    button->setFocusPolicy(Qt::NoFocus); // the keyboard stays with the page or the screen
    button->setFixedSize(18, 24);
    button->setIconSize(QSize(12, 12));
    QAction* before = nullptr;
    const QList<QAction*> items = bar->actions();
    // Stops one short of the end because the insertion point is the item after the match; a match
    // on the last item falls through to addWidget.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        const auto* widget = qobject_cast<QToolButton*>(bar->widgetForAction(items[i]));
        if (widget && widget->defaultAction() &&
            widget->defaultAction() == Actions_->Action(afterAction)) {
            before = items[i + 1];
            break;
        }
    }
    if (before)
        bar->insertWidget(before, button);
    else
        bar->addWidget(button);
    // The window has a fixed width: a doubled separator gives way rather than a button.
    const int room = ClientWidth;
    QList<QAction*> now = bar->actions();
    // Drops the second of each pair of adjacent separators, only while the bar is still wider than
    // the client area, and re-reads the action list after each removal.
    for (qsizetype i = 0; i + 1 < now.size() && bar->sizeHint().width() > room; ++i)
        if (now[i]->isSeparator() && now[i + 1]->isSeparator()) {
            bar->removeAction(now[i + 1]);
            now = bar->actions();
        }
    return button;
}

void TfrmVantrix::PageStep(int delta) {
    if (PageCount() == 0) {
        QApplication::beep();
        return;
    }
    // Wraps in both directions; adding PageCount keeps the sum positive. Example: three pages,
    // index 0 and delta -1 give (0 - 1 + 3) % 3 = 2.
    PageControl_->setCurrentIndex((PageControl_->currentIndex() + delta + PageCount()) %
                                  PageCount());
    if (TEditor* editor = ActiveEditor()) editor->setFocus();
}

void TfrmVantrix::EditorReadOnly1Click() {
    TEditor* editor = ActiveEditor();
    if (!editor) return;
    // Toggles read-only, then refreshes the panels and the menu check mark through
    // EditorStatusChange.
    editor->setReadOnly(!editor->isReadOnly());
    EditorStatusChange(editor);
}

// ---- debug screen ---------------------------------------------------------------------------

void TfrmVantrix::SetDebugScreen(QWidget* screen) {
    // The previous screen is only taken off the stack, not deleted; a null screen leaves no debug
    // screen.
    if (DebugScreen_) Centre_->removeWidget(DebugScreen_);
    DebugScreen_ = screen;
    if (screen) Centre_->addWidget(screen);
}

void TfrmVantrix::ShowDebugScreen(bool on) {
    // Entering clears the compile notice and the help panel's tooltip. Leaving, or asking for the
    // debug screen when none is set, shows the editing view and focuses the active page.
    if (on && DebugScreen_) {
        CompileNotice_.clear();
        Panels_[4]->setToolTip(QString());
        Centre_->setCurrentWidget(DebugScreen_);
    } else {
        Centre_->setCurrentWidget(EditView_);
        if (TEditor* editor = ActiveEditor()) editor->setFocus();
    }
}

// ---- single instance ------------------------------------------------------------------------

void TfrmVantrix::ReceiveHandOver(const QString& path) {
    OpenFiles({path}, false);
}

void TfrmVantrix::BringToFront() {
    // Clears only the minimised bit, so a maximised or full-screen state survives the restore.
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    // An open modal dialog is raised instead of the main window, so it is not left behind it.
    QWidget* target = QApplication::activeModalWidget();
    if (!target) target = this;
    if (target->isVisible() && target->isEnabled()) {
        target->raise();
        target->activateWindow();
    }
}

// ---- status bar -----------------------------------------------------------------------------

QFont TfrmVantrix::StatusBarFont() {
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

void TfrmVantrix::CreateStatusBar() {
    auto* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFont(StatusBarFont());
    auto* holder = new QWidget(bar);
    auto* stack = new QHBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    SimpleBar_ = new QWidget(holder);
    auto* simpleLayout = new QHBoxLayout(SimpleBar_);
    simpleLayout->setContentsMargins(2, 0, 2, 0);
    SimpleLabel_ = new QLabel(ReadyText, SimpleBar_);
    simpleLayout->addWidget(SimpleLabel_);
    PanelBar_ = new QWidget(holder);
    auto* panels = new QHBoxLayout(PanelBar_);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(2);
    // Panels 0 to 3 have fixed widths; panel 4, which receives status tips and the Processing
    // text, takes the remaining room with at least 50 pixels.
    const int widths[] = {113, 60, 60, 60, 50};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(PanelBar_);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAlignment(i < 4 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        if (i < 4)
            panel->setFixedWidth(widths[i]);
        else
            panel->setMinimumWidth(widths[i]);
        panels->addWidget(panel, i == 4 ? 1 : 0);
        Panels_[i] = panel;
    }
    // Both bars sit side by side in one holder, and SetSimpleMode shows exactly one of them.
    stack->addWidget(SimpleBar_, 1);
    stack->addWidget(PanelBar_, 1);
    bar->addWidget(holder, 1);
    // The assembler dialect, shown only while it is not the default one.
    DialectPanel_ = new QLabel(bar);
    DialectPanel_->setObjectName(QStringLiteral("DialectPanel"));
    DialectPanel_->setFrameShape(QFrame::Panel);
    DialectPanel_->setFrameShadow(QFrame::Sunken);
    DialectPanel_->setToolTip(QStringLiteral("Assembler dialect (Options)"));
    DialectPanel_->hide();
    bar->addPermanentWidget(DialectPanel_);
    SetSimpleMode(true);
}

void TfrmVantrix::ApplyDialect(vantrix::TDialect dialect) {
    // Keeps the settings, the assembler and the highlighter on the same dialect. Highlighter_ is
    // checked because this can run before CreateHighlighter.
    Settings.Assembler.Dialect = dialect;
    Assembler_.Dialect = dialect;
    if (Highlighter_) Highlighter_->SetDialect(dialect);
    const bool other = dialect != vantrix::TDialect::dlDefault;
    DialectPanel_->setText(
        other
            ? QStringLiteral(" %1 dialect ").arg(QString::fromLatin1(vantrix::DialectName(dialect)))
            : QString());
    DialectPanel_->setVisible(other);
}

QString TfrmVantrix::DialectPanelText() const {
    // Trimming removes the padding spaces added in ApplyDialect; the result is empty while the
    // panel is hidden.
    return DialectPanel_->isHidden() ? QString() : DialectPanel_->text().trimmed();
}

void TfrmVantrix::SetSimpleText(const QString& text) {
    SimpleLabel_->setText(text);
}
QString TfrmVantrix::SimpleText() const {
    return SimpleLabel_->text();
}

void TfrmVantrix::SetSimpleMode(bool on) {
    SimpleBar_->setVisible(on);
    PanelBar_->setVisible(!on);
}

bool TfrmVantrix::SimpleMode() const {
    // isHidden rather than isVisible, so the answer holds before the window itself is shown.
    return !SimpleBar_->isHidden();
}
QString TfrmVantrix::PanelText(int panel) const {
    // panel indexes Panels_, so it must be from 0 to 4.
    return Panels_[panel]->text();
}
void TfrmVantrix::SetPanelText(int panel, const QString& text) {
    Panels_[panel]->setText(text);
}

// ---- events ---------------------------------------------------------------------------------

bool TfrmVantrix::event(QEvent* event) {
    // Back in the window: another program may have changed an open file meanwhile. Asked once
    // the activation is complete, so the question's box does not fight it.
    if (event->type() == QEvent::WindowActivate && !CheckingDisk_)
        QTimer::singleShot(0, this, &TfrmVantrix::CheckFilesOnDisk);
    // Status tips are always consumed here; outside debug mode with no page open, they are
    // dropped. A blank tip shows the compile notice instead, when there is one.
    if (event->type() == QEvent::StatusTip) {
        // Hints go to the simple text in debug mode, else to the help panel while pages are open.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (Machine.DebugModeActive)
            SetSimpleText(tip);
        else if (PageCount() > 0)
            SetPanelText(4, tip.trimmed().isEmpty() && !CompileNotice_.isEmpty() ? CompileNotice_
                                                                                 : tip);
        return true;
    }
    return QMainWindow::event(event);
}

bool TfrmVantrix::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application and on lstbxErrMsg. Every ShortcutOverride anywhere refreshes
    // action states before the shortcut is handled. Return and Enter jump to the error line and
    // Escape runs MessageWindow1Click, each consuming the key.
    if (event->type() == QEvent::ShortcutOverride) Actions_->UpdateAll();
    if (watched == lstbxErrMsg && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            JumpToErrorLine();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            MessageWindow1Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmVantrix::closeEvent(QCloseEvent* event) {
    // CloseQuery decides first; settings are saved only after it agrees, and only when auto-saving
    // is on.
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    // A save that failed keeps the window open: the user was told why.
    if (Settings.AutoSaveSettings && !SaveSettings()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace vantrix::shell
