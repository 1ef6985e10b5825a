// The product update check against a small HTTP server on 127.0.0.1: version comparison,
// the size and news, redirections and errors, and downloads that finish, fail, are aborted
// or cannot be renamed.

#include "shell_test_support.h"
#include "update/update_dialog.h"
#include "update/update_info.h"

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantrix::update;

namespace {

// Answers GET requests from a table of paths; every request is kept for inspection.
class THttpServer : public QObject {
public:
    // Aggregate order matters to the tests: Status, Reason, ExtraHeaders, Body, HoldAfter, Silent,
    // Endless. For example, {200, "OK", {}, {}, -1, false, true} is an endless answer. The
    // defaults give 200 OK with an empty body.
    struct TResponse {
        int Status = 200;
        QByteArray Reason = "OK";
        QByteArray ExtraHeaders; // each line ending in \r\n
        QByteArray Body;
        qint64 HoldAfter = -1; // >= 0: send that many body bytes, then keep the line open
        bool Silent = false;   // never answer at all
        bool Endless = false;  // no length announced, and body bytes for as long as read
    };
    // Keyed by the path exactly as it appears in the request line, for example
    // "/products/Vantrix.ver". A path not in the table gets 404 Not Found.
    QHash<QByteArray, TResponse> Routes;
    // Each request's header block, without the closing blank line, in order of arrival.
    QList<QByteArray> Requests;

    THttpServer() {
        // Listens on a free port on the loopback address. qFatal ends the whole test run if that
        // fails.
        if (!Server_.listen(QHostAddress::LocalHost)) qFatal("cannot listen");
        // Each accepted socket gets its own readyRead handler, so several connections can be
        // answered at once.
        connect(&Server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = Server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
        });
    }
    // Built from the port chosen at listen time, without a trailing slash, so paths are appended
    // with their leading slash.
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(Server_.serverPort()); }
    QUrl Url(const QString& path) const { return QUrl(Base() + path); }

