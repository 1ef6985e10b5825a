/*
 * Shows each key press as a table row, newest first. The window keeps the keyboard for itself: the
 * list and the Clear button take no focus, and Tab and Backtab are caught before Qt can use them
 * to move focus. Every press goes through AddKey, which formats the codes with the helpers here
 * and trims the list to MaxRows.
 */
#include "tools/scan_codes.h"

#include "tools/tool_windows.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaEnum>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrix::tools {

namespace {
enum TColumn { coKey, coQtKey, coNative, coScanCode, coText, coModifiers, coCount };

// digits is a minimum width: Hex(0x1E, 2) gives "1Eh", and a larger value simply gets more digits.
QString Hex(quint32 value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper() +
           QLatin1Char('h');
}

// Names keep this fixed order, so Shift with Ctrl gives "Shift+Ctrl"; no modifier gives an empty
// text.
QString ModifierText(Qt::KeyboardModifiers modifiers) {
    QStringList names;
    if (modifiers & Qt::ShiftModifier) names << QStringLiteral("Shift");
    if (modifiers & Qt::ControlModifier) names << QStringLiteral("Ctrl");
    if (modifiers & Qt::AltModifier) names << QStringLiteral("Alt");
    if (modifiers & Qt::MetaModifier) names << QStringLiteral("Meta");
    if (modifiers & Qt::KeypadModifier) names << QStringLiteral("Keypad");
    return names.join(QLatin1Char('+'));
}

QString VisibleText(const QString& text) {
    QString shown;
    for (QChar c : text)
        shown += c.unicode() < 0x20 || c.unicode() == 0x7F
                     ? QStringLiteral("^%1").arg(QChar(c.unicode() ^ 0x40))
                     : QString(c);
    return shown;
}
// Keys whose Linux code is not their scan code: the extended keys of the PC keyboard.
struct TExtendedKey {
    quint32 LinuxCode;
    const char* ScanCode;
};
constexpr TExtendedKey ExtendedKeys[] = {
    {96, "E0 1C"},     {97, "E0 1D"},  {98, "E0 35"},  {99, "E0 37"},  {100, "E0 38"},
    {102, "E0 47"},    {103, "E0 48"}, {104, "E0 49"}, {105, "E0 4B"}, {106, "E0 4D"},
    {107, "E0 4F"},    {108, "E0 50"}, {109, "E0 51"}, {110, "E0 52"}, {111, "E0 53"},
    {119, "E1 1D 45"}, {125, "E0 5B"}, {126, "E0 5C"}, {127, "E0 5D"},
};
} // namespace

QString PcScanCode(quint32 linuxKeyCode) {
    // The table is searched first. All its codes are above 58h, so without it they would give
    // nothing.
    for (const TExtendedKey& key : ExtendedKeys)
        if (key.LinuxCode == linuxKeyCode)
            return QString::fromLatin1(key.ScanCode) + QLatin1Char('h');
    // Up to F12 (58h) the codes of both agree.
    if (linuxKeyCode == 0 || linuxKeyCode > 0x58) return {};
    return Hex(linuxKeyCode, 2);
}

QString KeyName(int key) {
    const char* name = QMetaEnum::fromType<Qt::Key>().valueToKey(key);
    // Qt's enum names lose their "Key_" prefix, so Qt::Key_F5 gives "F5". A value missing from the
    // enum, or named some other way, falls back to eight hex digits.
    if (name && qstrncmp(name, "Key_", 4) == 0) return QString::fromLatin1(name + 4);
    return Hex(quint32(key), 8);
}

TfrmScanCodes::TfrmScanCodes(QWidget* parent)
    : QWidget(parent, Qt::Window), List_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("TfrmScanCodes"));
    setWindowTitle(QStringLiteral("Scan Codes"));
    setAttribute(Qt::WA_QuitOnClose, false);
    // StrongFocus lets the window itself receive key events, since none of its children takes
    // focus.
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(
        QStringLiteral("Press any key: the newest key is at the top. Close the window to stop."),
        this));
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    // A focused button would take Space and Return itself, and those keys would never be recorded.
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QPushButton::clicked, this, &TfrmScanCodes::Clear);
    row->addStretch(1);
    row->addWidget(clear);
    column->addLayout(row);
    List_->setColumnCount(coCount);
    List_->setHeaderLabels({QStringLiteral("Key"), QStringLiteral("Qt key"),
                            QStringLiteral("Native code"), QStringLiteral("PC scan code"),
                            QStringLiteral("Text"), QStringLiteral("Modifiers")});
    List_->setRootIsDecorated(false);
    // Likewise, a focused list would use the arrow and Page keys for scrolling.
    List_->setFocusPolicy(Qt::NoFocus);
    List_->setSelectionMode(QAbstractItemView::NoSelection);
    List_->setFont(ToolFont());
    List_->header()->setStretchLastSection(true);
    column->addWidget(List_);
    resize(620, 360);
    // The last column stretches with the window, so only the first five get a fixed width.
    for (int c = 0; c < coCount - 1; ++c)
        List_->setColumnWidth(c, 100);
}

void TfrmScanCodes::Clear() {
    List_->clear();
}

bool TfrmScanCodes::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event handles Tab and Backtab as focus moves before keyPressEvent runs;
        // returning true here stops that.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            AddKey(*key);
            return true;
        }
    }
    return QWidget::event(event);
}

void TfrmScanCodes::keyPressEvent(QKeyEvent* event) {
    AddKey(*event);
    event->accept();
}

void TfrmScanCodes::AddKey(const QKeyEvent& event) {
    auto* item = new QTreeWidgetItem;
    item->setText(coKey, KeyName(event.key()));
    item->setText(coQtKey, Hex(quint32(event.key()), 8));
    const quint32 native = event.nativeScanCode();
    // Shown with at least two hex digits; a platform that reports 0 shows "00h".
    item->setText(coNative, Hex(native, 2));
    // X11 reports the Linux key code plus 8.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && native > 8)
        item->setText(coScanCode, PcScanCode(native - 8));
    item->setText(coText, VisibleText(event.text()));
    item->setText(coModifiers, ModifierText(event.modifiers()));
    if (event.isAutoRepeat())
        item->setText(coModifiers, item->text(coModifiers) + QStringLiteral(" (repeat)"));
    List_->insertTopLevelItem(0, item);
    // New rows go in at index 0, so the oldest row is last. takeTopLevelItem hands the item to the
    // caller, so it is deleted here.
    while (List_->topLevelItemCount() > MaxRows)
        delete List_->takeTopLevelItem(List_->topLevelItemCount() - 1);
}

} // namespace vantrix::tools
