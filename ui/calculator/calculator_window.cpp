/*
 * Builds Numerra's calculator dialog: a display label, a base indicator and a keypad of
 * owner-drawn buttons laid out in dialog units. Every button, key and menu action becomes a
 * command id. Commands go through ExecuteCommand to the calculator state FState. RefreshDisplay
 * then copies the state's text and base to the label and the indicator. The always-on-top and mode
 * switches also change the window flags and the button captions. Settings are read once in the
 * constructor and written once when the dialog is done. Help and About use message boxes centred
 * on the calculator, and the help page opens through a replaceable callback that can report
 * failure later.
 */
#include "calculator/calculator_window.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "calculator/calculator_settings.h"
#include "core/calculator/calculator_commands.h"
#include "program_icon.h"
#include "vantrix_version.h"

namespace numerra {

namespace {

// The dialog's own font: a 12-point sans serif, fixed in pixels so that the captions keep
// their size against the pixel layout.
QFont DialogFont() {
    // The families are tried in order, and the style hint covers a system that has none of them.
    QFont font;
    font.setFamilies(
        {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(16);
    return font;
}

// Five-row letters of the indicator pictures, 7 pixels wide with 2 pixels between them.
const char* const LetterRows[][5] = {
    {"X.....X", "X.....X", "XXXXXXX", "X.....X", "X.....X"}, // H
    {"XXXXXXX", "X......", "XXXXX..", "X......", "XXXXXXX"}, // E
    {"XX...XX", "..X.X..", "...X...", "..X.X..", "XX...XX"}, // X
    {"XXXXXX.", "X.....X", "X.....X", "X.....X", "XXXXXX."}, // D
    {".XXXXXX", "X......", "X......", "X......", ".XXXXXX"}, // C
};

// Command is both the id sent to ExecuteCommand and the button's key in FButtons. Column indexes
// ColumnX in CreateControls.
struct TButtonPlace {
    int Command;
    const char* Caption;
    int Column; // 0..3
    int Top;    // dialog units
};

// Keypad layout: columns at x = 2, 13, 24, 35; each button 9 x 7 units.
const TButtonPlace ButtonPlaces[] = {
    {cmDigitA + 3, "D", 0, 14}, {cmDigitA + 4, "E", 1, 14},        {cmDigitA + 5, "F", 2, 14},
    {cmClear, "Clr", 3, 14},    {cmDigitA + 0, "A", 0, 22},        {cmDigitA + 1, "B", 1, 22},
    {cmDigitA + 2, "C", 2, 22}, {cmOperator4, "/", 3, 22},         {cmDigit0 + 7, "7", 0, 30},
    {cmDigit0 + 8, "8", 1, 30}, {cmDigit0 + 9, "9", 2, 30},        {cmOperator3, "*", 3, 30},
    {cmDigit0 + 4, "4", 0, 38}, {cmDigit0 + 5, "5", 1, 38},        {cmDigit0 + 6, "6", 2, 38},
    {cmOperator2, "-", 3, 38},  {cmDigit0 + 1, "1", 0, 46},        {cmDigit0 + 2, "2", 1, 46},
    {cmDigit0 + 3, "3", 2, 46}, {cmOperator1, "+", 3, 46},         {cmShiftLeftButton, "<<", 0, 54},
    {cmDigit0 + 0, "0", 1, 54}, {cmShiftRightButton, ">>", 2, 54}, {cmEquals, "=", 3, 54},
};

// A stored position may lie anywhere in the 32-bit range, so the sums are taken wide.
QPoint PlaceOnScreen(QPoint pos, QSize size) {
    // Example: with one 1920 x 1080 screen at the origin and a 200 x 250 window, x 5000 overlaps
    // no screen, so the window is pulled onto the primary screen.
    const qint64 x = pos.x(), y = pos.y(), w = size.width(), h = size.height();
    const auto screens = QGuiApplication::screens();
    // The four tests are a strict rectangle overlap, so the stored position is kept when at least
    // one pixel of the window lies on any screen.
    for (const QScreen* screen : screens) {
        const QRect g = screen->geometry();
        if (x < qint64(g.x()) + g.width() && x + w > g.x() && y < qint64(g.y()) + g.height() &&
            y + h > g.y())
            return pos;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return pos;
    const QRect area = screen->availableGeometry();
    // Clamps the start so the whole extent fits. In an area from 0, 1920 wide, a 200-wide window
    // at 5000 goes to 1720, and one at -300 goes to 0. An extent wider than the area is pinned to
    // low.
    auto pull = [](qint64 v, qint64 low, qint64 length, qint64 extent) {
        return int(qBound(low, v, qMax(low, low + length - extent)));
    };
    return {pull(x, area.x(), area.width(), w), pull(y, area.y(), area.height(), h)};
}

// Places a dialog's frame centred on the owner's frame, kept on the owner's screen. The
// dialog is not framed yet when this runs, so it is placed by its client area, assuming the
// same decorations as its owner (a frame position would be taken as the client's on X11).
void CentreOnWindow(QWidget* dialog, const QWidget* owner) {
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerClient = owner->geometry();
    // The thickness of the owner's decorations at the top left, added back in setGeometry below.
    const QPoint clientOffset = ownerClient.topLeft() - ownerFrame.topLeft();
    const QSize frameSize =
        dialog->size() + (ownerFrame.size() - ownerClient.size()).expandedTo(QSize(0, 0));
    // Example: an owner frame at 100,100 of 800 x 600 and a frame size of 316 x 139 give x = 100 +
    // 484/2 = 342 and y = 100 + 461/2 = 330.
    int x = ownerFrame.x() + (ownerFrame.width() - frameSize.width()) / 2;
    int y = ownerFrame.y() + (ownerFrame.height() - frameSize.height()) / 2;
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // The frame is kept in the available area. If it is larger than the area, its left or top
        // edge wins.
        x = qBound(area.left(), x, qMax(area.left(), area.right() + 1 - frameSize.width()));
        y = qBound(area.top(), y, qMax(area.top(), area.bottom() + 1 - frameSize.height()));
    }
    // The client area is placed at the frame position plus the owner's offset, keeping the
    // dialog's size.
    dialog->setGeometry(QRect(QPoint(x, y) + clientOffset, dialog->size()));
}

// The calculator's message boxes: About, help missing, help failed.
class TCentredBox : public QMessageBox {
public:
    TCentredBox(TfrmCalculator* owner, const char* name, const QString& title)
        : QMessageBox(owner) {
        // The object names "about", "helpMissing" and "helpFailed" tell the boxes apart.
        setObjectName(name);
        setWindowTitle(title);
        setIconPixmap(NumerraIcon().pixmap(32));
        setStandardButtons(QMessageBox::Ok);
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The box has its final size only now; the base class has placed it by its own rule.
        QMessageBox::showEvent(event);
        // Spontaneous show events come from the window system, such as a restore after minimizing,
        // and leave the box where it is.
        if (!event->spontaneous()) CentreOnWindow(this, parentWidget());
    }
};

// Asks the desktop to show the page. On Linux xdg-open is run directly, so a viewer that
// cannot be found or fails is reported instead of lost.
void OpenWithDesktop(const QString& path, const TfrmCalculator::THelpFailed& failed) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // No parent and never deleted while running: deleting a running QProcess kills it, and
    // the viewer may well outlive the calculator.
    auto* process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    // Shared by the stderr reader and the finished handler, so the last message outlives whichever
    // runs first.
    auto lastError = std::make_shared<QString>();
    QObject::connect(process, &QProcess::readyReadStandardError, process, [process, lastError] {
        const QStringList lines =
            QString::fromLocal8Bit(process->readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        // Each chunk that has text replaces the kept line, so only the last non-empty line of
        // stderr is reported.
        if (!lines.isEmpty()) *lastError = lines.last().trimmed();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, lastError, failed](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // A normal exit with code 0 is success and reports nothing.
                         if (status == QProcess::NormalExit && code == 0) return;
                         QString reason = *lastError;
                         if (reason.isEmpty())
                             reason = code == 3
                                          ? QString("no program that shows HTML pages was found")
                                          : QString("the viewer ended with error %1").arg(code);
                         failed(reason);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, path, failed](QProcess::ProcessError error) {
                         // Other errors arrive through finished with their exit status. After
                         // FailedToStart, QProcess emits no finished, so this handler deletes the
                         // process itself.
                         if (error != QProcess::FailedToStart) return;
                         process->deleteLater();
                         // Falls back to the desktop services, the same call used on the other
                         // platforms.
                         if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
                             failed("xdg-open (package xdg-utils) was not found, and the desktop "
                                    "offers no other viewer");
                     });
    process->start("xdg-open", {path});
#else
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        failed("the desktop has no program that shows HTML pages");
#endif
}

} // namespace

QString InstalledReadme(const QString& programFolder) {
    // For a program folder of P/bin, this gives P/share/doc/vantrix/README.md after cleanPath
    // removes the "..".
    return QDir::cleanPath(QDir(programFolder).filePath("../share/doc/vantrix/README.md"));
}

QStringList HelpPageCandidates(const QString& programFolder) {
    const QDir folder(programFolder);
    // The folder next to the program comes first, then the installed share folder. ShowHelp takes
    // the first that exists.
    return {QDir::cleanPath(folder.filePath(QString("Help/") + HelpPageName)),
            QDir::cleanPath(folder.filePath(QString("../share/vantrix/Help/") + HelpPageName))};
}

QIcon NumerraIcon() {
    // Loaded on the first call only. Later calls return copies of the same icon.
    static const QIcon icon = appicons::ProgramIcon(QStringLiteral("numerra"));
    return icon;
}

QImage IndicatorPicture(int base) {
    // 25 pixels wide = three letters of 7 plus two gaps of 2. Colour 0 is white and 1 is black,
    // and the fill leaves the picture white.
    QImage picture(25, 5, QImage::Format_Mono);
    picture.setColor(0, qRgb(255, 255, 255));
    picture.setColor(1, qRgb(0, 0, 0));
    picture.fill(0);
    const int letters[2][3] = {{0, 1, 2}, {3, 1, 4}}; // HEX, DEC
    for (int i = 0; i < 3; ++i) {
        // Any base other than 16 takes the second row of letters.
        const auto& rows = LetterRows[letters[base == 16 ? 0 : 1][i]];
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                if (rows[y][x] == 'X') picture.setPixel(i * 9 + x, y, 1);
    }
    return picture;
}

TCalcButton::TCalcButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Keypad buttons never take focus, so keys always reach the dialog's keyPressEvent. None is a
    // default button, so Enter arrives there as "=" instead of clicking a button.
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setDefault(false);
}

void TCalcButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    // Drawn by hand, without the style: a button-coloured fill and a one-pixel black frame.
    p.fillRect(r, palette().color(QPalette::Button));
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The bevel lies right inside the frame on all four sides (right() is the last column).
    const QRect bevel = r.adjusted(1, 1, -1, -1);
    const bool down = isDown();
    // Light at the top and left with dark at the bottom and right when up, swapped while pressed.
    p.setPen(down ? Qt::black : Qt::white);
    p.drawLine(bevel.topLeft(), bevel.topRight());
    p.drawLine(bevel.topLeft(), bevel.bottomLeft());
    p.setPen(down ? Qt::white : Qt::black);
    p.drawLine(bevel.bottomLeft(), bevel.bottomRight());
    p.drawLine(bevel.topRight(), bevel.bottomRight());
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    // The caption is centred in the whole button and uses the font set by CreateControls.
    p.drawText(r, Qt::AlignCenter, text());
}

TBaseIndicator::TBaseIndicator(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void TBaseIndicator::SetBase(int base) {
    // An unchanged base neither rebuilds the picture nor repaints.
    if (base == FBase) return;
    FBase = base;
    FPicture = IndicatorPicture(base);
    update();
}

void TBaseIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Centred with integer division, so an odd leftover pixel falls to the right or below.
    p.drawImage(QPoint((width() - FPicture.width()) / 2, (height() - FPicture.height()) / 2),
                FPicture);
}

// FOpenHelp and FBeep default to the desktop viewer and the system beep. They are members, so they
// can be replaced.
TfrmCalculator::TfrmCalculator(QWidget* parent)
    : QDialog(parent), FHelpFolder(QCoreApplication::applicationDirPath()),
      FOpenHelp(OpenWithDesktop), FBeep([] { QApplication::beep(); }) {
    setWindowTitle("Calculator");
    setWindowIcon(NumerraIcon());
    // A dialog with a title, a system menu and a close button but no minimize or maximize buttons,
    // and fixed in size on Windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(DialogFont());
    // 45 x 62 dialog units.
    setFixedSize(45 * DialogUnitX, 62 * DialogUnitY);
    // Controls and actions must exist before LoadSettings, which sets the on-top check mark and
    // the shift buttons' visibility.
    CreateControls();
    CreateActions();
    LoadSettings();
}

QRect TfrmCalculator::UnitRect(int x, int y, int w, int h) const {
    // Converts dialog units to pixels. UnitRect(3, 2, 40, 7) starts 3 DialogUnitX across and 2
    // DialogUnitY down.
    return {x * DialogUnitX, y * DialogUnitY, w * DialogUnitX, h * DialogUnitY};
}

void TfrmCalculator::CreateControls() {
    lblDisplay = new QLabel(this);
    lblDisplay->setObjectName("display");
    lblDisplay->setGeometry(UnitRect(3, 2, 40, 7));
    lblDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A copy of the dialog's palette with black text, used only by the display.
    lblDisplay->setPalette([this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        return palette;
    }());

    btnIndicator = new TBaseIndicator(this);
    btnIndicator->setObjectName("indicator");
    btnIndicator->setGeometry(UnitRect(3, 9, 10, 2));
    connect(btnIndicator, &QAbstractButton::clicked, this,
            [this] { ExecuteCommand(cmBaseIndicator); });

    static constexpr int ColumnX[] = {2, 13, 24, 35};
    for (const TButtonPlace& place : ButtonPlaces) {
        auto* button = new TCalcButton(QString::fromLatin1(place.Caption), this);
        // For example, "=" sits in column 3, which is 35 units across, at 54 units down, and is 9
        // x 7 units in size.
        button->setGeometry(UnitRect(ColumnX[place.Column], place.Top, 9, 7));
        const int command = place.Command;
        connect(button, &QPushButton::clicked, this, [this, command] { ExecuteCommand(command); });
        // Each command appears once in ButtonPlaces, so no entry in FButtons is overwritten.
        FButtons[command] = button;
    }

    // Captions use the dialog font at the height of the 0 button less 4 pixels, measured
    // as the whole character cell.
    QFont buttonFont = DialogFont();
    // at() looks up the 0 button, which the table always contains.
    const int cell = FButtons.at(cmDigit0)->height() - 4;
    buttonFont.setPixelSize(cell);
    // Shrinks a pixel at a time until the full character height fits the cell, stopping at 6
    // pixels.
    while (buttonFont.pixelSize() > 6 && QFontMetrics(buttonFont).height() > cell)
        buttonFont.setPixelSize(buttonFont.pixelSize() - 1);
    for (auto& [command, button] : FButtons)
        button->setFont(buttonFont);
}

void TfrmCalculator::CreateActions() {
    // The actions are added to the dialog, so their shortcuts work while it is the active window
    // even though the menu is not open.
    auto makeAction = [this](const QString& text, const QKeySequence& keys, auto handler) {
        auto* action = new QAction(text, this);
        if (!keys.isEmpty()) action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
        return action;
    };
    // The text after the tab shows the key in the menu's shortcut column.
    actSwitchMode = makeAction("&Switch Mode\tCtrl+S", QKeySequence(Qt::CTRL | Qt::Key_S),
                               [this] { SwitchMode(); });
    actAlwaysOnTop = makeAction("&Always On Top\tCtrl+A", QKeySequence(Qt::CTRL | Qt::Key_A),
                                [this] { ToggleOnTop(); });
    actAlwaysOnTop->setCheckable(true);
    actAbout = makeAction("A&bout...", QKeySequence(), [this] { ShowAbout(); });
    actHelp = makeAction("&Help\tF1", QKeySequence(Qt::Key_F1), [this] { ShowHelp(); });
    // No shortcut: Escape is handled in keyPressEvent, which also calls reject().
    auto* actClose = makeAction("&Close\tEsc", QKeySequence(), [this] { reject(); });
    // Actions with no text never go into the menu and exist only for their shortcuts.
    makeAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_H),
               [this] { ExecuteCommand(cmBaseHex); });
    makeAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_D),
               [this] { ExecuteCommand(cmBaseDec); });
    makeAction(QString(), QKeySequence(), [this] {
        CopyDisplay();
    })->setShortcuts(QKeySequence::Copy);
    makeAction(QString(), QKeySequence(), [this] {
        PasteNumber();
    })->setShortcuts(QKeySequence::Paste);

    // The window manager offers no menu entries of our own, so the window's menu is its
    // context menu: our entries first, then what the system menu has below them.
    FWindowMenu = new QMenu(this);
    FWindowMenu->addAction(actSwitchMode);
    FWindowMenu->addSeparator();
    FWindowMenu->addAction(actAlwaysOnTop);
    FWindowMenu->addSeparator();
    FWindowMenu->addAction(actAbout);
    FWindowMenu->addAction(actHelp);
    FWindowMenu->addSeparator();
    FWindowMenu->addAction(actClose);
}

