#pragma once
// TfrmCNV, "Check for a product update ...": fetches the update information file, compares
// the newest version with this program's own, shows the news and downloads the new program
// file. Every request runs in the background; the window stays usable and Abort stops it.
// A download is written to "<chosen name>.tmp" and renamed when complete; it is never run
// and never made executable.

#include "update/update_info.h"

#include <QDialog>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>

class QAction;
class QFile;
class QLabel;
class QNetworkAccessManager;

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace vantrix::update {

// A label that shows an address shortened from the left; a click copies the whole address.
class TAddressLabel : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxTipLength = 500;
    explicit TAddressLabel(QWidget* parent = nullptr);
    void SetAddress(const QString& address);
    QString Address() const { return Address_; }
    QString ShownText() const { return Shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Shorten();
    QString Address_;
    QString Shown_;
};

class TfrmCNV : public QDialog {
    Q_OBJECT
public:
    static constexpr int NarrowWidth = 409;
    static constexpr int WideWidth = 737;
    static constexpr int ClientHeight = 266;
    static constexpr int AnimationStepMs = 8;
    static constexpr std::size_t SpeedSeconds = 5; // the speed shown is that of the last 5 s
    // The update information is a small text file: a longer answer is refused.
    static constexpr qint64 MaxAnswer = 64 * 1024;

    // infoAddress: the update information file; ownVersion: this program's version
    // (up to four dot-separated numbers; anything else disables the check).
    TfrmCNV(const QUrl& infoAddress, const QString& ownVersion, QWidget* parent = nullptr);
    ~TfrmCNV() override;

    struct TSaveRequest {
        QString Proposed;       // file name proposed
        QString Filters;        // ";;"-separated
        QString SelectedFilter; // preselected
        QString DefaultSuffix;
    };
    // Where "right now" saves; empty: cancelled. The program shows a save dialog.
    std::function<QString(const TSaveRequest&)> AskSaveName;
    // Hands an address to the browser ("using default download manager").
    std::function<bool(const QUrl&)> OpenInBrowser;

    // ---- what the user sees and works (also for the tests) ----
    QLabel* lblCurDesc = nullptr;
    QLabel* lblCurVer = nullptr;
    QLabel* lblNewDesc = nullptr;
    QLabel* lblNewVer = nullptr;
    QLabel* lblNewSize = nullptr;
    TAddressLabel* lblNewURL = nullptr;
    QProgressBar* pbProgress = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnCheckUpdate = nullptr;
    QPushButton* btnDownloadFile = nullptr;
    QPushButton* btnAbort = nullptr;
    QPushButton* btnNews = nullptr;
    QAction* miRightNow = nullptr;
    QAction* miDownloadManager = nullptr;
    QPlainTextEdit* memNews = nullptr;

    bool NewsOpen() const { return NewsOpen_; }
    bool Busy() const { return Reply_ != nullptr; }
    bool StatusIsError() const { return StatusColor_ == Qt::red; }
    QString DownloadAddress() const { return Info_.AppURL; }
    QUrl InfoAddress() const { return InfoAddress_; }

    void btnCheckUpdateClick();
    void btnAbortClick();
    void btnNewsClick();
    void DownloadRightNowClick();
    void DownloadManagerClick();

signals:
    // A check or a download has ended, well or not.
    void TransferEnded();
    // The news area has reached its open or closed width.
    void NewsMoved();

protected:
    void reject() override;

private:
    enum class TTransfer { trNone, trCheck, trDownload };
    void SetStatus(const QString& text, Qt::GlobalColor color);
    void StartRequest(const QUrl& url, TTransfer kind);
    void HeaderArrived();
    void DataArrived();
    void SecondPassed();
    void RefuseTooLarge();
    void RequestFinished();
    void CheckFinished(bool ok);
    void DownloadFinished(bool ok);
    void ShowError(int code, const QString& message);
    void ShowSize(qint64 size);
    void AnimateNews(bool open);
    void Centre(int width);
    void EndTransferControls();

    QUrl InfoAddress_;
    TVersion OwnVersion_{};
    TUpdateInfo Info_;
    QNetworkAccessManager* Network_ = nullptr;
    QPointer<QNetworkReply> Reply_;
    TTransfer Transfer_ = TTransfer::trNone;
    QUrl Requested_;
    QByteArray Received_;
    std::unique_ptr<QFile> File_;
    QString Target_;
    QString WriteError_;
    bool TooLarge_ = false;
    bool Status200_ = false;
    qint64 ExpectedSize_ = 0;
    qint64 ReceivedBytes_ = 0;
    int ElapsedSeconds_ = 0;
    std::deque<qint64> ReceivedAtSecond_; // bytes received at each of the last seconds
    QTimer SecondTimer_;
    QTimer NewsTimer_;
    bool NewsOpen_ = false;
    bool NewsOpening_ = false;
    Qt::GlobalColor StatusColor_ = Qt::black;
};

} // namespace vantrix::update
