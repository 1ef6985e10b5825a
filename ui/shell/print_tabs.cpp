/*
 * Builds three print option pages and moves their state to and from settings::TPrintSettings: one
 * for body options and margins, one for the header and one for the footer. The constructor creates
 * every widget as a child of the owner and wires the check boxes that gate other controls to
 * UpdateEnabling. It then loads default settings. Settings() reads every control into a fresh
 * TPrintSettings, and SetSettings() writes one back and refreshes enabling. ApplyPrintSettings()
 * passes what Settings() reads to a TPrintEngine, and PrepareForPrint fills the title and the
 * selection option for one file.
 */
#include "shell/print_tabs.h"

#include "shell/print_engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vantrix::shell {

const QString TPrintTabs::PrintCaption = QStringLiteral("Print");
const QString TPrintTabs::HeaderCaption = QStringLiteral("Print  [Header]");
const QString TPrintTabs::FooterCaption = QStringLiteral("Print  [Footer]");

namespace {

// The margins group box and every margin spin box use this text as both tool tip and status tip.
const QString MarginHint =
    QStringLiteral("top and bottom values must be greater than header and footer values.!");

// Settings() casts currentIndex() straight to TPrintAlign, and SetSettings() passes the enum as
// the index, so these items must stay in TPrintAlign's order.
QComboBox* AlignBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems({QStringLiteral("align left"), QStringLiteral("align right"),
                   QStringLiteral("align center")});
    return box;
}

QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

} // namespace

// The three pages are parented to owner, and so is this QObject, so Qt deletes all of them with
// the owner.
TPrintTabs::TPrintTabs(QWidget* owner) : QObject(owner) {
    setObjectName(QStringLiteral("PrintTabs"));

    // ---- "Print" ----
    PrintTab = new QWidget(owner);
    PrintTab->setObjectName(QStringLiteral("tsPrint"));
    edTitle = new QLineEdit(PrintTab);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    seCopies = new QSpinBox(PrintTab);
    seCopies->setObjectName(QStringLiteral("seCopies"));
    // QSpinBox clamps any value SetSettings() writes, so the copy count always stays between 1 and
    // 50.
    seCopies->setRange(1, 50);
    chkSelectedOnly =
        Check(PrintTab, "chkSelectedOnly", QStringLiteral("print selected text only"));
    chkHighlight = Check(PrintTab, "chkHighlight", QStringLiteral("syntax highlighting"));
    chkColors = Check(PrintTab, "chkColors", QStringLiteral("print in colors"));
    chkWrap = Check(PrintTab, "chkWrap", QStringLiteral("wrap text to margins"));
    chkLineNumbers = Check(PrintTab, "chkLineNumbers", QStringLiteral("line numbers"));
    chkLineNumbersInMargin =
        Check(PrintTab, "chkLineNumbersInMargin", QStringLiteral("line numbers in margin"));

    auto* left = new QGridLayout;
    left->setVerticalSpacing(2);
    left->addWidget(new QLabel(QStringLiteral("number of copies :"), PrintTab), 0, 0);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(seCopies);
    copiesRow->addStretch(1);
    left->addLayout(copiesRow, 0, 1);
    auto* checks = new QGridLayout;
    checks->setVerticalSpacing(0);
    checks->addWidget(chkSelectedOnly, 0, 0, 1, 2);
    checks->addWidget(chkHighlight, 1, 0);
    checks->addWidget(chkColors, 1, 1);
    checks->addWidget(chkWrap, 2, 0, 1, 2);
    checks->addWidget(chkLineNumbers, 3, 0);
    checks->addWidget(chkLineNumbersInMargin, 3, 1);
    left->addLayout(checks, 1, 0, 1, 2);
    left->setRowStretch(2, 1);

    gbxMargins = new QGroupBox(QStringLiteral(" &Margins (mm) "), PrintTab);
    gbxMargins->setObjectName(QStringLiteral("gbxMargins"));
    gbxMargins->setToolTip(MarginHint);
    gbxMargins->setStatusTip(MarginHint);
    auto* margins = new QGridLayout(gbxMargins);
    margins->setVerticalSpacing(2);
    // Makes one margin spin box with its buddy label. Each logical column takes two grid columns,
    // label first and box second, so col 1 puts the label in grid column 2 and the box in column
    // 3.
    const auto margin = [this, margins](const char* name, const char* caption, int row, int col) {
        auto* box = new QSpinBox(gbxMargins);
        box->setObjectName(QString::fromLatin1(name));
        // Margins run from 0 to 999 mm, and stored values outside that range are clamped when
        // SetSettings() writes them.
        box->setRange(0, 999);
        box->setToolTip(MarginHint);
        box->setStatusTip(MarginHint);
        auto* label = new QLabel(QString::fromLatin1(caption), gbxMargins);
        label->setBuddy(box);
        margins->addWidget(label, row, col * 2);
        margins->addWidget(box, row, col * 2 + 1);
        return box;
    };
    seMarginLeft = margin("seMarginLeft", "left :", 0, 0);
    seMarginRight = margin("seMarginRight", "right :", 0, 1);
    seMarginTop = margin("seMarginTop", "top :", 1, 0);
    seMarginBottom = margin("seMarginBottom", "bottom :", 1, 1);
    seMarginHeader = margin("seMarginHeader", "header :", 2, 0);
    seMarginFooter = margin("seMarginFooter", "footer :", 2, 1);

    // The title takes the whole width: it names the file with its folder.
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("title :"), PrintTab));
    titleRow->addWidget(edTitle, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(gbxMargins, 0, Qt::AlignTop);
    auto* printLayout = new QVBoxLayout(PrintTab);
    printLayout->setContentsMargins(6, 6, 6, 6);
    printLayout->setSpacing(4);
    printLayout->addLayout(titleRow);
    printLayout->addLayout(body, 1);

    // ---- header and footer ----
    HeaderTab = BuildHeaderFooterTab(owner, Header, QStringLiteral("Header"));
    FooterTab = BuildHeaderFooterTab(owner, Footer, QStringLiteral("Footer"));

    // Only these four boxes gate other controls, so only their toggles need to rerun
    // UpdateEnabling().
    for (QCheckBox* c : {chkHighlight, chkLineNumbers, Header.chkPrint, Footer.chkPrint})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    // Loading a default-constructed TPrintSettings gives every control a defined state. It also
    // runs UpdateEnabling() once, because toggled is not emitted for boxes whose state does not
    // change.
    SetSettings(settings::TPrintSettings());
}