void TfrmCalculator::LoadSettings() {
    const TCalculatorSettings settings = ReadCalculatorSettings();
    // A saved position that now lies off every screen is pulled onto the primary screen.
    move(PlaceOnScreen({settings.XPos, settings.YPos}, size()));
    // Through the same toggles as the commands, so the check mark and the shift buttons
    // come out right.
    FOnTop = !settings.OnTop;
    ToggleOnTop();
    // Set to the opposite of the stored mode, so the SwitchMode call below lands on it. A stored 1
    // becomes 0 here.
    FState.LogicMode = settings.LogicMode == 1 ? 0 : 1;
    SwitchMode();
    // Base was already checked on reading to be 16 or 10.
    FState.SetBase(settings.Base);
    RefreshDisplay();
}

void TfrmCalculator::SaveSettings() {
    TCalculatorSettings settings;
    // pos() is the frame's top left, the same point that move() in LoadSettings takes.
    settings.XPos = pos().x();
    settings.YPos = pos().y();
    settings.OnTop = FOnTop;
    settings.Base = FState.Base;
    settings.LogicMode = FState.LogicMode;
    WriteCalculatorSettings(settings);
}

void TfrmCalculator::done(int result) {
    // Saved once, even if done() is reached more than once.
    if (!FSettingsSaved) {
        FSettingsSaved = true;
        SaveSettings();
    }
    QDialog::done(result);
}

