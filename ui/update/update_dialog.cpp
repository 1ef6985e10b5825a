/*
 * Dialog that fetches an update-information file, shows its description, version, size, download
 * address and news, and offers the download when the announced version is newer than the program's
 * own. At most one QNetworkReply runs at a time in Reply_; a non-null Reply_ means a transfer is
 * under way. StartRequest resets the per-transfer state, and HeaderArrived, DataArrived and
 * SecondPassed update it while data comes in. RequestFinished then settles the outcome and hands
 * it to CheckFinished or DownloadFinished according to Transfer_. A download is written to the
 * chosen name plus ".tmp" and renamed only on success. The news pane lies beyond the narrow width
 * and appears when a timer widens the dialog step by step.
 */
#include "update/update_dialog.h"

#include "common/services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextDocument>

namespace vantrix::update {

namespace {
// Shown with code 404 whenever the answer was a redirection.
const QString FileNotFound = QStringLiteral("File not found.!");

// A stateless decoder reads the answer as UTF-8; if any byte sequence is invalid, the whole answer
// is read as Latin-1 instead, which accepts every byte, so a lone 0xE9 becomes é and not a
// replacement mark.
QString TextOfAnswer(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// A fixed 80 by 18 pixel label; callers keep no pointer to it.
QLabel* Caption(const QString& text, QWidget* parent, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, 80, 18);
    return label;
}

// Shows what the server sent as it is: never as markup that could load pictures or files.
QLabel* Value(QWidget* parent, int x, int y, int width) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(x, y, width, 18);
    // Selectable, so the user can copy the text, but not editable.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

// ---- address label ----------------------------------------------------------------------

TAddressLabel::TAddressLabel(QWidget* parent) : QWidget(parent) {
    // Starts with the plain tool tip; SetAddress replaces it once an address is known.
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Click to copy the address"));
}

// Keeps the full address for copying and derives the shorter text that is painted.
void TAddressLabel::SetAddress(const QString& address) {
    Address_ = address;
    // A tool tip takes markup: the address is escaped, and a very long one cut short.
    QString tip = address.left(MaxTipLength);
    // An address longer than MaxTipLength keeps its first MaxTipLength characters plus "...";
    // shorter ones are shown whole.
    if (address.size() > MaxTipLength) tip += QStringLiteral("...");
    setToolTip(address.isEmpty()
                   ? QStringLiteral("Click to copy the address")
                   : Qt::convertFromPlainText(tip + QStringLiteral("\nClick to copy the address"),
                                              Qt::WhiteSpaceNormal));
    Shorten();
}

void TAddressLabel::Shorten() {
    // Once per address, size and font: never while painting.
    Shown_ = ShortenedAddress(Address_, fontMetrics(), width());
    // Schedules a repaint with the new text.
    update();
}

// A new width can fit more or fewer characters, so the shortened text is recomputed.
void TAddressLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Shorten();
}

// Only a font change affects the fitted text; other changes are passed on untouched.
void TAddressLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) Shorten();
}

// Paints only the text computed beforehand, in dark blue, left-aligned and vertically centred.
void TAddressLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0, 0, 128));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, Shown_);
}

// Any button but the left one is ignored; the full address, not the shortened one, is copied, and
// the beep confirms the copy.
void TAddressLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QApplication::clipboard()->setText(Address_);
    QApplication::beep();
}

// ---- the dialog -------------------------------------------------------------------------

