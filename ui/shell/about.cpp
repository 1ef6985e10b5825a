/*
 * Builds the About dialog, the startup splash window and two small widgets used in the About box:
 * a label that opens or copies an address, and a black panel whose lines creep upward on a timer.
 * The About box is a fixed-size row holding a picture and a column of labels. It swallows Escape,
 * and it restores itself whenever it is minimised. The splash closes itself after ShowMs through a
 * single-shot timer and refuses every earlier close until that timer sets MayClose_. Both windows
 * are centred on the primary screen's available area before they are shown.
 */
#include "shell/about.h"

#include "common/services.h"
#include "shell/icons.h"
#include "vantrix_version.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace vantrix::shell {

// The string comes from the VANTRIX_VERSION macro at build time; the About box and the splash both
// show it.
QString ProductVersion() {
    return QStringLiteral(VANTRIX_VERSION);
}

namespace {
// Shared by the About box and the splash so both show the same line.
const QString Tagline = QStringLiteral("An 8085 microprocessor simulator for the classroom");

// Makes the window's centre match the centre of the available area. With no primary screen the
// window stays where it is. The size is fixed, so rect() is already right before show. Example: a
// 592x422 box on a 1920x1040 area at the origin goes to (959-295, 519-210) = (664, 309).
void CentreOnScreen(QWidget* window) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
} // namespace

// ---- link label -----------------------------------------------------------------------------

TLinkLabel::TLinkLabel(const QString& address, QWidget* parent)
    : QLabel(address, parent), Address_(address) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Right click to copy the shortcut"));
    setStyleSheet(QStringLiteral("color: navy;"));
}

// A right click only copies and returns. A left click opens the address. Every other button is
// ignored.
void TLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        QApplication::clipboard()->setText(Address_);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Text with an '@' and no scheme is taken as a mail address and gets a mailto: prefix.
        // Anything else is left to QUrl::fromUserInput to turn into a URL.
        const QUrl url = Address_.contains('@') && !Address_.contains("://")
                             ? QUrl(QStringLiteral("mailto:") + Address_)
                             : QUrl::fromUserInput(Address_);
        QDesktopServices::openUrl(url);
    }
}

// Hover highlight; leaveEvent restores the same navy style the constructor sets.
void TLinkLabel::enterEvent(QEnterEvent*) {
    setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
}

void TLinkLabel::leaveEvent(QEvent*) {
    setStyleSheet(QStringLiteral("color: navy;"));
}

// ---- scrolling credits ---------------------------------------------------------------------

TScrollingCredits::TScrollingCredits(const QStringList& lines, QWidget* parent)
    : QWidget(parent), Lines_(lines) {
    setAutoFillBackground(false);
    Timer_.setInterval(50);
    // One cycle is the height of all the text plus the widget's own height, so the offset wraps
    // only after the last line has left the top. Example: 8 lines of 15 px in a 70 px panel give a
    // cycle of 190, a round of 9.5 s at 50 ms per step. The cycle > 0 test avoids a modulo by zero
    // for an empty list in a zero-height widget.
    connect(&Timer_, &QTimer::timeout, this, [this] {
        const int cycle = int(Lines_.size()) * fontMetrics().height() + height();
        Offset_ = cycle > 0 ? (Offset_ + 1) % cycle : 0;
        update();
    });
    Timer_.start();
}