QString TfrmCalculator::DisplayText() const {
    return lblDisplay->text();
}

TCalcButton* TfrmCalculator::Button(int command) const {
    auto it = FButtons.find(command);
    // nullptr for a command with no keypad button.
    return it == FButtons.end() ? nullptr : it->second;
}

void TfrmCalculator::RefreshDisplay() {
    lblDisplay->setText(QString::fromStdString(FState.DisplayText()));
    btnIndicator->SetBase(FState.Base);
}

void TfrmCalculator::UpdateModeControls() {
    // The four operator buttons take the captions of the current mode.
    for (int command : {cmOperator1, cmOperator2, cmOperator3, cmOperator4})
        FButtons.at(command)->setText(OperatorCaption(command, FState.LogicMode));
    const bool logical = FState.LogicMode == 1;
    // The shift buttons show only in logic mode 1.
    FButtons.at(cmShiftLeftButton)->setVisible(logical);
    FButtons.at(cmShiftRightButton)->setVisible(logical);
}

void TfrmCalculator::ExecuteCommand(int command) {
    switch (command) {
    // These two also change window flags or captions, so they bypass the state's command handler.
    case cmToggleOnTop: ToggleOnTop(); return;
    case cmSwitchMode: SwitchMode(); return;
    default: break;
    }
    // The display is refreshed even after a refused command, which only adds the beep.
    if (ExecuteCalculatorCommand(FState, command) == TCommandResult::crBeep) FBeep();
    RefreshDisplay();
}