TfrmCNV::TfrmCNV(const QUrl& infoAddress, const QString& ownVersion, QWidget* parent)
    : QDialog(parent), InfoAddress_(infoAddress) {
    setObjectName(QStringLiteral("TfrmCNV"));
    setWindowTitle(QStringLiteral("Check for a product update ..."));
    // CustomizeWindowHint removes the default buttons, so only a title bar, system menu and close
    // button remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Starts at the narrow width; the news pane placed beyond NarrowWidth stays outside until the
    // dialog widens.
    setFixedSize(NarrowWidth, ClientHeight);

    auto* current = new QGroupBox(QStringLiteral("Current Application"), this);
    current->setGeometry(8, 4, 393, 62);
    Caption(QStringLiteral("Description :"), current, 10, 18);
    lblCurDesc = Value(current, 92, 18, 295);
    Caption(QStringLiteral("Version :"), current, 10, 38);
    lblCurVer = Value(current, 92, 38, 295);

    auto* fresh = new QGroupBox(QStringLiteral("New Application"), this);
    fresh->setGeometry(8, 68, 393, 102);
    Caption(QStringLiteral("Description :"), fresh, 10, 18);
    lblNewDesc = Value(fresh, 92, 18, 295);
    Caption(QStringLiteral("Version :"), fresh, 10, 38);
    lblNewVer = Value(fresh, 92, 38, 295);
    Caption(QStringLiteral("Size :"), fresh, 10, 58);
    lblNewSize = Value(fresh, 92, 58, 295);
    Caption(QStringLiteral("URL :"), fresh, 10, 78);
    // The URL uses the address label, not a plain value, so a long address is shortened and a
    // click copies it.
    lblNewURL = new TAddressLabel(fresh);
    lblNewURL->setGeometry(92, 78, 295, 18);

    // Holds a percentage; it moves only when the expected size is known.
    pbProgress = new QProgressBar(this);
    pbProgress->setGeometry(8, 176, 393, 14);
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);

    lblStatus = new QLabel(QStringLiteral("Status: ..."), this);
    lblStatus->setTextFormat(Qt::PlainText); // error texts may quote the server
    lblStatus->setGeometry(8, 194, 393, 36);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setWordWrap(true);

    const auto button = [this](const QString& text, int x, int width) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(x, 234, width, 26);
        // No button takes Enter on its own; only Check Update, made default below, does.
        b->setAutoDefault(false);
        return b;
    };
    btnCheckUpdate = button(QStringLiteral("&Check Update"), 8, 98);
    btnDownloadFile = button(QStringLiteral("&Download File"), 112, 117);
    btnAbort = button(QStringLiteral("&Abort"), 235, 80);
    btnNews = button(QStringLiteral("&News"), 321, 80);
    btnCheckUpdate->setDefault(true);
    // The download button only opens this menu; the two actions do the work.
    auto* downloadMenu = new QMenu(btnDownloadFile);
    miRightNow = downloadMenu->addAction(QStringLiteral("right now"));
    miDownloadManager =
        downloadMenu->addAction(QStringLiteral("using default \"download manager\""));
    btnDownloadFile->setMenu(downloadMenu);
    // These stay disabled until a check finds something to download or news to show.
    btnDownloadFile->setEnabled(false);
    btnAbort->setEnabled(false);
    btnNews->setEnabled(false);

    memNews = new QPlainTextEdit(this);
    // Fills the strip between NarrowWidth and WideWidth, less an 8 pixel margin on each side.
    memNews->setGeometry(NarrowWidth + 8, 8, WideWidth - NarrowWidth - 16, ClientHeight - 16);
    memNews->setReadOnly(true);
    memNews->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memNews->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(btnCheckUpdate, &QPushButton::clicked, this, &TfrmCNV::btnCheckUpdateClick);
    connect(btnAbort, &QPushButton::clicked, this, &TfrmCNV::btnAbortClick);
    connect(btnNews, &QPushButton::clicked, this, &TfrmCNV::btnNewsClick);
    connect(miRightNow, &QAction::triggered, this, &TfrmCNV::DownloadRightNowClick);
    connect(miDownloadManager, &QAction::triggered, this, &TfrmCNV::DownloadManagerClick);

    // Once a second while a size is known, SecondPassed refreshes speed and remaining time.
    SecondTimer_.setInterval(1000);
    connect(&SecondTimer_, &QTimer::timeout, this, &TfrmCNV::SecondPassed);
    NewsTimer_.setInterval(AnimationStepMs);
    // Each step changes the width by 10 pixels and clamps at the target. Closing from
    // NarrowWidth+15 goes to NarrowWidth+5, then the next step gives NarrowWidth-5, which is
    // clamped to NarrowWidth and ends the animation.
    connect(&NewsTimer_, &QTimer::timeout, this, [this] {
        int width = this->width();
        bool done = false;
        if (NewsOpening_) {
            width += 10;
            if (width > WideWidth - 1) width = WideWidth, done = true;
        } else {
            width -= 10;
            if (width < NarrowWidth + 1) width = NarrowWidth, done = true;
        }
        setFixedSize(width, ClientHeight);
        if (!done) return;
        NewsTimer_.stop();
        // Opening was centred before it started; closing is centred once the narrow width is
        // reached, and NewsMoved is emitted in both directions.
        if (!NewsOpening_) Centre(NarrowWidth);
        emit NewsMoved();
    });

    // Proxies as the desktop configures them (http_proxy and its kin).
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // A child of the dialog, so it is deleted with it.
    Network_ = new QNetworkAccessManager(this);

    // The default save prompt starts in the download folder, or the home folder when that is
    // missing. It returns an empty text on cancel, which DownloadRightNowClick treats as giving
    // up.
    AskSaveName = [this](const TSaveRequest& request) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        QFileDialog dialog(this, QStringLiteral("Save the downloaded file as"), folder,
                           request.Filters);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The filter, suffix and file name come from the request, so a .zip address proposes a
        // .zip name.
        dialog.selectNameFilter(request.SelectedFilter);
        dialog.setDefaultSuffix(request.DefaultSuffix);
        dialog.selectFile(request.Proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    // The default opener; a caller may replace it before exec.
    OpenInBrowser = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    lblCurDesc->setText(QApplication::applicationDisplayName());
    // Without a readable own version nothing can be compared, so Check Update is disabled and an
    // error is shown.
    if (const std::optional<TVersion> own = ReadShortVersion(ownVersion)) {
        OwnVersion_ = *own;
        lblCurVer->setText(VersionText(*own));
    } else {
        btnCheckUpdate->setEnabled(false);
        SetStatus(QStringLiteral("Could NOT get the Vantrix version info from the exe file.!\n"
                                 "File may be defected.! Please re-install the Vantrix ..."),
                  Qt::red);
    }
}