// Builds one header or footer page and stores its controls in c. `what` is spliced into every
// object name, giving names such as chkPrintHeader or rbFooterDateTime3.
QWidget* TPrintTabs::BuildHeaderFooterTab(QWidget* owner, THeaderFooterControls& c,
                                          const QString& what) {
    auto* tab = new QWidget(owner);
    tab->setObjectName(QStringLiteral("tsPrint") + what);
    c.chkPrint = Check(tab, QStringLiteral("chkPrint") + what, QStringLiteral("Print ") + what);
    c.chkTitle = Check(tab, QStringLiteral("chk") + what + QStringLiteral("Title"),
                       QStringLiteral("Title..............."));
    c.cbxTitleAlign = AlignBox(tab, QStringLiteral("cbx") + what + QStringLiteral("TitleAlign"));
    c.chkPageNumber = Check(tab, QStringLiteral("chk") + what + QStringLiteral("PageNumber"),
                            QStringLiteral("Page Number"));
    c.cbxPageNumberAlign =
        AlignBox(tab, QStringLiteral("cbx") + what + QStringLiteral("PageNumberAlign"));
    c.gbxDateTime = new QGroupBox(QStringLiteral(" &Date && Time "), tab);
    c.gbxDateTime->setObjectName(QStringLiteral("gbx") + what + QStringLiteral("DateTime"));
    auto* dateTime = new QGridLayout(c.gbxDateTime);
    dateTime->setVerticalSpacing(0);
    // Index i of this table is the TPrintDateTime value the i-th radio button stands for, since
    // Settings() and SetSettings() convert by index.
    static const char* const choices[] = {"\u00AB None \u00BB", "Time", "Date", "Date Time",
                                          "Time Date"};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(choices[i]), c.gbxDateTime);
        r->setObjectName(QStringLiteral("rb") + what + QStringLiteral("DateTime%1").arg(i));
        c.rbDateTime[std::size_t(i)] = r;
        // The five buttons fill a three-row grid column by column. Buttons 0 to 2 go into column
        // 0, and buttons 3 and 4 take rows 0 and 1 of column 1. That leaves row 2 of column 1 free
        // for the alignment box.
        dateTime->addWidget(r, i % 3, i / 3);
    }
    c.cbxDateTimeAlign =
        AlignBox(c.gbxDateTime, QStringLiteral("cbx") + what + QStringLiteral("DateTimeAlign"));
    dateTime->addWidget(c.cbxDateTimeAlign, 2, 1);

    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    grid->addWidget(c.chkPrint, 0, 0, 1, 2);
    grid->addWidget(c.chkTitle, 1, 0);
    grid->addWidget(c.cbxTitleAlign, 1, 1);
    grid->addWidget(c.chkPageNumber, 2, 0);
    grid->addWidget(c.cbxPageNumberAlign, 2, 1);
    // The date and time group spans rows 0 to 3 in column 2. Stretching column 3 and row 3 pushes
    // all controls to the top left.
    grid->addWidget(c.gbxDateTime, 0, 2, 4, 1, Qt::AlignTop);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

// chkColors follows chkHighlight, and chkLineNumbersInMargin follows chkLineNumbers. On each
// header and footer page, every control but chkPrint follows chkPrint. Disabled boxes keep their
// checked state, so Settings() still reports it.
void TPrintTabs::UpdateEnabling() {
    chkColors->setEnabled(chkHighlight->isChecked());
    chkLineNumbersInMargin->setEnabled(chkLineNumbers->isChecked());
    for (THeaderFooterControls* c : {&Header, &Footer}) {
        const bool on = c->chkPrint->isChecked();
        for (QWidget* w :
             std::initializer_list<QWidget*>{c->chkTitle, c->cbxTitleAlign, c->chkPageNumber,
                                             c->cbxPageNumberAlign, c->gbxDateTime})
            w->setEnabled(on);
    }
}