void TfrmCalculator::SwitchMode() {
    // Its result is not checked, so the mode switch never beeps.
    ExecuteCalculatorCommand(FState, cmSwitchMode);
    UpdateModeControls();
}

void TfrmCalculator::ToggleOnTop() {
    FOnTop = !FOnTop;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, FOnTop);
    // Only a window that already exists takes the in-place change. Before the first show, the
    // widget's flags are set and used when the window is created.
    if (QWindow* window = windowHandle()) {
        // Changing the widget's flags would hide and re-create the window; the native
        // window takes the new stacking in place, without moving.
        overrideWindowFlags(flags);
        window->setFlags(flags);
        if (!FOnTop && isVisible()) raise();
    } else {
        setWindowFlags(flags);
    }
    // Keeps the menu check mark in step, whether the toggle came from the menu, a command or
    // LoadSettings.
    actAlwaysOnTop->setChecked(FOnTop);
}

void TfrmCalculator::CopyDisplay() {
    QGuiApplication::clipboard()->setText(DisplayText());
}

void TfrmCalculator::PasteNumber() {
    QString text = QGuiApplication::clipboard()->text().trimmed();
    // A number copied from 8085 source or another program may carry its base's marks.
    if (FState.Base == 16) {
        // In base 16, "0x1F" becomes "1F" and "3Ah" becomes "3A". The size checks leave a bare
        // "0x" or "h" untouched.
        if (text.size() > 2 && (text.startsWith("0x") || text.startsWith("0X"))) text.remove(0, 2);
        if (text.size() > 1 && (text.endsWith('h') || text.endsWith('H'))) text.chop(1);
    }
    bool refused = text.isEmpty();
    for (const QChar ch : std::as_const(text)) {
        // Characters outside ASCII map to cmNone and so are refused.
        const int command = ch.unicode() < 128 ? CommandForKeyChar(char(ch.unicode())) : cmNone;
        const bool digit = (command >= cmDigit0 && command <= cmDigit0 + 9) ||
                           (command >= cmDigitA && command <= cmDigitA + 5);
        // Digits before or after a refused character are still entered. "12G4" enters 1, 2 and 4
        // and then beeps once. A digit the state answers with crBeep also counts as refused.
        if (!digit || ExecuteCalculatorCommand(FState, command) == TCommandResult::crBeep)
            refused = true;
    }
    if (refused) FBeep();
    RefreshDisplay();
}