void TScrollingCredits::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(QColor(0, 220, 150));
    const int lineHeight = fontMetrics().height();
    // At offset 0 the first line sits just below the bottom edge, so the text scrolls in from
    // below. Empty strings in the list take a full line and show as gaps.
    int y = height() - Offset_;
    for (const QString& line : Lines_) {
        p.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

// ---- About box ------------------------------------------------------------------------------

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmAbout"));
    setWindowTitle(QStringLiteral("About Vantrix ..."));
    // No border icons: a title only (Alt+F4 still closes the box).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The fixed size matches the 303x421 picture plus the text panel, which gets the rest of the
    // width through its stretch of 1.
    setFixedSize(592, 422);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* picture = new QLabel(this);
    picture->setPixmap(AboutPicture(303, 421));
    picture->setFixedSize(303, 421);
    row->addWidget(picture);

    auto* panel = new QFrame(this);
    row->addWidget(panel, 1);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* name = new QLabel(QStringLiteral("Vantrix"), panel);
    QFont nameFont(QStringLiteral("Times New Roman"), 26, QFont::Bold);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: #006060;"));
    // A blur radius of 0 gives a hard grey copy of the name, offset by 2 px down and right.
    auto* shadow = new QGraphicsDropShadowEffect(name);
    shadow->setColor(QColor(128, 128, 128));
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(0);
    name->setGraphicsEffect(shadow);
    column->addWidget(name);
    auto* tagline = new QLabel(Tagline, panel);
    tagline->setWordWrap(true);
    QFont bold = tagline->font();
    bold.setBold(true);
    tagline->setFont(bold);
    column->addWidget(tagline);
    column->addWidget(new QLabel(QStringLiteral("Version %1").arg(ProductVersion()), panel));
    auto* dedication =
        new QLabel(QStringLiteral("For everyone who learns how a processor thinks."), panel);
    dedication->setWordWrap(true);
    QFont italic = dedication->font();
    italic.setItalic(true);
    dedication->setFont(italic);
    column->addWidget(dedication);
    auto* usage = new QLabel(
        QStringLiteral(
            "Write 8085 source in the editor, press Ctrl+F9 to compile and "
            "Ctrl+F10 to debug it. Help: F1, or Help/Vantrix_Help.htm beside the program."),
        panel);
    usage->setWordWrap(true);
    column->addWidget(usage);

    auto* contacts = new QGroupBox(QStringLiteral("Contacts"), panel);
    auto* links = new QVBoxLayout(contacts);
    links->setContentsMargins(8, 4, 8, 4);
    links->addWidget(new TLinkLabel(QStringLiteral("vantrix@example.org"), contacts));
    links->addWidget(new TLinkLabel(QStringLiteral("https://vantrix.example.org"), contacts));
    column->addWidget(contacts);

    // The fixed height of 70 is also the widget height used in the credits' scroll cycle.
    auto* credits = new TScrollingCredits(
        {QStringLiteral("Thanks to"), QString(), QStringLiteral("the students who tested it"),
         QStringLiteral("the teachers who asked for it"),
         QStringLiteral("the makers of Qt and QScintilla"),
         QStringLiteral("the Liberation fonts project"), QString(),
         QStringLiteral("and Intel's 8085, still teaching")},
        panel);
    credits->setFixedHeight(70);
    column->addWidget(credits);
    // The stretch pushes the Ok button to the bottom of the column.
    column->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), panel);
    // As the default button, Ok is pressed by Enter and accepts the dialog; this and the window
    // manager's close are the ways out, since Escape is swallowed.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(ok, 0, Qt::AlignRight);
    ui::ApplyNormalCursor(this);
    // Centred in the constructor; this works because the size is already fixed.
    CentreOnScreen(this);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event) {
    // Accepting the event stops it here, so QDialog's default handling of Escape, which rejects
    // the dialog, never runs.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmAbout::changeEvent(QEvent* event) {
    // The base class handles the event first. Only a state change that left the window minimised
    // goes further.
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized))
        return;
    // The restore is queued to the event loop so it runs after the current state change has
    // finished. Clearing only the minimised bit keeps any other state bits.
    QTimer::singleShot(0, this, [this] {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    });
}

// ---- splash ---------------------------------------------------------------------------------

TfrmSplash::TfrmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TfrmSplash"));
    // The splash has no parent and frees itself once a close is accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(398, 144);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(3);
    panel->setStyleSheet(QStringLiteral("QFrame { background: black; }"));
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(9, 6, 9, 6);
    column->setSpacing(2);
    auto* picture = new QLabel(panel);
    picture->setPixmap(SplashPicture(374, 54));
    picture->setFixedSize(374, 54);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto* name = new QLabel(QStringLiteral("Vantrix %1").arg(ProductVersion()), panel);
    QFont nameFont(QStringLiteral("Times New Roman"));
    nameFont.setPixelSize(23);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: silver; background: black;"));
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    auto* tagline = new QLabel(Tagline, panel);
    QFont tagFont(QStringLiteral("Times New Roman"));
    tagFont.setPixelSize(16);
    tagFont.setBold(true);
    tagline->setFont(tagFont);
    tagline->setStyleSheet(QStringLiteral("color: silver; background: black;"));
    tagline->setAlignment(Qt::AlignCenter);
    column->addWidget(tagline);
    setCursor(ui::NormalCursor());
    CentreOnScreen(this);

    Timer_.setSingleShot(true);
    Timer_.setInterval(ShowMs);
    // MayClose_ is set before close(), so closeEvent accepts this close and WA_DeleteOnClose then
    // deletes the window.
    connect(&Timer_, &QTimer::timeout, this, [this] {
        MayClose_ = true;
        close();
    });
    Timer_.start();
}

void TfrmSplash::closeEvent(QCloseEvent* event) {
    // Any close before the timer fires, from the window manager or from the application closing
    // windows, is ignored.
    if (MayClose_)
        event->accept();
    else
        event->ignore();
}

void TfrmSplash::keyPressEvent(QKeyEvent* event) {
    // Every key is swallowed so the splash cannot be dismissed from the keyboard.
    event->accept();
}

} // namespace vantrix::shell