// abort can emit finished at once; disconnecting first keeps that from reaching this dialog's
// slots while it is being destroyed.
TfrmCNV::~TfrmCNV() {
    if (Reply_) {
        Reply_->disconnect(this);
        Reply_->abort();
    }
}

// Escape or closing the window aborts a running transfer first; its finished signal still reaches
// RequestFinished, which closes a download's file.
void TfrmCNV::reject() {
    if (Reply_) Reply_->abort();
    QDialog::reject();
}

void TfrmCNV::SetStatus(const QString& text, Qt::GlobalColor color) {
    // Called for every block received: the colour is set only when it changes.
    if (color != StatusColor_) {
        StatusColor_ = color;
        QPalette palette = lblStatus->palette();
        palette.setColor(QPalette::WindowText, color);
        lblStatus->setPalette(palette);
    }
    // Setting the same text again is skipped.
    if (lblStatus->text() != text) lblStatus->setText(text);
}

void TfrmCNV::ShowError(int code, const QString& message) {
    // For example, code 404 with FileNotFound reads "Error (404) : File not found.!".
    SetStatus(QStringLiteral("Error (%1) : %2").arg(code).arg(message), Qt::red);
}

void TfrmCNV::ShowSize(qint64 size) {
    lblNewSize->setText(GroupedNumber(size) + QStringLiteral(" bytes"));
}

// Centres for the width given, not the current one, so a growing dialog is placed where its final
// size fits; the current height is used. Nothing moves when there is no screen.
void TfrmCNV::Centre(int width) {
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QPoint centre = screen->availableGeometry().center();
    move(centre.x() - width / 2, centre.y() - height() / 2);
}

// NewsOpen_ is the target state and changes at once, so a click during the animation reverses it;
// NewsOpening_ gives the timer its direction.
void TfrmCNV::AnimateNews(bool open) {
    NewsOpen_ = open;
    NewsOpening_ = open;
    if (open) Centre(WideWidth + 3);
    NewsTimer_.start();
}

void TfrmCNV::btnNewsClick() {
    AnimateNews(!NewsOpen_);
}

// Ignored while a transfer runs; the controls are locked until CheckFinished, which also restores
// line wrapping.
void TfrmCNV::btnCheckUpdateClick() {
    if (Reply_) return;
    SetStatus(QStringLiteral("Connecting ..."), Qt::blue);
    btnCheckUpdate->setEnabled(false);
    btnDownloadFile->setEnabled(false);
    btnAbort->setEnabled(true);
    pbProgress->setValue(0);
    memNews->setLineWrapMode(QPlainTextEdit::NoWrap);
    StartRequest(InfoAddress_, TTransfer::trCheck);
}

void TfrmCNV::btnAbortClick() {
    if (Reply_) Reply_->abort();
}