void TfrmCalculator::ShowHelp() {
    const QStringList candidates = HelpPageCandidates(FHelpFolder);
    // The first candidate that exists as a file is opened, and later ones are not tried.
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile()) continue;
        if (!FOpenHelp) {
            ShowHelpFailed(path, "no viewer is set up");
            return;
        }
        // The failure callback may run after the calculator is gone. The QPointer then reads null
        // and nothing is shown.
        QPointer<TfrmCalculator> self(this);
        FOpenHelp(path, [self, path](const QString& reason) {
            if (self) self->ShowHelpFailed(path, reason);
        });
        return;
    }
    TCentredBox box(this, "helpMissing", "Numerra Help");
    box.setText("The help for Numerra is not available.");
    // Lists both searched folders and the README's expected path.
    box.setInformativeText(
        QString("The help page %1 was found in neither of these folders:\n%2\n%3\n\n"
                "More about Numerra is in the README:\n%4")
            .arg(HelpPageName, QDir::toNativeSeparators(QFileInfo(candidates[0]).path()),
                 QDir::toNativeSeparators(QFileInfo(candidates[1]).path()),
                 QDir::toNativeSeparators(InstalledReadme(FHelpFolder))));
    box.exec();
}

void TfrmCalculator::ShowHelpFailed(const QString& path, const QString& reason) {
    QString why = reason.trimmed();
    // Trailing full stops are removed, because the text below ends the reason with its own.
    while (why.endsWith('.'))
        why.chop(1);
    TCentredBox box(this, "helpFailed", "Numerra Help");
    box.setText("The help page could not be shown.");
    box.setInformativeText(QString("The page is here:\n%1\n\nbut it could not be opened: %2.\n\n"
                                   "Open it in a web browser yourself.")
                               .arg(QDir::toNativeSeparators(path), why));
    box.exec();
}

