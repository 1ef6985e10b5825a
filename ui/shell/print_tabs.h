#pragma once
// The three print tabs ("Print", "Print  [Header]", "Print  [Footer]") that the editor
// options show in print mode, and ApplyPrintSettings, which hands them to the print engine.

#include "core/settings/print_settings.h"

#include <QObject>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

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
    // The tab pages are made as children of `owner`, the dialog that shows them.
    explicit TPrintTabs(QWidget* owner);

    static const QString PrintCaption;  // "Print"
    static const QString HeaderCaption; // "Print  [Header]"
    static const QString FooterCaption; // "Print  [Footer]"

    QWidget* PrintTab = nullptr;
    QWidget* HeaderTab = nullptr;
    QWidget* FooterTab = nullptr;

    // Print mode: the title names the file (fully selected) and "print selected text only"
    // is checked and enabled exactly when the page has a selection.
    void PrepareForPrint(const QString& fileName, bool hasSelection);

    settings::TPrintSettings Settings() const;
    void SetSettings(const settings::TPrintSettings& settings);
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

private:
    QWidget* BuildHeaderFooterTab(QWidget* owner, THeaderFooterControls& c, const QString& what);
    void UpdateEnabling();
};

} // namespace vantrix::shell