// The title becomes, for example, file name: "a.txt", and selectAll() lets typing replace it in
// one go.
void TPrintTabs::PrepareForPrint(const QString& fileName, bool hasSelection) {
    edTitle->setText(QStringLiteral("file name: \"") + fileName + QStringLiteral("\""));
    edTitle->selectAll();
    chkSelectedOnly->setChecked(hasSelection);
    chkSelectedOnly->setEnabled(hasSelection);
}

// Reads every control into a fresh TPrintSettings, disabled ones included, so the result matches
// what the tabs show. toStdString converts the title to UTF-8.
settings::TPrintSettings TPrintTabs::Settings() const {
    using namespace settings;
    TPrintSettings s;
    s.Title = edTitle->text().toStdString();
    s.Copies = seCopies->value();
    s.SelectedOnly = chkSelectedOnly->isChecked();
    s.Highlighting = chkHighlight->isChecked();
    s.Colors = chkColors->isChecked();
    s.Wrap = chkWrap->isChecked();
    s.LineNumbers = chkLineNumbers->isChecked();
    s.LineNumbersInMargin = chkLineNumbersInMargin->isChecked();
    s.MarginLeft = seMarginLeft->value();
    s.MarginRight = seMarginRight->value();
    s.MarginTop = seMarginTop->value();
    s.MarginBottom = seMarginBottom->value();
    s.MarginHeader = seMarginHeader->value();
    s.MarginFooter = seMarginFooter->value();
    const auto read = [](const THeaderFooterControls& c) {
        TPrintHeaderFooter h;
        h.Print = c.chkPrint->isChecked();
        h.Title = c.chkTitle->isChecked();
        h.TitleAlign = TPrintAlign(c.cbxTitleAlign->currentIndex());
        h.PageNumber = c.chkPageNumber->isChecked();
        h.PageNumberAlign = TPrintAlign(c.cbxPageNumberAlign->currentIndex());
        h.DateTime = pdNone;
        // Starts at pdNone and takes the index of the checked radio button. If no button is
        // checked, the value stays pdNone.
        for (int i = 0; i < 5; ++i)
            if (c.rbDateTime[std::size_t(i)]->isChecked()) h.DateTime = TPrintDateTime(i);
        h.DateTimeAlign = TPrintAlign(c.cbxDateTimeAlign->currentIndex());
        return h;
    };
    s.Header = read(Header);
    s.Footer = read(Footer);
    return s;
}

// Must mirror Settings() field for field, so that reading back after writing gives the same
// settings.
void TPrintTabs::SetSettings(const settings::TPrintSettings& s) {
    edTitle->setText(QString::fromStdString(s.Title));
    seCopies->setValue(s.Copies);
    chkSelectedOnly->setChecked(s.SelectedOnly);
    chkHighlight->setChecked(s.Highlighting);
    chkColors->setChecked(s.Colors);
    chkWrap->setChecked(s.Wrap);
    chkLineNumbers->setChecked(s.LineNumbers);
    chkLineNumbersInMargin->setChecked(s.LineNumbersInMargin);
    seMarginLeft->setValue(s.MarginLeft);
    seMarginRight->setValue(s.MarginRight);
    seMarginTop->setValue(s.MarginTop);
    seMarginBottom->setValue(s.MarginBottom);
    seMarginHeader->setValue(s.MarginHeader);
    seMarginFooter->setValue(s.MarginFooter);
    const auto write = [](THeaderFooterControls& c, const settings::TPrintHeaderFooter& h) {
        c.chkPrint->setChecked(h.Print);
        c.chkTitle->setChecked(h.Title);
        c.cbxTitleAlign->setCurrentIndex(h.TitleAlign);
        c.chkPageNumber->setChecked(h.PageNumber);
        c.cbxPageNumberAlign->setCurrentIndex(h.PageNumberAlign);
        // h.DateTime indexes rbDateTime directly. Checking one button unchecks the others, because
        // the five are auto-exclusive siblings in the same group box.
        c.rbDateTime[std::size_t(h.DateTime)]->setChecked(true);
        c.cbxDateTimeAlign->setCurrentIndex(h.DateTimeAlign);
    };
    write(Header, s.Header);
    write(Footer, s.Footer);
    // Called explicitly because setChecked() emits toggled only on a change, so loading unchanged
    // values would otherwise leave the enabling out of date.
    UpdateEnabling();
}

// Reads the controls at the moment of the call, so later edits take effect only after another
// call.
void TPrintTabs::ApplyPrintSettings(TPrintEngine& engine) const {
    engine.ApplySettings(Settings());
}

} // namespace vantrix::shell