void TfrmCalculator::ShowAbout() {
    TCentredBox box(this, "about", "About Numerra");
    box.setText(QString("Numerra %1").arg(VANTRIX_VERSION));
    box.setInformativeText("Calculator for unsigned 32-bit numbers in hexadecimal and "
                           "decimal.\n\nOnline help: press F1, or choose Help from the "
                           "window's menu (right click).");
    box.exec();
}

void TfrmCalculator::BringToFront() {
    // Clears only the minimized bit and keeps any other state bits.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // A modal box the calculator has open is raised above it, so it is not left hidden behind.
    QWidget* popup = QApplication::activeModalWidget();
    if (popup && popup != this) {
        popup->raise();
        popup->activateWindow();
    }
}

void TfrmCalculator::keyPressEvent(QKeyEvent* event) {
    // reject() ends in done(), so leaving with Escape also saves the settings.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // The Menu key and Shift+F10 open the window menu here. contextMenuEvent ignores their
    // keyboard events, so the menu opens only once.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        ShowWindowMenuFromKeyboard();
        return;
    }
    int command = cmNone;
    // With Ctrl, Alt or Meta held, no key maps to a command and the key goes to the base class.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: command = cmEquals; break;
        case Qt::Key_Delete: command = cmClear; break;
        case Qt::Key_Backspace: command = cmBackspace; break;
        // Space is cmToggleBase.
        case Qt::Key_Space: command = cmToggleBase; break;
        case Qt::Key_Left: command = cmKeyShiftLeft; break;
        case Qt::Key_Right: command = cmKeyShiftRight; break;
        default:
            // Characters rather than key codes, so Shift+8, the keypad's * and a * key of
            // any keyboard layout all mean "*".
            if (event->text().size() == 1 && event->text()[0].unicode() < 128)
                command = CommandForKeyChar(event->text()[0].toLatin1());
            break;
        }
    }
    if (command == cmNone) {
        // Keys that map to no command go to the base class unchanged.
        QWidget::keyPressEvent(event);
        return;
    }
    ExecuteCommand(command);
}