private:
    // Collects each socket's bytes until the header block ends in CRLF CRLF; a request body is
    // never read. The path is the second space-separated word of the request line, so "GET
    // /products/Vantrix.ver HTTP/1.1" gives "/products/Vantrix.ver".
    void Answer(QTcpSocket* socket) {
        QByteArray& pending = Pending_[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = pending.left(end);
        // Cleared so that a later request on the same socket starts afresh. Bytes after the header
        // are dropped.
        pending.clear();
        Requests << head;
        const QByteArray path = head.split(' ').value(1);
        const TResponse response = Routes.value(path, TResponse{404, "Not Found", {}, "no"});
        // The request is recorded but never answered, so the client waits until it gives up or is
        // aborted.
        if (response.Silent) return;
        // No Content-Length is sent, and every bytesWritten refills the queue in 16 KiB pieces
        // until at least 64 KiB is waiting. The client therefore receives data for as long as it
        // keeps reading.
        if (response.Endless) {
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            const auto more = [socket] {
                while (socket->bytesToWrite() < 65536)
                    socket->write(QByteArray(16384, 'n'));
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        // Content-Length is always the full body size, even with HoldAfter. The client thus
        // expects more bytes than it receives.
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.Status) + ' ' +
                            response.Reason +
                            "\r\nContent-Length: " + QByteArray::number(response.Body.size()) +
                            "\r\nConnection: close\r\n" + response.ExtraHeaders + "\r\n";
        // Sends only the first HoldAfter body bytes and never disconnects, so a download stays in
        // progress until the client aborts. For example, 1000 of 100000 bytes.
        if (response.HoldAfter >= 0) {
            socket->write(answer + response.Body.left(response.HoldAfter));
            return;
        }
        socket->write(answer + response.Body);
        // disconnectFromHost waits for queued bytes to be written before closing, so the whole
        // answer arrives.
        socket->disconnectFromHost();
    }
    QTcpServer Server_;
    QHash<QTcpSocket*, QByteArray> Pending_;
};

// Builds the info file as Key=value lines. The default extra text adds an AppNews line and a
// following line, which the dialog shows as news ("Faster debugger\nSecond line"). Passing ""
// leaves no AppNews line, so the news stays closed.
QByteArray InfoFile(const QByteArray& version, const QByteArray& url,
                    const QByteArray& extra = "AppNews=Faster debugger\nSecond line\n") {
    return "AppDesc=Vantrix for the classroom\nAppVer=" + version +
           "\nAppSize=1234567\nAppURL=" + url + "\nTelNo=555 0100\n" + extra;
}

// Gives an empty array when the file is missing, which then simply differs from the expected
// contents.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Wraps the dialog with scripted save-name answers. AskSaveName records every request and hands
// out the queued answers in order. When the queue is empty it returns an empty string, which the
// dialog takes as a cancelled save.
struct TDialog {
    TfrmCNV Dialog;
    QStringList SaveAnswers;
    QList<TfrmCNV::TSaveRequest> SaveRequests;
    // The first argument is the info file address; the second is the program's own version text.
    TDialog(const QUrl& info, const QString& own) : Dialog(info, own) {
        Dialog.AskSaveName = [this](const TfrmCNV::TSaveRequest& request) {
            SaveRequests << request;
            return SaveAnswers.isEmpty() ? QString() : SaveAnswers.takeFirst();
        };
        Dialog.show();
    }
    // The spy exists before the click, so an end signalled during the click is not missed. The
    // result is false if TransferEnded does not come within 10 seconds.
    bool Check() {
        QSignalSpy ended(&Dialog, &TfrmCNV::TransferEnded);
        Dialog.btnCheckUpdate->click();
        return ended.wait(10000);
    }
    // The target is queued before the menu action fires, so AskSaveName returns it when the dialog
    // asks.
    bool Download(const QString& target) {
        QSignalSpy ended(&Dialog, &TfrmCNV::TransferEnded);
        SaveAnswers << target;
        Dialog.miRightNow->trigger();
        return ended.wait(10000);
    }
};

} // namespace

class UpdateDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The offscreen platform cannot tell a window manager about fixed sizes.
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (!message.contains(QLatin1String("propagateSizeHints")))
                    previous(type, context, message);
            });
        // Removed so that no proxy setting from the environment comes between the dialog and the
        // local server.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    void infoFileVersionsAndSizesAreRead() {
        // The key is matched regardless of case, and lines may end in CRLF. The expected news
        // keeps the unrecognised Extra line ahead of the AppNews text.
        const TUpdateInfo info = ParseUpdateInfo(QStringLiteral(
            "Extra=1\r\nappver=2.0.0.1\r\nAppNews=Big news\r\nAppURL=http://h/x.zip\r\n"));
        QCOMPARE(info.AppVer, QStringLiteral("2.0.0.1"));
        QCOMPARE(info.AppURL, QStringLiteral("http://h/x.zip"));
        QVERIFY(info.HasNews);
        QCOMPARE(info.News, QStringLiteral("Extra=1\nBig news"));
        // Without an AppNews line, HasNews is false.
        QVERIFY(!ParseUpdateInfo(QStringLiteral("AppVer=1")).HasNews);

        // An empty Error means the text was read. An empty string reads as all zeros. "1.4" fails
        // on the empty third part. In "1.2.3.4.5" the last part takes the rest, "4.5". A minus
        // sign is refused.
        struct TCase {
            const char* Text;
            TVersion Numbers;
            const char* Error;
        } cases[] = {
            {"1.4.0.10", {1, 4, 0, 10}, ""},
            {"", {0, 0, 0, 0}, ""},
            {"1.4.x.0", {}, "'x' is not a valid integer value"},
            {"1.4", {}, "'' is not a valid integer value"},
            {"1.2.3.4.5", {}, "'4.5' is not a valid integer value"},
            {"1.-2.0.0", {}, "'-2' is not a valid integer value"},
        };
        for (const TCase& c : cases) {
            const TVersionRead read = ReadVersion(QString::fromLatin1(c.Text));
            QCOMPARE(read.Error, QString::fromLatin1(c.Error));
            if (read.Error.isEmpty()) QVERIFY(read.Numbers == c.Numbers);
        }
        // Parts are compared as numbers, field by field: 10 beats 9, though "10" sorts before "9"
        // as text.
        QVERIFY(CompareVersions({1, 4, 0, 10}, {1, 4, 0, 9}) > 0); // numbers, not text
        QVERIFY(CompareVersions({1, 4, 0, 9}, {1, 4, 0, 9}) == 0);
        QVERIFY(CompareVersions({1, 3, 9, 9}, {1, 4, 0, 0}) < 0);
        // Missing parts are padded with zeros. Text that is not a number gives an empty optional.
        QVERIFY(ReadShortVersion(QStringLiteral("1.0.0")) == (TVersion{1, 0, 0, 0}));
        QVERIFY(!ReadShortVersion(QStringLiteral("1.0.beta")));

        // Digits are grouped in threes with dots, so 1234567 gives "1.234.567". Three digits or
        // fewer stay ungrouped.
        QCOMPARE(GroupedNumber(1234567), QStringLiteral("1.234.567"));
        QCOMPARE(GroupedNumber(999), QStringLiteral("999"));
        QCOMPARE(ReadSize(QStringLiteral("12x")), std::nullopt);
        // The base must end in a slash; "products/Vantrix.ver" is appended to it.
        QCOMPARE(UpdateInfoUrl(QStringLiteral("https://h.example/up/")),
                 QUrl(QStringLiteral("https://h.example/up/products/Vantrix.ver")));
        QVERIFY(!IsWebAddress(QUrl(QStringLiteral("file:///etc/passwd"))));
        // The width given is exactly that of the expected text, so the result keeps the trailing
        // path parts that fit after ".../".
        QFontMetrics metrics(QApplication::font());
        const QString shortened = ShortenedAddress(
            QStringLiteral("http://host.example/a/very/long/path/to/Vantrix.zip"), metrics,
            metrics.horizontalAdvance(QStringLiteral(".../long/path/to/Vantrix.zip")));
        QCOMPARE(shortened, QStringLiteral(".../long/path/to/Vantrix.zip"));
    }

    void newerVersionEnablesDownloadAndOpensTheNews() {
        THttpServer server;
        server.Routes["/products/Vantrix.ver"].Body =
            InfoFile("1.4.0.10", server.Base().toUtf8() + "/files/Vantrix.zip");
        TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")), QStringLiteral("1.4.0.9"));
        // The dialog starts narrow and widens only when the news opens after a check.
        QCOMPARE(d.Dialog.width(), TfrmCNV::NarrowWidth);
        QCOMPARE(d.Dialog.lblCurVer->text(), QStringLiteral("1.4.0.9"));
        // The spy is made before the check because the news moves in after the transfer has ended;
        // its wait allows 5 seconds.
        QSignalSpy moved(&d.Dialog, &TfrmCNV::NewsMoved);
        QVERIFY(d.Check());
        QCOMPARE(d.Dialog.lblStatus->text(),
                 QStringLiteral("Version info received successfully..."));
        QVERIFY(!d.Dialog.StatusIsError());
        QVERIFY(d.Dialog.btnDownloadFile->isEnabled());
        QVERIFY(d.Dialog.btnCheckUpdate->isEnabled());
        QVERIFY(!d.Dialog.btnAbort->isEnabled());
        QCOMPARE(d.Dialog.lblNewDesc->text(), QStringLiteral("Vantrix for the classroom"));
        QCOMPARE(d.Dialog.lblNewVer->text(), QStringLiteral("1.4.0.10"));
        // The AppSize value 1234567 is shown grouped, followed by " bytes".
        QCOMPARE(d.Dialog.lblNewSize->text(), QStringLiteral("1.234.567 bytes"));
        QCOMPARE(d.Dialog.lblNewURL->Address(),
                 server.Base() + QStringLiteral("/files/Vantrix.zip"));
        QCOMPARE(d.Dialog.memNews->toPlainText(), QStringLiteral("Faster debugger\nSecond line"));
        QVERIFY(d.Dialog.btnNews->isEnabled());
        QVERIFY(moved.wait(5000));
        QCOMPARE(d.Dialog.width(), TfrmCNV::WideWidth);
        // The request as the server saw it.
        const QByteArray request = server.Requests.value(0);
        QVERIFY(request.startsWith("GET /products/Vantrix.ver HTTP/1.1"));
        QVERIFY(request.contains("\r\nUser-Agent: Mozilla/3.0 (compatible)"));
        QVERIFY(request.contains(
            "\r\nAccept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*"));
        // News closes again.
        d.Dialog.btnNews->click();
        QVERIFY(moved.wait(5000));
        QCOMPARE(d.Dialog.width(), TfrmCNV::NarrowWidth);
    }

    void equalOlderAndInvalidVersionsKeepDownloadOff() {
        THttpServer server;
        struct TCase {
            QByteArray Version;
            QString Status;
            bool Error;
        } cases[] = {
            {"1.4.0.9", QStringLiteral("Version info received successfully..."), false},
            {"1.3.99.99", QStringLiteral("Version info received successfully..."), false},
            {"1.4.x.0", QStringLiteral("'x' is not a valid integer value"), true},
        };
        for (const TCase& c : cases) {
            // The route is replaced on each pass. The download address is never used because
            // download stays off. The empty extra text leaves out AppNews.
            server.Routes["/products/Vantrix.ver"].Body =
                InfoFile(c.Version, "http://127.0.0.1/x.zip", "");
            TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")),
                      QStringLiteral("1.4.0.9"));
            QVERIFY(d.Check());
            QCOMPARE(d.Dialog.lblStatus->text(), c.Status);
            QCOMPARE(d.Dialog.StatusIsError(), c.Error);
            QVERIFY(!d.Dialog.btnDownloadFile->isEnabled());
            // Without an AppNews line the news stays closed.
            QVERIFY(!d.Dialog.btnNews->isEnabled());
            // No signal is awaited here, so a short wait gives any news move time to happen before
            // the width is checked.
            QTest::qWait(50);
            QCOMPARE(d.Dialog.width(), TfrmCNV::NarrowWidth);
        }
    }

    void sizeThatIsNotANumberShowsNothing() {
        THttpServer server;
        server.Routes["/products/Vantrix.ver"].Body = "AppVer=9.0.0.0\nAppSize=about 2 MB\n";
        TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")), QStringLiteral("1.0.0"));
        QVERIFY(d.Check());
        QCOMPARE(d.Dialog.lblNewSize->text(), QString());
        QVERIFY(d.Dialog.btnDownloadFile->isEnabled());
    }

    void redirectionsAndServerErrorsAreReportedInRed() {
        THttpServer server;
        // A 302 answer is shown as a red 404 "File not found.!" and is not followed: the server
        // sees a single request.
        server.Routes["/products/Vantrix.ver"] = {302, "Found", "Location: /elsewhere\r\n",
                                                  "moved"};
        TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")), QStringLiteral("1.0.0.0"));
        QVERIFY(d.Check());
        QCOMPARE(d.Dialog.lblStatus->text(), QStringLiteral("Error (404) : File not found.!"));
        QVERIFY(d.Dialog.StatusIsError());
        // The size keeps its "..." placeholder when the check fails.
        QCOMPARE(d.Dialog.lblNewSize->text(), QStringLiteral("..."));
        QCOMPARE(server.Requests.size(), 1); // not followed
        QVERIFY(d.Dialog.btnCheckUpdate->isEnabled());
        QVERIFY(!d.Dialog.btnAbort->isEnabled());

        // This path is not in the table, so the server's default 404 with reason "Not Found" is
        // shown as it came.
        TDialog missing(server.Url(QStringLiteral("/nothing/products/Vantrix.ver")),
                        QStringLiteral("1.0.0.0"));
        QVERIFY(missing.Check());
        QCOMPARE(missing.Dialog.lblStatus->text(), QStringLiteral("Error (404) : Not Found"));
    }

    // A hostile server: its markup is shown as text, never loaded; its address shortened.
    void serverTextIsShownAsPlainText() {
        THttpServer server;
        // Twenty thousand "a/" parts make an address of over 40000 characters, with markup in its
        // host part.
        QByteArray url = "http://h.example/<img src=x>/";
        for (int i = 0; i < 20000; ++i)
            url += "a/";
        url += "Vantrix.zip";
        server.Routes["/products/Vantrix.ver"].Body =
            "AppDesc=<img src=\"/dev/zero\"><b>new</b>\nAppVer=<i>2</i>.0.0.0\nAppSize=12\n"
            "AppURL=" +
            url + "\nAppNews=<h1>news</h1>\n";
        TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")), QStringLiteral("1.0.0.0"));
        QVERIFY(d.Check());
        // Plain-text format keeps server text from being read as markup.
        for (QLabel* label : {d.Dialog.lblCurDesc, d.Dialog.lblNewDesc, d.Dialog.lblNewVer,
                              d.Dialog.lblNewSize, d.Dialog.lblStatus})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(d.Dialog.lblNewDesc->text(), QStringLiteral("<img src=\"/dev/zero\"><b>new</b>"));
        // The version with markup fails to read, and the message quotes its raw text.
        QCOMPARE(d.Dialog.lblStatus->text(),
                 QStringLiteral("'<i>2</i>' is not a valid integer value"));
        QVERIFY(d.Dialog.StatusIsError());
        QCOMPARE(d.Dialog.memNews->toPlainText(), QStringLiteral("<h1>news</h1>"));
        // The tool tip takes markup: the address is escaped there, and cut short.
        const QString tip = d.Dialog.lblNewURL->toolTip();
        QVERIFY(!tip.contains(QLatin1String("<img")));
        QVERIFY(tip.contains(QLatin1String("&lt;img src=x&gt;")));
        // The tool tip stays bounded although the address is over 40000 characters long.
        QVERIFY(tip.size() < 2 * TAddressLabel::MaxTipLength);
        // Twenty thousand parts: shortened once, to the last part that fits.
        const QString shown = d.Dialog.lblNewURL->ShownText();
        QVERIFY(shown.startsWith(QLatin1String(".../")));
        QVERIFY(shown.endsWith(QLatin1String("/Vantrix.zip")));
        QVERIFY(d.Dialog.lblNewURL->fontMetrics().horizontalAdvance(shown) <=
                d.Dialog.lblNewURL->width());
        // Adding one more part, as ".../a" followed by shown.mid(3), no longer fits. So the label
        // keeps as many trailing parts as fit, and not fewer.
        QVERIFY(d.Dialog.lblNewURL->fontMetrics().horizontalAdvance(
                    QStringLiteral(".../a") + shown.mid(3)) > d.Dialog.lblNewURL->width());
        QCOMPARE(d.Dialog.lblNewURL->Address(), QString::fromLatin1(url));
        // grab() forces a paint of the label.
        d.Dialog.lblNewURL->grab(); // painting draws what was shortened
        // 200 more pixels let more parts be shown.
        d.Dialog.lblNewURL->resize(d.Dialog.lblNewURL->width() + 200, 18);
        QVERIFY(d.Dialog.lblNewURL->ShownText().size() > shown.size());
    }

    // The information file is small: more than 64 KiB is refused, announced or not, and an
    // answer that never ends stops there. Abort works before the server has said a word.
    void largeEndlessAndSilentAnswersEndInRed() {
        THttpServer server;
        struct TCase {
            const char* Name;
            THttpServer::TResponse Response;
        } cases[] = {
            {"announced", {200, "OK", {}, QByteArray(TfrmCNV::MaxAnswer + 1, 'x')}},
            {"endless", {200, "OK", {}, {}, -1, false, true}},
        };
        for (const TCase& c : cases) {
            server.Routes["/products/Vantrix.ver"] = c.Response;
            TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")),
                      QStringLiteral("1.0.0.0"));
            QVERIFY2(d.Check(), c.Name);
            QVERIFY2(d.Dialog.StatusIsError(), c.Name);
            QVERIFY2(d.Dialog.lblStatus->text().contains(QLatin1String("larger than 64 KiB")),
                     qPrintable(d.Dialog.lblStatus->text()));
            QCOMPARE(d.Dialog.lblNewSize->text(), QStringLiteral("..."));
            QVERIFY(d.Dialog.memNews->toPlainText().isEmpty());
            QVERIFY(d.Dialog.btnCheckUpdate->isEnabled());
            QVERIFY(!d.Dialog.btnAbort->isEnabled());
            // After the refusal the dialog is no longer busy, and checking can be started again.
            QVERIFY(!d.Dialog.Busy());
        }
        // Exactly at the cap is still read.
        server.Routes["/products/Vantrix.ver"] = {
            200,
            "OK",
            {},
            InfoFile("1.0.0.0", "http://h/x.zip", "AppNews=n\n")
                .leftJustified(TfrmCNV::MaxAnswer, ' ')};
        {
            // The body is padded with spaces to exactly MaxAnswer bytes and is still accepted.
            TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")),
                      QStringLiteral("1.0.0.0"));
            QVERIFY(d.Check());
            QVERIFY(!d.Dialog.StatusIsError());
        }
        // The route is reset to a default answer first, so no earlier body or flag carries over to
        // the silent case.
        server.Routes["/products/Vantrix.ver"] = {};
        server.Routes["/products/Vantrix.ver"].Silent = true;
        TDialog silent(server.Url(QStringLiteral("/products/Vantrix.ver")),
                       QStringLiteral("1.0.0.0"));
        QSignalSpy ended(&silent.Dialog, &TfrmCNV::TransferEnded);
        silent.Dialog.btnCheckUpdate->click();
        // The count reaches 4: two from the loop, one from the exact-cap check, and this one. So
        // the silent request has reached the server before Abort is pressed.
        QTRY_COMPARE(server.Requests.size(), 4);
        QVERIFY(silent.Dialog.btnAbort->isEnabled());
        silent.Dialog.btnAbort->click();
        // TransferEnded may already have fired during the click, so the count is checked before
        // waiting.
        QVERIFY(ended.count() == 1 || ended.wait(5000));
        QVERIFY(silent.Dialog.StatusIsError());
        QVERIFY(silent.Dialog.btnCheckUpdate->isEnabled());
    }

    // Own version text that cannot be read disables the check at once, so the address on port 1 is
    // never contacted.
    void ownVersionMissingDisablesTheCheck() {
        TfrmCNV dialog(QUrl(QStringLiteral("http://127.0.0.1:1/products/Vantrix.ver")),
                       QStringLiteral("unknown"));
        QVERIFY(!dialog.btnCheckUpdate->isEnabled());
        QVERIFY(dialog.StatusIsError());
        QVERIFY(dialog.lblStatus->text().startsWith(
            QStringLiteral("Could NOT get the Vantrix version info from the exe file.!\n")));
    }

    void downloadIsRenamedFromItsTemporaryFile() {
        THttpServer server;
        QTemporaryDir dir;
        // At 300000 bytes, the download is larger than MaxAnswer, and it still completes.
        const QByteArray program(300000, 'v');
        server.Routes["/products/Vantrix.ver"].Body =
            InfoFile("2.0.0.0", server.Base().toUtf8() + "/files/Vantrix.zip");
        server.Routes["/files/Vantrix.zip"].Body = program;
        TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")), QStringLiteral("1.0.0.0"));
        QVERIFY(d.Check());
        const QString target = dir.filePath(QStringLiteral("Vantrix.zip"));
        // An existing file at the target with different content must end up replaced by the
        // download.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(d.Download(target));
        // The proposed name is the last part of the download address. The filter and default
        // suffix follow its .zip ending.
        QCOMPARE(d.SaveRequests.value(0).Proposed, QStringLiteral("Vantrix.zip"));
        QCOMPARE(d.SaveRequests.value(0).SelectedFilter, QStringLiteral("Zip Files (*.zip)"));
        QCOMPARE(d.SaveRequests.value(0).DefaultSuffix, QStringLiteral("zip"));
        QCOMPARE(d.Dialog.lblStatus->text(), QStringLiteral("File received successfully..."));
        QCOMPARE(ReadAll(target), program);
        // The download goes to the target name plus ".tmp", which is gone once renamed.
        QVERIFY(!QFile::exists(target + QStringLiteral(".tmp")));
        QCOMPARE(d.Dialog.pbProgress->value(), 100);
        // A download is never made executable.
        QVERIFY(!(QFile::permissions(target) &
                  (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)));
        QVERIFY(d.Dialog.btnDownloadFile->isEnabled());
        QVERIFY(!d.Dialog.btnAbort->isEnabled());
    }

    void abortedAndFailedDownloadsLeaveTheTemporaryFile() {
        THttpServer server;
        QTemporaryDir dir;
        server.Routes["/products/Vantrix.ver"].Body =
            InfoFile("2.0.0.0", server.Base().toUtf8() + "/files/Vantrix.exe");
        // Announces 100000 bytes, sends 1000, then keeps the line open, so the download stays in
        // progress.
        server.Routes["/files/Vantrix.exe"] = {200, "OK", {}, QByteArray(100000, 'x'), 1000};
        TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")), QStringLiteral("1.0.0.0"));
        QVERIFY(d.Check());

        const QString target = dir.filePath(QStringLiteral("Vantrix.exe"));
        QSignalSpy ended(&d.Dialog, &TfrmCNV::TransferEnded);
        d.SaveAnswers << target;
        d.Dialog.miRightNow->trigger();
        QCOMPARE(d.SaveRequests.value(0).SelectedFilter, QStringLiteral("Executables (*.exe)"));
        // 1000 of 100000 bytes is 1 percent.
        QTRY_COMPARE(d.Dialog.pbProgress->value(), 1);
        QVERIFY(d.Dialog.btnAbort->isEnabled());
        QVERIFY(!d.Dialog.btnCheckUpdate->isEnabled());
        // Every second: how much, how fast, how long still (1000 bytes in 1 s of 100 s).
        QTRY_VERIFY_WITH_TIMEOUT(d.Dialog.lblStatus->text().startsWith(QStringLiteral("Receiving")),
                                 3000);
        // 1000 bytes after 1 second gives 1.0 KB/sec. The remaining (100000 - 1000) / 1000 bytes
        // per second gives 99 seconds.
        QCOMPARE(d.Dialog.lblStatus->text(),
                 QStringLiteral("Receiving file...   1.000 of 100.000 bytes received\n"
                                "Speed: 1.0 KB/sec   Elapsed: 1 secs   Remaining: 99 secs"));
        d.Dialog.btnAbort->click();
        QVERIFY(ended.count() == 1 || ended.wait(5000));
        QVERIFY(d.Dialog.StatusIsError());
        QVERIFY(d.Dialog.lblStatus->text().startsWith(QStringLiteral("Error (")));
        // The temporary file keeps the 1000 bytes received, and the target name is never created.
        QCOMPARE(ReadAll(target + QStringLiteral(".tmp")).size(), 1000);
        QVERIFY(!QFile::exists(target));
        QVERIFY(d.Dialog.btnCheckUpdate->isEnabled());

        // A 500 answer ends the download in red. The temporary file exists, and the target is not
        // created.
        server.Routes["/files/Vantrix.exe"] = {500, "Internal Server Error", {}, "broken"};
        QVERIFY(d.Download(target));
        QCOMPARE(d.Dialog.lblStatus->text(), QStringLiteral("Error (500) : Internal Server Error"));
        QVERIFY(QFile::exists(target + QStringLiteral(".tmp")));
        QVERIFY(!QFile::exists(target));

        // Cancelling the save dialog changes nothing.
        QSignalSpy none(&d.Dialog, &TfrmCNV::TransferEnded);
        // No save answer is queued, so AskSaveName returns an empty string and no transfer starts.
        d.Dialog.miRightNow->trigger();
        QVERIFY(d.Dialog.btnCheckUpdate->isEnabled());
        QVERIFY(!d.Dialog.Busy());
    }

    void failedRenameSaysWhereTheDownloadIs() {
        THttpServer server;
        QTemporaryDir dir;
        // prompts records each message the dialog shows; exactly one is expected here.
        TScriptedPrompts prompts;
        server.Routes["/products/Vantrix.ver"].Body =
            InfoFile("2.0.0.0", server.Base().toUtf8() + "/files/Vantrix");
        server.Routes["/files/Vantrix"].Body = "new program";
        TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")), QStringLiteral("1.0.0.0"));
        QVERIFY(d.Check());
        // A folder with something in it stands where the file should go.
        const QString target = dir.filePath(QStringLiteral("Vantrix"));
        // A non-empty folder under the target name makes the rename from the temporary file fail.
        QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
        QVERIFY(d.Download(target));
        // An address without an extension gets the "All Files (*)" filter.
        QCOMPARE(d.SaveRequests.value(0).SelectedFilter, QStringLiteral("All Files (*)"));
        const QString temporary = target + QStringLiteral(".tmp");
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Text,
                 QStringLiteral("Could NOT rename the downloaded file.! Please rename "
                                "manually...\n\nFile saved as: \"") +
                     temporary + QStringLiteral("\"\n"));
        QCOMPARE(ReadAll(temporary), QByteArray("new program"));
    }

    void onlyWebAddressesAreDownloaded() {
        THttpServer server;
        // A file address is neither saved nor opened in the browser; the status turns red instead.
        server.Routes["/products/Vantrix.ver"].Body = InfoFile("2.0.0.0", "file:///etc/passwd");
        TDialog d(server.Url(QStringLiteral("/products/Vantrix.ver")), QStringLiteral("1.0.0.0"));
        QList<QUrl> opened;
        // Replaced so that browser openings are recorded instead of performed.
        d.Dialog.OpenInBrowser = [&opened](const QUrl& url) {
            opened << url;
            return true;
        };
        QVERIFY(d.Check());
        d.Dialog.miRightNow->trigger();
        d.Dialog.miDownloadManager->trigger();
        QVERIFY(d.SaveRequests.isEmpty());
        QVERIFY(opened.isEmpty());
        QVERIFY(d.Dialog.StatusIsError());

        // The same dialog checks again after the route changes, and it picks up the new address.
        server.Routes["/products/Vantrix.ver"].Body =
            InfoFile("2.0.0.0", "https://downloads.example.org/Vantrix.zip");
        QVERIFY(d.Check());
        // An https address goes to the browser through OpenInBrowser.
        d.Dialog.miDownloadManager->trigger();
        QCOMPARE(opened,
                 QList<QUrl>{QUrl(QStringLiteral("https://downloads.example.org/Vantrix.zip"))});
    }
};

QTEST_MAIN(UpdateDialogTest)
#include "update_dialog_test.moc"
