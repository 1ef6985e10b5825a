#include "common/services.h"

#include <QApplication>
#include <QAudioDevice>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>

namespace vantrix::ui {

// ---- prompts --------------------------------------------------------------------------------

namespace {
TPromptHandler& RealPrompts() {
    static TPromptHandler real;
    return real;
}
TPromptHandler* CurrentPrompts = nullptr;

QMessageBox::Icon IconOf(TMessageKind kind) {
    switch (kind) {
    case TMessageKind::mkError: return QMessageBox::Critical;
    case TMessageKind::mkWarning: return QMessageBox::Warning;
    case TMessageKind::mkInformation: return QMessageBox::Information;
    case TMessageKind::mkConfirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Every box is captioned with the application title, exactly.
const QString BoxCaption = QStringLiteral("Vantrix \u00B5p Simulator");

// The default extension follows the chosen type: the type's first extension ("a85" for
// "*.a85", "htm" for "*.htm;*.html"); a type without one ("All files") proposes "a85".
QString SuffixOfType(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QString patterns = filter.mid(filter.lastIndexOf(QLatin1Char('(')));
    const QRegularExpressionMatch match = pattern.match(patterns);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("a85");
}

void FollowTypeWithSuffix(QFileDialog& dialog) {
    dialog.setDefaultSuffix(SuffixOfType(dialog.selectedNameFilter()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& chosen) { dialog.setDefaultSuffix(SuffixOfType(chosen)); });
}

QWidget* DialogParent() {
    QWidget* parent = QApplication::activeModalWidget();
    return parent ? parent : QApplication::activeWindow();
}
} // namespace

void KeepAboveToolWindows(QWidget& box) {
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

namespace {
// The frame draws the caption in a bold face of about the application's size, beside the
// window's icon and buttons: the width a box needs for it, within the screen.
int CaptionWidth(const QWidget& box) {
    QFont font = QApplication::font();
    font.setBold(true);
    const int frameRoom = 160;
    int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + frameRoom;
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width() - 40);
    return width;
}

// A message box sizes itself from its text and sets that size fixed, so a short text leaves
// no room for the caption: a blank row as wide as the caption needs keeps it whole.
void KeepCaptionWhole(QMessageBox& box) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(CaptionWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

void WidenForCaption(QWidget& box) {
    box.setMinimumWidth(std::max(box.minimumWidth(), CaptionWidth(box)));
}

void TPromptHandler::MessageBox(const QString& text, TMessageKind kind) {
    QMessageBox box(IconOf(kind), BoxCaption, text, QMessageBox::Ok, DialogParent());
    KeepCaptionWhole(box);
    KeepAboveToolWindows(box);
    ApplyNormalCursor(&box);
    box.exec();
}

QMessageBox::StandardButton TPromptHandler::Question(const QString& text,
                                                     QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::Question, BoxCaption, text, buttons, DialogParent());
    // The program's only "to all" question is the replace prompt, whose button reads "All".
    if (QAbstractButton* all = box.button(QMessageBox::YesToAll)) all->setText(QObject::tr("&All"));
    // The question about a file changed on disk: reload it, or overwrite it with the page.
    if (QAbstractButton* reload = box.button(QMessageBox::Retry))
        reload->setText(QObject::tr("&Reload"));
    if (QAbstractButton* overwrite = box.button(QMessageBox::Ignore)) {
        overwrite->setText(QObject::tr("&Overwrite"));
        // Enter by habit neither discards the page nor the other program's text.
        box.setDefaultButton(QMessageBox::Cancel);
    }
    KeepCaptionWhole(box);
    KeepAboveToolWindows(box);
    ApplyNormalCursor(&box);
    return QMessageBox::StandardButton(box.exec());
}

TPromptHandler::TOpenResult TPromptHandler::OpenFileNames(const QString& title,
                                                          const QString& directory,
                                                          const QString& filter) {
    TOpenDialog dialog(DialogParent(), title, directory, filter);
    auto* readOnly = new QCheckBox(QObject::tr("Open as &read-only"), &dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
    TOpenResult result;
    if (dialog.exec() == QDialog::Accepted) {
        result.Files = dialog.selectedFiles();
        result.ReadOnly = readOnly->isChecked();
    }
    return result;
}

const QString& SaveDialogFilter() {
    static const QString filter = QStringLiteral(
        "*.a85 (*.a85);;*.asm (*.asm);;*.pas (*.pas);;*.c (*.c);;*.txt (*.txt);;"
        "*.htm;*.html (*.htm *.html);;*.rtf (*.rtf);;All Programming files (*.a85 *.asm *.pas "
        "*.c);;All files (*)");
    return filter;
}

QString TPromptHandler::SaveFileName(const QString& title, const QString& proposed,
                                     const QString& filter, int type) {
    QFileDialog dialog(DialogParent(), title, QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = dialog.nameFilters();
    if (type >= 1 && type <= filters.size()) dialog.selectNameFilter(filters[type - 1]);
    FollowTypeWithSuffix(dialog);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

TOpenDialog::TOpenDialog(QWidget* parent, const QString& title, const QString& directory,
                         const QString& filter)
    : QFileDialog(parent, title, directory, filter) {
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    FollowTypeWithSuffix(*this);
    // The dialog turns its Open button off whenever the typed name does not exist; such a
    // name is asked about in accept() instead, so the button stays on while a name is typed.
    Name_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        Open_ = buttons->button(QDialogButtonBox::Open);
    if (!Name_ || !Open_) return;
    Open_->installEventFilter(this);
    connect(Name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty()) Open_->setEnabled(true);
    });
}

bool TOpenDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Open_ && event->type() == QEvent::EnabledChange && !Open_->isEnabled() &&
        !Name_->text().trimmed().isEmpty())
        Open_->setEnabled(true);
    return QFileDialog::eventFilter(watched, event);
}

void TOpenDialog::accept() {
    const QStringList files = selectedFiles();
    QStringList missing;
    for (const QString& file : files)
        if (!QFileInfo::exists(file)) missing << file;
    if (missing.isEmpty()) {
        QFileDialog::accept();
        return;
    }
    for (const QString& file : missing)
        if (Prompts().Question(QDir::toNativeSeparators(file) +
                                   QStringLiteral("\nThis file does not exist.\nCreate the file?"),
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    QDialog::accept(); // past the dialog's own check that every name exists
}

TPromptHandler* SetPromptHandler(TPromptHandler* handler) {
    TPromptHandler* previous = CurrentPrompts;
    CurrentPrompts = handler;
    return previous;
}

TPromptHandler& Prompts() {
    return CurrentPrompts ? *CurrentPrompts : RealPrompts();
}

void ShowMessageBox(const QString& text, TMessageKind kind, bool sound) {
    if (sound) PlaySoundEffect(seError);
    Prompts().MessageBox(text, kind);
}

void ShowMessageBox(const TMessage& message) {
    ShowMessageBox(QString::fromStdString(message.Text), message.Kind, message.ErrorSound);
}

// ---- sounds ---------------------------------------------------------------------------------

bool SoundAvailable() {
    // Asked once: a machine without an output device (a test run, a server) stays silent
    // instead of retrying and warning on every effect.
    static const bool available = !QMediaDevices::audioOutputs().isEmpty();
    return available;
}

namespace {
TSoundListener& SoundListener() {
    static TSoundListener listener;
    return listener;
}
} // namespace

TSoundListener SetSoundListener(TSoundListener listener) {
    TSoundListener previous = std::move(SoundListener());
    SoundListener() = std::move(listener);
    return previous;
}

void PlaySoundEffect(int sound) {
    static const char* resources[] = {":/error.wav", ":/click.wav", ":/over.wav"};
    if (sound < 0 || sound > 2) return;
    if (SoundListener()) SoundListener()(sound);
    if (!SoundAvailable()) return;
    static std::array<QPointer<QSoundEffect>, 3> effects;
    QPointer<QSoundEffect>& effect = effects[sound];
    if (!effect) {
        effect = new QSoundEffect(qApp);
        effect->setSource(QUrl(QStringLiteral("qrc") + resources[sound]));
    }
    if (effect->isPlaying()) return;
    effect->play();
}

// ---- cursors --------------------------------------------------------------------------------

namespace {
QPixmap ArrowPixmap() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 18);
    arrow.lineTo(5.5, 14);
    arrow.lineTo(8.5, 21);
    arrow.lineTo(11.5, 19.5);
    arrow.lineTo(8.5, 13);
    arrow.lineTo(14, 13);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(QColor(255, 255, 230));
    painter.drawPath(arrow);
    return pixmap;
}

constexpr int BusyFrames = 8;

QCursor BusyFrame(int frame) {
    QPixmap pixmap = ArrowPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(22, 22);
    for (int dot = 0; dot < BusyFrames; ++dot) {
        const double angle = 2 * 3.14159265 * dot / BusyFrames;
        const int age = (dot - frame + BusyFrames) % BusyFrames;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 128, 255 - age * 28));
        painter.drawEllipse(centre + QPointF(6.5 * std::cos(angle), 6.5 * std::sin(angle)), 2.0,
                            2.0);
    }
    return QCursor(pixmap, 1, 1);
}

// Steps the busy cursor while at least one guard is alive and events are processed.
class TBusyAnimator : public QObject {
public:
    int Depth = 0;
    int Frame = 0;
    QTimer Timer;
    TBusyAnimator() {
        Timer.setInterval(100);
        connect(&Timer, &QTimer::timeout, this, [this] {
            Frame = (Frame + 1) % BusyFrames;
            QApplication::changeOverrideCursor(BusyFrame(Frame));
        });
    }
};

TBusyAnimator& Animator() {
    static auto* animator = new TBusyAnimator;
    return *animator;
}
} // namespace

const QCursor& NormalCursor() {
    static const QCursor cursor(ArrowPixmap(), 1, 1);
    return cursor;
}

QCursor BusyCursor() {
    return BusyFrame(Animator().Frame);
}

void ApplyNormalCursor(QWidget* root) {
    if (!root) return;
    if (!root->testAttribute(Qt::WA_SetCursor)) root->setCursor(NormalCursor());
    for (QWidget* child : root->findChildren<QWidget*>())
        if (!child->testAttribute(Qt::WA_SetCursor)) child->setCursor(NormalCursor());
}

TBusyCursor::TBusyCursor() {
    TBusyAnimator& animator = Animator();
    QApplication::setOverrideCursor(BusyFrame(animator.Frame));
    if (animator.Depth++ == 0) animator.Timer.start();
}

TBusyCursor::~TBusyCursor() {
    TBusyAnimator& animator = Animator();
    if (--animator.Depth == 0) animator.Timer.stop();
    QApplication::restoreOverrideCursor();
}

} // namespace vantrix::ui