// Clears everything from the previous transfer. ExpectedSize_ is kept, so a download still has the
// size read from the information file when the server announces none.
void TfrmCNV::StartRequest(const QUrl& url, TTransfer kind) {
    Transfer_ = kind;
    Requested_ = url;
    Received_.clear();
    Status200_ = false;
    ReceivedBytes_ = 0;
    ReceivedAtSecond_.clear();
    WriteError_.clear();
    TooLarge_ = false;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible)"));
    request.setRawHeader("Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    // A redirection is reported, not followed: the answer must come from the address asked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // From here Reply_ marks a running transfer; every handler checks it first.
    Reply_ = Network_->get(request);
    // The information file is small: never hold more of it than the cap allows.
    if (kind == TTransfer::trCheck) Reply_->setReadBufferSize(MaxAnswer + 1);
    // The dialog is the context of every connection, so none outlives it.
    connect(Reply_, &QNetworkReply::requestSent, this,
            [this] { SetStatus(QStringLiteral("Connected ..."), Qt::blue); });
    connect(Reply_, &QNetworkReply::metaDataChanged, this, &TfrmCNV::HeaderArrived);
    connect(Reply_, &QNetworkReply::readyRead, this, &TfrmCNV::DataArrived);
    connect(Reply_, &QNetworkReply::finished, this, &TfrmCNV::RequestFinished);
}

void TfrmCNV::HeaderArrived() {
    // metaDataChanged may come more than once; Status200_ makes the setup run once, and only for
    // status 200. Other statuses are judged in RequestFinished.
    if (!Reply_ || Status200_) return;
    if (Reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) return;
    Status200_ = true;
    // Keeps the current text but turns it blue.
    SetStatus(lblStatus->text(), Qt::blue);
    ElapsedSeconds_ = 0;
    // Second zero is remembered as 0 bytes, the base of the speed.
    ReceivedAtSecond_ = {0};
    // A missing Content-Length reads as 0, and the size known before is kept.
    const qint64 announced = Reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // Only the information file is capped; a download may be of any size.
    if (Transfer_ == TTransfer::trCheck && announced > MaxAnswer) {
        RefuseTooLarge();
        return;
    }
    if (announced > 0) {
        ExpectedSize_ = announced;
        ShowSize(announced);
    }
    if (ExpectedSize_ > 0) SecondTimer_.start();
}

// Everything is read even when it is dropped, so the reply's buffer never fills. Data before a 200
// header, after a write error or after the size refusal is discarded.
void TfrmCNV::DataArrived() {
    if (!Reply_ || !Reply_->isOpen()) return;
    const QByteArray block = Reply_->readAll();
    if (!Status200_ || block.isEmpty() || !WriteError_.isEmpty() || TooLarge_) return;
    ReceivedBytes_ += block.size();
    if (Transfer_ == TTransfer::trCheck) {
        // Exactly MaxAnswer bytes are accepted; one more refuses the answer.
        if (Received_.size() + block.size() > MaxAnswer) {
            RefuseTooLarge();
            return;
        }
        Received_ += block;
    } else if (File_->write(block) != block.size()) {
        WriteError_ = File_->errorString();
        Reply_->abort();
        return;
    }
    // For example, 250 of an expected 1000 bytes gives 25; more than announced stays at 100.
    if (ExpectedSize_ > 0)
        pbProgress->setValue(int(qMin<qint64>(100, ReceivedBytes_ * 100 / ExpectedSize_)));
    else
        SetStatus(
            QStringLiteral("Receiving file...   %1 bytes received so far...").arg(ReceivedBytes_),
            Qt::blue);
}

// The abort leads to RequestFinished, which reports TooLarge_ ahead of the cancellation.
void TfrmCNV::RefuseTooLarge() {
    TooLarge_ = true;
    Received_.clear();
    Reply_->abort();
}

