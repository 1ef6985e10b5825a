#pragma once
// The three print tabs ("Print", "Print  [Header]", "Print  [Footer]") and the four print
// buttons. They belong to whichever dialog shows the print page: the tabs go into its tab
// control, the buttons into its button area, and ApplyPrintSettings hands them to the engine.

#include "shell/print_settings.h"

#include <QDialog>
#include <QObject>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace vantrix::shell {

class TPrintEngine;

struct THeaderFooterControls {
    QCheckBox* chkPrint = nullptr;
    QCheckBox* chkTitle = nullptr;
    QComboBox* cbxTitleAlign = nullptr;
    QCheckBox* chkPageNumber = nullptr;
    QComboBox* cbxPageNumberAlign = nullptr;
    QGroupBox* gbxDateTime = nullptr;
    std::array<QRadioButton*, 5> rbDateTime{}; // « None », Time, Date, Date Time, Time Date
    QComboBox* cbxDateTimeAlign = nullptr;
};

class TPrintTabs : public QObject {
    Q_OBJECT
public:
    // The tab pages and the button bar are made as children of `owner`.
    explicit TPrintTabs(QWidget* owner);

    static const QString PrintCaption;  // "Print"
    static const QString HeaderCaption; // "Print  [Header]"
    static const QString FooterCaption; // "Print  [Footer]"

    QWidget* PrintTab = nullptr;
    QWidget* HeaderTab = nullptr;
    QWidget* FooterTab = nullptr;
    // The four print buttons, shown only in print mode.
    QWidget* ButtonBar = nullptr;
    // Adds the three pages with their captions at the end of `tabs`.
    void AddTabsTo(QTabWidget* tabs);

    // Print mode: the title names the file (fully selected) and "print selected text only"
    // is checked and enabled exactly when the page has a selection; the focus goes to copies.
    void PrepareForPrint(const QString& fileName, bool hasSelection);

    TPrintSettings Settings() const;
    void SetSettings(const TPrintSettings& settings);
    // The tabs into the engine: body options, margins, header and footer lines.
    void ApplyPrintSettings(TPrintEngine& engine) const;

    // "Print" tab
    QLineEdit* edTitle = nullptr;
    QSpinBox* seCopies = nullptr;
    QCheckBox* chkSelectedOnly = nullptr;
    QCheckBox* chkHighlight = nullptr;
    QCheckBox* chkColors = nullptr;
    QCheckBox* chkWrap = nullptr;
    QCheckBox* chkLineNumbers = nullptr;
    QCheckBox* chkLineNumbersInMargin = nullptr;
    QGroupBox* gbxMargins = nullptr;
    QSpinBox* seMarginLeft = nullptr;
    QSpinBox* seMarginRight = nullptr;
    QSpinBox* seMarginTop = nullptr;
    QSpinBox* seMarginBottom = nullptr;
    QSpinBox* seMarginHeader = nullptr;
    QSpinBox* seMarginFooter = nullptr;
    // Header and footer tabs
    THeaderFooterControls Header;
    THeaderFooterControls Footer;
    // Buttons
    QPushButton* btnPrinterSetup = nullptr;
    QPushButton* btnPrintNow = nullptr;
    QPushButton* btnPrintPreview = nullptr;
    QPushButton* btnCancel = nullptr;

signals:
    // Each button plays the CLICK sound before its signal.
    void PrinterSetupClicked();
    void PrintNowClicked();
    void PrintPreviewClicked();
    void CancelClicked();

private:
    QWidget* BuildHeaderFooterTab(QWidget* owner, THeaderFooterControls& c, const QString& what);
    void UpdateEnabling();
};

// The print page shown by Print until the editor options can show the tabs themselves:
// "Vantrix - Print Page" with the three tabs and the four buttons.
class TfrmPrintPage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintPage(QWidget* parent = nullptr);
    TPrintTabs* Tabs() const { return Tabs_; }
    QTabWidget* PageControl() const { return PageControl_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TPrintTabs* Tabs_ = nullptr;
    QTabWidget* PageControl_ = nullptr;
};

} // namespace vantrix::shell