void TfrmCalculator::contextMenuEvent(QContextMenuEvent* event) {
    // The keyboard's ways in (the Menu key, Shift+F10) are key presses, handled there.
    if (event->reason() == QContextMenuEvent::Keyboard) return;
    // Opens the menu at the mouse pointer.
    FWindowMenu->exec(event->globalPos());
}

// Opens at the bottom-left corner of the display's rectangle, the same UnitRect that
// CreateControls gives the display.
void TfrmCalculator::ShowWindowMenuFromKeyboard() {
    // Under the display, where the eye already is.
    FWindowMenu->exec(mapToGlobal(UnitRect(3, 2, 40, 7).bottomLeft()));
}

void TfrmCalculator::paintEvent(QPaintEvent*) {
    // The black frame around display and indicator, light inside.
    QPainter p(this);
    // One unit around the display (3, 2, 40, 7) and the indicator (3, 9, 10, 2): from 2 to 44
    // across and from 1 to 12 down.
    const QRect frame = UnitRect(2, 1, 42, 11);
    p.fillRect(frame, Qt::white);
    p.setPen(Qt::black);
    // Shrunk by one pixel so the frame's right and bottom lines fall inside the rectangle.
    p.drawRect(frame.adjusted(0, 0, -1, -1));
}

} // namespace numerra