void TfrmCNV::SecondPassed() {
    ++ElapsedSeconds_;
    // The speed of the last few seconds: what arrived since the oldest remembered second.
    ReceivedAtSecond_.push_back(ReceivedBytes_);
    // At most SpeedSeconds+1 samples are kept, so the speed spans up to SpeedSeconds seconds.
    if (ReceivedAtSecond_.size() > SpeedSeconds + 1) ReceivedAtSecond_.pop_front();
    // No estimate without data or a known size; this also keeps the divisions below from dividing
    // by zero.
    if (ReceivedBytes_ <= 0 || ExpectedSize_ <= 0) return;
    // The average rate so far projects the total time: 1000 bytes expected, 250 received after 5
    // seconds gives 20 seconds, so 15 remain.
    const qint64 total = ExpectedSize_ * ElapsedSeconds_ / ReceivedBytes_;
    const qint64 recent = ReceivedAtSecond_.size() > 1
                              ? ReceivedAtSecond_.back() - ReceivedAtSecond_.front()
                              : ReceivedBytes_;
    // With samples 0, 100 and 250, the speed is 250 bytes over 2 seconds, shown as 0.1 KB/sec.
    const double seconds = ReceivedAtSecond_.size() > 1 ? ReceivedAtSecond_.size() - 1 : 1;
    SetStatus(QStringLiteral("Receiving file...   %1 of %2 bytes received\n"
                             "Speed: %3 KB/sec   Elapsed: %4 secs   Remaining: %5 secs")
                  .arg(GroupedNumber(ReceivedBytes_), GroupedNumber(ExpectedSize_))
                  .arg(double(recent) / seconds / 1024.0, 0, 'f', 1)
                  .arg(ElapsedSeconds_)
                  .arg(qMax<qint64>(0, total - ElapsedSeconds_)),
              Qt::blue);
}

void TfrmCNV::RequestFinished() {
    if (!Reply_) return;
    // Takes any bytes still buffered before the outcome is judged.
    DataArrived();
    SecondTimer_.stop();
    QNetworkReply* reply = Reply_;
    // Cleared before the handlers run, so the guards see no transfer and a new one can start; the
    // reply is deleted later because this runs inside its own signal.
    Reply_ = nullptr;
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A 3xx status or a final address other than the one asked counts as redirected.
    const bool redirected = (status >= 300 && status < 400) || reply->url() != Requested_;
    bool ok = false;
    // The write error and the size refusal come first because both abort the reply themselves;
    // their messages take the place of "Aborted".
    if (!WriteError_.isEmpty()) {
        SetStatus(QStringLiteral("Could NOT write the downloaded file : ") + WriteError_, Qt::red);
    } else if (TooLarge_) {
        SetStatus(QStringLiteral("Error : the update information is larger than %1 KiB; it was "
                                 "refused.")
                      .arg(MaxAnswer / 1024),
                  Qt::red);
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        ShowError(int(reply->error()), QStringLiteral("Aborted"));
    } else if (redirected) {
        // Any redirection is reported as not found.
        ShowError(404, FileNotFound);
    } else if (status >= 400) {
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        ShowError(status, reason.isEmpty() ? reply->errorString() : reason);
    } else if (reply->error() != QNetworkReply::NoError) {
        ShowError(int(reply->error()), reply->errorString());
    } else if (status != 200) {
        ShowError(status, reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else {
        ok = true;
    }
    // Every transfer ends through one of the two handlers, then TransferEnded is emitted, on
    // success and failure alike.
    if (Transfer_ == TTransfer::trCheck)
        CheckFinished(ok);
    else
        DownloadFinished(ok);
    Transfer_ = TTransfer::trNone;
    emit TransferEnded();
}

// On success the fields are filled from the parsed answer. ExpectedSize_ takes the announced size,
// or 0 when unreadable, for a later download. Download is enabled only when the new version
// compares higher; an unreadable version shows its error and leaves it disabled.
void TfrmCNV::CheckFinished(bool ok) {
    if (ok) {
        SetStatus(QStringLiteral("Version info received successfully..."), Qt::blue);
        const QString text = TextOfAnswer(Received_);
        memNews->setPlainText(text);
        Info_ = ParseUpdateInfo(text);
        lblNewDesc->setText(Info_.AppDesc);
        lblNewVer->setText(Info_.AppVer);
        const std::optional<qint64> size = ReadSize(Info_.AppSize);
        ExpectedSize_ = size.value_or(0);
        if (size)
            ShowSize(*size);
        else
            lblNewSize->clear();
        lblNewURL->SetAddress(Info_.AppURL);
        memNews->setPlainText(Info_.News);
        btnNews->setEnabled(Info_.HasNews);
        const TVersionRead newest = ReadVersion(Info_.AppVer);
        if (!newest.Error.isEmpty()) {
            SetStatus(newest.Error, Qt::red);
        } else {
            btnDownloadFile->setEnabled(CompareVersions(newest.Numbers, OwnVersion_) > 0);
        }
    } else {
        // A failed check shows "..." as the size.
        lblNewSize->setText(QStringLiteral("..."));
    }
    btnCheckUpdate->setEnabled(true);
    btnAbort->setEnabled(false);
    Received_.clear();
    memNews->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The news pane opens by itself when news arrived and it is closed.
    if (btnNews->isEnabled() && !NewsOpen_) AnimateNews(true);
}

// Ignored while a transfer runs; the address must pass IsWebAddress before anything else changes.
void TfrmCNV::DownloadRightNowClick() {
    if (Reply_) return;
    const QUrl address(Info_.AppURL);
    if (!IsWebAddress(address)) {
        SetStatus(QStringLiteral("The download address is not a web address : ") + Info_.AppURL,
                  Qt::red);
        return;
    }
    btnCheckUpdate->setEnabled(false);
    btnDownloadFile->setEnabled(false);
    btnAbort->setEnabled(true);
    pbProgress->setValue(0);

    TSaveRequest request;
    request.Proposed = Info_.AppURL.mid(Info_.AppURL.lastIndexOf(QLatin1Char('/')) + 1);
    request.Filters = QStringLiteral("Executables (*.exe);;Zip Files (*.zip);;All Files (*)");
    request.DefaultSuffix = QStringLiteral("exe");
    const QString lower = Info_.AppURL.toLower();
    if (lower.endsWith(QLatin1String(".zip"))) {
        request.SelectedFilter = QStringLiteral("Zip Files (*.zip)");
        request.DefaultSuffix = QStringLiteral("zip");
    } else if (lower.endsWith(QLatin1String(".exe"))) {
        request.SelectedFilter = QStringLiteral("Executables (*.exe)");
    } else {
        request.SelectedFilter = QStringLiteral("All Files (*)");
    }
    const QString target = AskSaveName ? AskSaveName(request) : QString();
    if (target.isEmpty()) {
        // A cancelled prompt only unlocks the controls again.
        EndTransferControls();
        return;
    }
    SetStatus(QStringLiteral("Connecting ..."), Qt::blue);
    // Written with the usual permissions (never executable) under a name nobody runs.
    File_ = std::make_unique<QFile>(target + QStringLiteral(".tmp"));
    // Truncate empties any .tmp left by an earlier attempt.
    if (!File_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        SetStatus(QStringLiteral("Could NOT create the file \"%1\" : %2")
                      .arg(File_->fileName(), File_->errorString()),
                  Qt::red);
        File_.reset();
        EndTransferControls();
        return;
    }
    // Remembered for the rename in DownloadFinished.
    Target_ = target;
    StartRequest(address, TTransfer::trDownload);
}

void TfrmCNV::DownloadFinished(bool ok) {
    // The temporary file is closed in every outcome; on failure it is left under its .tmp name.
    const QString temporary = File_->fileName();
    File_->close();
    File_.reset();
    if (ok) {
        const QFileInfo existing(Target_);
        if (existing.isSymLink()) {
            QFile::remove(Target_); // the link goes, never the file it points to
        } else if (existing.exists()) {
            // A read-only existing target is made writable by its owner before it is removed.
            QFile::setPermissions(Target_, QFile::permissions(Target_) | QFile::WriteOwner |
                                               QFile::WriteUser);
            QFile::remove(Target_);
        }
        // If the rename fails, the user is told where the data is; the status still reports the
        // file as received.
        if (!QFile::rename(temporary, Target_)) {
            QApplication::beep();
            ui::ShowMessageBox(QStringLiteral("Could NOT rename the downloaded file.! Please "
                                              "rename manually...\n\nFile saved as: \"") +
                                   temporary + QStringLiteral("\"\n"),
                               TMessageKind::mkError, false);
        }
        SetStatus(QStringLiteral("File received successfully..."), Qt::blue);
    }
    EndTransferControls();
}

// Download is enabled again even after a failure or cancel, since the information already holds an
// address.
void TfrmCNV::EndTransferControls() {
    btnCheckUpdate->setEnabled(true);
    btnDownloadFile->setEnabled(true);
    btnAbort->setEnabled(false);
}

// Does not use Reply_: the address is only handed to the browser, so it also works while a
// transfer runs.
void TfrmCNV::DownloadManagerClick() {
    const QUrl address(Info_.AppURL);
    if (!IsWebAddress(address)) {
        SetStatus(QStringLiteral("The download address is not a web address : ") + Info_.AppURL,
                  Qt::red);
        return;
    }
    // A missing opener counts as a failure.
    if (!OpenInBrowser || !OpenInBrowser(address))
        SetStatus(QStringLiteral("Could NOT hand the address to the web browser."), Qt::red);
}

} // namespace vantrix::update
