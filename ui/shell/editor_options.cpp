/*
 * Edits a working copy of the editor settings (Working_) and a working assembler dialect
 * (WorkingDialect_), and shows them live in a read-only preview editor that has its own
 * highlighter. Each bound control is built by a helper that finds its key in the settings table.
 * The control's change signal writes into Working_ through that key and calls PreviewChanged, and
 * a refresher lambda that reads the value back is pushed into Refreshers_. RefreshControls runs
 * every refresher with Refreshing_ set, so the controls' own handlers do not write back.
 * LoadEditorSettings fills the working copy from the settings file, ApplyEditorOptions hands it to
 * the window, and SaveEditorSettings writes it with the file history, the common keys and the
 * assembler section. A snapshot can bring the working copy back, and print mode swaps the visible
 * tabs and buttons.
 */
#include "shell/editor_options.h"

#include "common/colors.h"
#include "common/font_style.h"
#include "common/services.h"
#include "common/widgets.h"
#include "shell/editor.h"
#include "shell/highlighter.h"
#include "shell/main_window.h"
#include "shell/zoom.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantrix::shell {

using namespace vantrix::settings;

namespace {

// The preview's text: the constructor joins these Latin-1 lines, ending each one with a newline,
// including the last.
const char* const SampleSource[] = {
    "; Vantrix - a sample for the editor options",
    "        KickOff 2000H          ; where the program starts",
    "",
    "        Org     2100H",
    "digits: Db      '0123456789'   ; the characters to copy",
    "title:  Db      \"Copy of the digits\", 0",
    "        FillByte 10, 0         ; room for the copy",
    "table:  FillByteStep 8, 30H, 2",
    "",
    "        Org     2000H",
    "start:  LXI     SP,3000H",
    "        LXI     H,digits       ; source",
    "        LXI     D,2200H        ; destination",
    "        MVI     C,10           ; count",
    "",
    "loop:   MOV     A,M",
    "        CPI     '0'",
    "        JC      next           ; below the digits",
    "        CPI     '9'+1",
    "        JNC     next           ; above the digits",
    "        STAX    D",
    "        INX     D",
    "next:   INX     H",
    "        DCR     C",
    "        JNZ     loop",
    "",
    "        MVI     A,0FFH",
    "        OUT     21H            ; show the end on port A",
    "        CALL    wait",
    "        HLT",
    "",
    "wait:   PUSH    PSW",
    "        POP     PSW",
};

// Every caption label on the pages is made here, parented to the page or group box it sits in.
QLabel* Caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    return label;
}

} // namespace

// Finds the dialog among the window's direct children by the object name the constructor sets;
// findChild gives null when no such dialog has been made yet.
TfrmEditorOptions* EditorOptionsOf(TfrmVantrix& window) {
    return window.findChild<TfrmEditorOptions*>(QStringLiteral("frmEditorOptions"),
                                                Qt::FindDirectChildrenOnly);
}

// Working_ starts as a copy of the window's editor settings, and LoadEditorSettings then replaces
// it with what the file holds.
TfrmEditorOptions::TfrmEditorOptions(TfrmVantrix& window)
    : ui::TOptionsDialog(window.Settings.File, &window), Window_(window),
      Working_(window.Settings.Editor) {
    setObjectName(QStringLiteral("frmEditorOptions"));
    setWindowTitle(QStringLiteral("Vantrix - Editor Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 6);
    column->setSpacing(4);
    // The dialog's own highlighter: PreviewChanged hands it Working_.Elements, so colour edits
    // reach the preview before anything is applied to the window.
    WorkingHighlighter_ = new TSyn8085AsmSyn(this);
    Preview_ = new TEditor(this);
    Preview_->setObjectName(QStringLiteral("Preview"));
    Preview_->setFixedSize(570, 165);
    Preview_->setLexer(new TSyn8085Lexer(*WorkingHighlighter_, Preview_));
    QString sample;
    for (const char* line : SampleSource)
        sample += QString::fromLatin1(line) + QLatin1Char('\n');
    Preview_->SetLoadedText(sample);
    // Clearing after the load keeps the sample text itself from being an undo step in the preview.
    Preview_->ClearUndo();
    // A sample to look at: what it shows must survive every showing of the dialog.
    Preview_->setReadOnly(true);
    column->addWidget(Preview_, 0, Qt::AlignHCenter);

    Pages_ = new QTabWidget(this);
    Pages_->setObjectName(QStringLiteral("Pages"));
    Pages_->addTab(CreateEditorPage1(), QStringLiteral("Editor [1]"));
    Pages_->addTab(CreateEditorPage2(), QStringLiteral("Editor [2]"));
    Pages_->addTab(CreateGutterPage(), QStringLiteral("Gutter"));
    Pages_->addTab(CreateColorsPage(), QStringLiteral("Colors"));
    column->addWidget(Pages_);
    column->addWidget(CreateButtons());

    // This must follow the page builders: SetWorking runs Refreshers_, which only the builders
    // fill. ApplyEditorOptions then passes the values just read from the file to the window.
    LoadEditorSettings();
    ApplyEditorOptions();
    ui::ApplyNormalCursor(this);
    // The size is fixed only after all four pages and the buttons exist, so the size hint covers
    // the widest page.
    setFixedSize(sizeHint());
}

// ---- building the pages

namespace {

// The key of section Editor a control binds to: it gives the field, the range and the
// choices. Every name used here is in the table.
const settings::TKey<TEditorSettings>& KeyOf(const char* name) {
    // Linear search by name. For a name missing from the table, a debug build stops at the
    // assertion; otherwise the first key comes back.
    const auto& keys = TEditorSettings::Table().Keys;
    for (const auto& key : keys)
        if (key.Spec.Name == name) return key;
    Q_ASSERT_X(false, "editor options", name);
    return keys.front();
}

} // namespace

// The box writes 1 or 0 into the key's field, and the refresher shows any non-zero number as
// checked.
QCheckBox* TfrmEditorOptions::Check(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    const auto& key = KeyOf(name);
    // The Refreshing_ guard stops a refresher's setChecked from writing the same value back and
    // rebuilding the preview once per control.
    connect(box, &QCheckBox::toggled, this, [this, &key](bool on) {
        if (Refreshing_) return;
        key.Field(Working_).SetNumber(on);
        PreviewChanged();
    });
    Refreshers_.push_back(
        [this, box, &key] { box->setChecked(key.Field(Working_).Number() != 0); });
    return box;
}

QSpinBox* TfrmEditorOptions::Spin(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    const auto& key = KeyOf(name);
    // The spin range comes from the key's Min and Max, so a refresher's setValue with a number
    // outside it is clamped by QSpinBox.
    box->setRange(int(key.Spec.Min), int(key.Spec.Max));
    box->setFixedWidth(56);
    connect(box, &QSpinBox::valueChanged, this, [this, &key](int value) {
        if (Refreshing_) return;
        key.Field(Working_).SetNumber(value);
        PreviewChanged();
    });
    Refreshers_.push_back([this, box, &key] { box->setValue(int(key.Field(Working_).Number())); });
    return box;
}

QWidget* TfrmEditorOptions::ColorBox(QWidget* parent, const char* name) {
    auto* box = new ui::TColorComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(130);
    const auto& key = KeyOf(name);
    connect(box, &ui::TColorComboBox::ColorChosen, this, [this, &key](TColorValue value) {
        key.Field(Working_).SetNumber(value);
        PreviewChanged();
    });
    Refreshers_.push_back(
        [this, box, &key] { box->SetColor(TColorValue(key.Field(Working_).Number())); });
    return box;
}

// Items are added in the order of Spec.Choices, so the current index and the stored number are the
// same value.
QComboBox* TfrmEditorOptions::Choice(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    const auto& key = KeyOf(name);
    for (std::string_view choice : key.Spec.Choices)
        box->addItem(QString::fromLatin1(choice.data(), qsizetype(choice.size())));
    connect(box, &QComboBox::currentIndexChanged, this, [this, &key](int index) {
        // A negative index is what QComboBox reports when it has no current item; such an index is
        // never stored.
        if (Refreshing_ || index < 0) return;
        key.Field(Working_).SetNumber(index);
        PreviewChanged();
    });
    Refreshers_.push_back(
        [this, box, &key] { box->setCurrentIndex(int(key.Field(Working_).Number())); });
    return box;
}

QWidget* TfrmEditorOptions::CreateEditorPage1() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* checks = new QVBoxLayout;
    checks->addWidget(Check(page, "AutoIndent", "auto indent"));
    checks->addWidget(Check(page, "HideSelection", "hide selection"));
    checks->addWidget(Check(page, "ScrollPastEol", "scroll past EOL"));
    checks->addWidget(Check(page, "HalfPageScroll", "half page scroll"));
    // A doubled ampersand shows one literal '&' in a Qt caption instead of marking a shortcut key.
    checks->addWidget(Check(page, "DragDropFiles", "allow drag&&drop files"));
    checks->addWidget(Check(page, "DragDropEditing", "drag&&drop editing"));
    checks->addStretch();
    row->addLayout(checks);

    auto* values = new QGridLayout;
    values->addWidget(Caption(page, "max undo buffer......"), 0, 0);
    auto* undo = new QHBoxLayout;
    undo->addWidget(Spin(page, "MaxUndo"));
    undo->addWidget(Caption(page, "steps"));
    values->addLayout(undo, 0, 1);
    values->addWidget(Caption(page, "extra line spacing...."), 1, 0);
    values->addWidget(Spin(page, "ExtraLineSpacing"), 1, 1, Qt::AlignLeft);
    values->addWidget(Caption(page, "selection text color.."), 2, 0);
    values->addWidget(ColorBox(page, "SelectionTextColor"), 2, 1);
    values->addWidget(Caption(page, "selection back color"), 3, 0);
    values->addWidget(ColorBox(page, "SelectionBackColor"), 3, 1);
    // Zoom is the whole program's (section Common): Ok, Apply and Save store it for the next
    // start, as the Options menu does; Cancel leaves it.
    values->addWidget(Caption(page, "zoom (next start)...."), 4, 0);
    // The zoom box is not bound to Working_. Each item carries its percent as data, and the value
    // only leaves the dialog through StoreZoom.
    Zoom_ = new QComboBox(page);
    Zoom_->setObjectName(QStringLiteral("Zoom"));
    for (int percent : ZoomSteps)
        Zoom_->addItem(QStringLiteral("%1 %").arg(percent), percent);
    Zoom_->setFixedWidth(80);
    values->addWidget(Zoom_, 4, 1, Qt::AlignLeft);
    Refreshers_.push_back(
        [this] { Zoom_->setCurrentIndex(Zoom_->findData(ValidZoom(Window_.Settings.Zoom))); });
    values->setRowStretch(5, 1);
    row->addLayout(values);

    auto* line = new QGroupBox(page);
    auto* grid = new QGridLayout(line);
    QCheckBox* highlight = Check(line, "HighLightedLine", "highlight current line");
    grid->addWidget(highlight, 0, 0, 1, 2);
    QCheckBox* keep = Check(line, "HLDefForeground", "default foreground");
    grid->addWidget(keep, 1, 0, 1, 2);
    QLabel* textLabel = Caption(line, "text color :");
    QWidget* text = ColorBox(line, "HighLightedLineTextColor");
    QLabel* backLabel = Caption(line, "back color :");
    QWidget* back = ColorBox(line, "HighLightedLineBackColor");
    grid->addWidget(textLabel, 2, 0);
    grid->addWidget(text, 2, 1);
    grid->addWidget(backLabel, 3, 0);
    grid->addWidget(back, 3, 1);
    grid->setRowStretch(4, 1);
    // These controls are enabled only while "highlight current line" is on in Working_.
    HighlightControls_ = {keep, textLabel, text, backLabel, back};
    // Check already connected its own toggled handler, and Qt calls slots in connection order, so
    // Working_.HighLightedLine is up to date when this runs.
    connect(highlight, &QCheckBox::toggled, this, [this] { UpdateHighlightControls(); });
    row->addWidget(line);
    return page;
}

QWidget* TfrmEditorOptions::CreateEditorPage2() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* caret = new QGroupBox(QStringLiteral(" Caret Type "), page);
    auto* caretGrid = new QGridLayout(caret);
    caretGrid->addWidget(Caption(caret, "insert......"), 0, 0);
    caretGrid->addWidget(Choice(caret, "CaretInsertType"), 0, 1);
    caretGrid->addWidget(Caption(caret, "overwrite"), 1, 0);
    caretGrid->addWidget(Choice(caret, "CaretOverwriteType"), 1, 1);
    grid->addWidget(caret, 0, 0);

    auto* scroll = new QGroupBox(QStringLiteral(" Scroll Bar "), page);
    auto* scrollGrid = new QGridLayout(scroll);
    scrollGrid->addWidget(Caption(scroll, "showing"), 0, 0);
    scrollGrid->addWidget(Choice(scroll, "ScrollBars"), 0, 1);
    scrollGrid->addWidget(Check(scroll, "ShowScrollHint", "show scroll hint"), 1, 0, 1, 2);
    grid->addWidget(scroll, 1, 0);

    auto* margin = new QGroupBox(QStringLiteral(" Right Margin "), page);
    auto* marginGrid = new QGridLayout(margin);
    marginGrid->addWidget(Caption(margin, "margin width"), 0, 0);
    marginGrid->addWidget(Spin(margin, "RightMarginWidth"), 0, 1);
    marginGrid->addWidget(Caption(margin, "margin color"), 1, 0);
    marginGrid->addWidget(ColorBox(margin, "RightMarginColor"), 1, 1);
    grid->addWidget(margin, 0, 1);

    auto* tabs = new QGroupBox(QStringLiteral(" Tabs "), page);
    auto* tabsGrid = new QGridLayout(tabs);
    tabsGrid->addWidget(Check(tabs, "SmartTabs", "smart tabs"), 0, 0);
    tabsGrid->addWidget(Check(tabs, "TabIndent", "tab indent"), 0, 1);
    tabsGrid->addWidget(Check(tabs, "TabsToSpaces", "tabs to spaces"), 1, 0);
    tabsGrid->addWidget(Check(tabs, "WantTabs", "want tabs"), 1, 1);
    auto* width = new QHBoxLayout;
    width->addWidget(Caption(tabs, "tab width"));
    width->addWidget(Spin(tabs, "TabWidth"));
    width->addStretch();
    tabsGrid->addLayout(width, 2, 0, 1, 2);
    grid->addWidget(tabs, 1, 1);

    auto* font = new QGroupBox(QStringLiteral(" Font "), page);
    auto* fontColumn = new QVBoxLayout(font);
    FontLabel_ = new QLabel(font);
    FontLabel_->setObjectName(QStringLiteral("lbFontNameSize"));
    fontColumn->addWidget(FontLabel_);
    auto* show = new QPushButton(QStringLiteral("Show F&onts ..."), font);
    show->setObjectName(QStringLiteral("ShowFonts"));
    connect(show, &QPushButton::clicked, this, [this] { ShowFonts(); });
    fontColumn->addWidget(show);
    MonospaceOnly_ = new QCheckBox(QStringLiteral("monospace fonts only"), font);
    // The three font filters are dialog state only: they are not stored in Working_, and no
    // refresher resets them.
    MonospaceOnly_->setChecked(true);
    TrueTypeOnly_ = new QCheckBox(QStringLiteral("true type fonts only"), font);
    NonOemOnly_ = new QCheckBox(QStringLiteral("non-oem fonts only"), font);
    fontColumn->addWidget(MonospaceOnly_);
    fontColumn->addWidget(TrueTypeOnly_);
    fontColumn->addWidget(NonOemOnly_);
    grid->addWidget(font, 0, 2, 2, 1);
    Refreshers_.push_back([this] { ShowFontLabel(); });

    // Section Assembler: the dialect Compile and the debugger read.
    auto* assembler = new QGroupBox(QStringLiteral(" Assembler "), page);
    auto* assemblerRow = new QHBoxLayout(assembler);
    assemblerRow->addWidget(Caption(assembler, "dialect"));
    // The item index equals the TDialect value; the dialect lives in WorkingDialect_, apart from
    // Working_.
    DialectBox_ = new QComboBox(assembler);
    DialectBox_->setObjectName(QStringLiteral("fcbxDialect"));
    DialectBox_->addItem(QStringLiteral("Default"));
    DialectBox_->addItem(QStringLiteral("Intel (textbook: LXI H, EQU, DW, DS, END)"));
    DialectBox_->setToolTip(QStringLiteral("how Compile reads the source"));
    connect(DialectBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Only WorkingDialect_ changes here, and no preview refresh follows; the window gets the
        // dialect through ApplyEditorOptions.
        if (!Refreshing_ && index >= 0) WorkingDialect_ = TDialect(index);
    });
    Refreshers_.push_back([this] { DialectBox_->setCurrentIndex(int(WorkingDialect_)); });
    assemblerRow->addWidget(DialectBox_);
    assemblerRow->addStretch();
    grid->addWidget(assembler, 2, 0, 1, 3);
    return page;
}

QWidget* TfrmEditorOptions::CreateGutterPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* checks = new QGridLayout;
    checks->addWidget(Check(page, "GutterVisible", "visible"), 0, 0);
    checks->addWidget(Check(page, "GutterShowLineNumbers", "show line numbers"), 1, 0);
    checks->addWidget(Check(page, "GutterZeroStart", "zero start"), 2, 0);
    checks->addWidget(Check(page, "GutterLeadingZero", "leading zero"), 0, 1);
    checks->addWidget(Check(page, "GutterAutoSize", "auto size"), 1, 1);
    checks->addWidget(Check(page, "GutterUseInternalFont", "use internal font"), 2, 1);
    checks->setRowStretch(3, 1);
    row->addLayout(checks);

    auto* values = new QGridLayout;
    values->addWidget(Caption(page, "color........."), 0, 0);
    values->addWidget(ColorBox(page, "GutterColor"), 0, 1);
    const struct {
        const char* Caption;
        const char* Key;
    } spins[] = {
        {"width........", "GutterWidth"},
        {"digit count", "GutterDigitCount"},
        {"Left offset...", "GutterLeftOffset"},
        {"Right offset", "GutterRightOffset"},
    };
    // GutterSpins_[1] is the digit-count box, which SyncGutter writes back into.
    for (int i = 0; i < 4; ++i) {
        values->addWidget(Caption(page, spins[i].Caption), i + 1, 0);
        GutterSpins_[i] = Spin(page, spins[i].Key);
        values->addWidget(GutterSpins_[i], i + 1, 1, Qt::AlignLeft);
        // Each box has two handlers: Spin's stores the field first, then this one lets SyncGutter
        // recompute the digit count from the new values.
        connect(GutterSpins_[i], &QSpinBox::valueChanged, this, [this] {
            if (!Refreshing_) SyncGutter();
        });
    }
    values->setRowStretch(5, 1);
    row->addLayout(values);
    row->addStretch();
    return page;
}

QWidget* TfrmEditorOptions::CreateColorsPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    Elements_ = new QListWidget(page);
    Elements_->setObjectName(QStringLiteral("lstElements"));
    Elements_->setSortingEnabled(true);
    for (const TElementDefault& e : EditorElements())
        Elements_->addItem(QString::fromLatin1(e.Name.data(), qsizetype(e.Name.size())));
    Elements_->setFixedWidth(150);
    // A current row exists from the start, so ShowElement has an element to show when the
    // refreshers first run.
    Elements_->setCurrentRow(0);
    connect(Elements_, &QListWidget::currentRowChanged, this, [this] { ShowElement(); });
    row->addWidget(Elements_);

    Grid_ = new ui::TColorGrid(page);
    Grid_->setObjectName(QStringLiteral("ColorGrid"));
    Grid_->setToolTip(QStringLiteral("left click: foreground, right click: background"));
    connect(Grid_, &ui::TColorGrid::Clicked, this, [this] { ElementEdited(); });
    row->addWidget(Grid_, 0, Qt::AlignTop);

    auto* styles = new QVBoxLayout;
    const char* names[] = {"bold", "italic", "underline", "strike out"};
    for (int i = 0; i < 4; ++i) {
        StyleChecks_[i] = new QCheckBox(QString::fromLatin1(names[i]), page);
        // The object name is "cb" plus the caption without spaces, for example "strike out"
        // becomes "cbstrikeout".
        StyleChecks_[i]->setObjectName(QStringLiteral("cb") +
                                       QString::fromLatin1(names[i]).remove(' '));
        connect(StyleChecks_[i], &QCheckBox::toggled, this, [this] {
            if (!Refreshing_) ElementEdited();
        });
        styles->addWidget(StyleChecks_[i]);
    }
    styles->addSpacing(8);
    DefaultForeground_ = new QCheckBox(QStringLiteral("default foreground for all"), page);
    DefaultForeground_->setObjectName(QStringLiteral("cbDefaultForeground"));
    DefaultBackground_ = new QCheckBox(QStringLiteral("default background for all"), page);
    DefaultBackground_->setObjectName(QStringLiteral("cbDefaultBackground"));
    // Only switching the box on paints every element. Switching it off, here or in ElementEdited,
    // leaves the colours as they are.
    connect(DefaultForeground_, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !Refreshing_) SetAllElements(true);
    });
    connect(DefaultBackground_, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !Refreshing_) SetAllElements(false);
    });
    styles->addWidget(DefaultForeground_);
    styles->addWidget(DefaultBackground_);
    styles->addSpacing(8);
    // Whole colour schemes in one click: the elements, the selection, the highlighted line.
    styles->addWidget(Caption(page, "color scheme"));
    auto* schemes = new QHBoxLayout;
    // Each button captures its scheme by value. A click overwrites Working_ with it, then shows it
    // in every control and in the preview.
    const auto scheme = [this, page, schemes](const char* name, const char* caption,
                                              TEditorColorScheme colors) {
        auto* button = new QPushButton(QString::fromLatin1(caption), page);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, [this, colors] {
            ApplyColorScheme(Working_, colors);
            RefreshControls();
            PreviewChanged();
        });
        schemes->addWidget(button);
    };
    scheme("ProjectorScheme", "Projector", ProjectorEditorColors());
    scheme("DefaultScheme", "Default", DefaultEditorColors());
    styles->addLayout(schemes);
    styles->addStretch();
    row->addLayout(styles);
    row->addStretch();
    // This refresher shows the current element's colours and styles after any change to Working_.
    Refreshers_.push_back([this] { ShowElement(); });
    return page;
}

QWidget* TfrmEditorOptions::CreateButtons() {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The base dialog supplies the normal buttons; they are hidden in print mode.
    NormalButtons_ = CreateOptionButtons(holder);
    row->addWidget(NormalButtons_);

    // Print buttons start as an empty hidden row. AddPrintButton appends after the stretch, so
    // they sit at the right.
    PrintButtons_ = new QWidget(holder);
    auto* print = new QHBoxLayout(PrintButtons_);
    print->setContentsMargins(0, 0, 0, 0);
    print->setSpacing(2);
    print->addStretch();
    PrintButtons_->hide();
    row->addWidget(PrintButtons_);
    return holder;
}

// ---- showing the working copy

void TfrmEditorOptions::RefreshControls() {
    // Refreshing_ is cleared again before UpdateHighlightControls, which must run even when the
    // highlight box kept its state and emitted no toggled signal.
    Refreshing_ = true;
    for (const auto& refresh : Refreshers_)
        refresh();
    Refreshing_ = false;
    UpdateHighlightControls();
}

void TfrmEditorOptions::PreviewChanged() {
    // The preview takes the whole option set, and the highlighter takes the element styles; both
    // read Working_ as it is now.
    Preview_->SetOptions(Working_);
    WorkingHighlighter_->SetElements(Working_.Elements);
}

void TfrmEditorOptions::SetWorking(const TEditorSettings& settings) {
    Working_ = settings;
    // The digit count is brought to what GutterDigits gives for these settings before any control
    // shows it.
    Working_.GutterDigitCount = GutterDigits(Working_);
    RefreshControls();
    PreviewChanged();
}

void TfrmEditorOptions::UpdateHighlightControls() {
    for (QWidget* control : HighlightControls_)
        control->setEnabled(Working_.HighLightedLine);
}

void TfrmEditorOptions::SyncGutter() {
    // The gutter holds its digit count within what it can show; the boxes follow it.
    const int digits = GutterDigits(Working_);
    if (digits == Working_.GutterDigitCount) return;
    Working_.GutterDigitCount = digits;
    Refreshing_ = true;
    GutterSpins_[1]->setValue(digits);
    Refreshing_ = false;
    // The Spin handler already refreshed the preview; this second refresh carries the corrected
    // digit count.
    PreviewChanged();
}

void TfrmEditorOptions::ShowFontLabel() {
    // Shows the font name and size, for example "Courier New , 10 pt".
    FontLabel_->setText(QStringLiteral("%1 , %2 pt")
                            .arg(QString::fromStdString(Working_.FontName))
                            .arg(Working_.FontSize));
}

void TfrmEditorOptions::ShowFonts() {
    // Only the monospace and TrueType boxes become dialog filters here.
    QFontDialog::FontDialogOptions filters;
    if (MonospaceOnly_->isChecked()) filters |= QFontDialog::MonospacedFonts;
    if (TrueTypeOnly_->isChecked()) filters |= QFontDialog::ScalableFonts;
    // The chooser is handed Working_'s font fields and a callback that rebuilds the preview; the
    // label is brought up to date after it returns.
    ui::ChooseSettingsFont(this, EditorFont(Working_), filters, Working_.FontName,
                           Working_.FontSize, Working_.FontStyle, [this] { PreviewChanged(); });
    ShowFontLabel();
}

// ---- Colors tab

void TfrmEditorOptions::ShowElement() {
    const int index = Elements_->currentRow();
    // No current row means there is no element to show, so the grid and style boxes keep what they
    // show.
    if (index < 0) return;
    const std::size_t e = std::size_t(index);
    const TElementStyle& style = Working_.Elements[e];
    Grid_->SetForeground(style.Foreground);
    Grid_->SetBackground(style.Background);
    // ShowElement also runs as a refresher inside RefreshControls, where Refreshing_ is already
    // set. Restoring the old value keeps the rest of that refresh guarded.
    const bool wasRefreshing = Refreshing_;
    Refreshing_ = true;
    const TFontStyle bits = TFontStyle::FromBits(style.Style);
    StyleChecks_[0]->setChecked(bits.Bold);
    StyleChecks_[1]->setChecked(bits.Italic);
    StyleChecks_[2]->setChecked(bits.Underline);
    StyleChecks_[3]->setChecked(bits.StrikeOut);
    Refreshing_ = wasRefreshing;
}

void TfrmEditorOptions::ElementEdited() {
    const int index = Elements_->currentRow();
    if (index < 0) return;
    // A negative grid index means no colour is picked on that side; that colour of the element is
    // then left unchanged.
    const int fg = Grid_->ForegroundIndex(), bg = Grid_->BackgroundIndex();
    Refreshing_ = true;
    // A "default for all" box stays checked only while the picked colour still equals element 0's.
    // The unchecking is done under Refreshing_.
    if (DefaultForeground_->isChecked() &&
        (fg < 0 || Working_.Elements[0].Foreground != ui::TColorGrid::ColorAt(fg)))
        DefaultForeground_->setChecked(false);
    if (DefaultBackground_->isChecked() &&
        (bg < 0 || Working_.Elements[0].Background != ui::TColorGrid::ColorAt(bg)))
        DefaultBackground_->setChecked(false);
    Refreshing_ = false;
    TElementStyle& style = Working_.Elements[std::size_t(index)];
    if (fg >= 0) style.Foreground = ui::TColorGrid::ColorAt(fg);
    if (bg >= 0) style.Background = ui::TColorGrid::ColorAt(bg);
    // The four style boxes are packed back into the element's style bits in the same order
    // ShowElement unpacks them.
    style.Style = TFontStyle{StyleChecks_[0]->isChecked(), StyleChecks_[1]->isChecked(),
                             StyleChecks_[2]->isChecked(), StyleChecks_[3]->isChecked()}
                      .Bits();
    PreviewChanged();
}

void TfrmEditorOptions::SetAllElements(bool foreground) {
    // Every element gets the grid's current foreground or background colour; when nothing is
    // picked on that side, nothing changes.
    const int index = foreground ? Grid_->ForegroundIndex() : Grid_->BackgroundIndex();
    if (index < 0) return;
    for (TElementStyle& style : Working_.Elements)
        (foreground ? style.Foreground : style.Background) = ui::TColorGrid::ColorAt(index);
    PreviewChanged();
}

// ---- the settings file

void TfrmEditorOptions::LoadEditorSettings() {
    const ui::TSettingsFile& file = Window_.Settings.File;
    // The file is read once, and every section below is loaded from that one document.
    const TIniDocument doc = file.Read();
    // The history is read only while the ReOpen menu is empty.
    if (Window_.History.Items().isEmpty()) {
        TEditorFilesSettings files;
        file.Load(doc, files);
        Window_.Settings.LastFileDirectory = QString::fromStdString(files.LastFileDirectory);
        QString first;
        for (int slot = 0; slot < TEditorFilesSettings::HistorySlots; ++slot) {
            QString path = QString::fromStdString(files.OpenedFile[std::size_t(slot)]);
            // A path that no longer names a file becomes an empty slot. The slot is still added,
            // so later slots keep their positions.
            if (!path.isEmpty() && !QFileInfo(path).isFile()) path.clear();
            Window_.History.AddLoadedSlot(slot, path);
            // The first non-empty path is the one promoted; with none, the history menus are only
            // resynced.
            if (first.isEmpty()) first = path;
        }
        if (!first.isEmpty())
            Window_.PromoteInFileHistory(first);
        else
            Window_.SyncHistoryMenus();
    }
    file.Load(doc, static_cast<TCommonSettings&>(Window_.Settings));
    TAssemblerSettings assembler;
    file.Load(doc, assembler);
    WorkingDialect_ = assembler.Dialect; // applied with the rest
    // The file's dialect waits in WorkingDialect_ until ApplyEditorOptions, so the window keeps
    // its current dialect while the rest of the assembler section is taken now.
    assembler.Dialect = Window_.Settings.Assembler.Dialect;
    Window_.Settings.Assembler = assembler;
    // Actions are re-evaluated after the common and assembler settings change.
    Window_.Actions().UpdateAll();
    // The file is loaded into a copy of Working_, which SetWorking then installs and shows.
    TEditorSettings loaded = Working_;
    file.Load(doc, loaded);
    SetWorking(loaded);
}

bool TfrmEditorOptions::SaveEditorSettings() {
    TEditorFilesSettings files;
    files.LastFileDirectory = Window_.Settings.LastFileDirectory.toStdString();
    const auto& history = Window_.History.Slots();
    for (std::size_t slot = 0; slot < history.size(); ++slot)
        files.OpenedFile[slot] = history[slot].toStdString();
    // Only the AutoGenerateFiles key of the common settings is written by this dialog.
    const TCommonSettings common = Window_.Settings;
    // The editor section is written from the working copy, not from the settings last applied to
    // the window.
    const TEditorSettings editor = Working_;
    TAssemblerSettings assembler = Window_.Settings.Assembler;
    // The assembler section is written with the window's other assembler values and the dialect
    // chosen in the dialog.
    assembler.Dialect = WorkingDialect_;
    return Window_.Settings.File.Save([&](ui::TSectionWriter& out) {
        out.Save(files);
        out.SaveKeys(common, {"AutoGenerateFiles"});
        out.Save(editor);
        out.Save(assembler);
    });
}

void TfrmEditorOptions::SetWorkingDialect(TDialect dialect) {
    // Lets the dialect shown in the box follow a change made outside the dialog; Working_ is not
    // touched.
    WorkingDialect_ = dialect;
    RefreshControls();
}

void TfrmEditorOptions::ApplyEditorOptions() {
    // The window gets the editor settings and the dialect from the dialog's working values.
    Window_.ApplyEditorSettings(Working_);
    Window_.ApplyDialect(WorkingDialect_);
}

void TfrmEditorOptions::CopyEditorOptionsTo(TEditor& editor) const {
    shell::CopyEditorOptionsTo(Working_, editor);
}

// ---- buttons

bool TfrmEditorOptions::SaveOptions() {
    // The zoom is stored even when the file save fails; the result is only the save's.
    const bool saved = SaveEditorSettings();
    StoreZoom();
    return saved;
}

void TfrmEditorOptions::StoreZoom() {
    Window_.ZoomChosen(Zoom_->currentData().toInt());
}

void TfrmEditorOptions::EraseOptions(ui::TSectionWriter& out) {
    out.Erase<TEditorSettings>();
    // The editor section is erased, and the assembler's Dialect key is written with the value a
    // default TAssemblerSettings holds.
    out.SaveKeys(TAssemblerSettings(), {"Dialect"});
}

void TfrmEditorOptions::ShowDefaultOptions() {
    // The section stays in the file; the dialog still shows the defaults, and a save (of a
    // file that takes one) writes them.
    TEditorSettings defaults;
    // The print settings are carried over, so showing the editor defaults does not also reset the
    // print setup.
    defaults.Print = Working_.Print;
    WorkingDialect_ = TDialect::dlDefault;
    SetWorking(defaults);
}

void TfrmEditorOptions::CommitOptions() {
    ApplyEditorOptions();
    StoreZoom();
}

void TfrmEditorOptions::TakeSnapshot() {
    Snapshot_ = Working_;
    // The dialect is kept with the settings, since it is held apart from Working_.
    SnapshotDialect_ = WorkingDialect_;
}

void TfrmEditorOptions::RestoreSnapshot() {
    WorkingDialect_ = SnapshotDialect_;
    SetWorking(Snapshot_);
    // The window is given the restored values too, so it matches the dialog again.
    ApplyEditorOptions();
}

bool TfrmEditorOptions::ApplyAllowed() const {
    // Apply needs at least one editor page open, and it is refused while the machine is in debug
    // mode.
    return Window_.PageCount() > 0 && !Window_.Machine.DebugModeActive;
}

void TfrmEditorOptions::Shown() {
    // In print mode the focus goes to the widget set as PrintFocus_, if there is one; otherwise it
    // goes to the preview.
    if (PrintMode_ && PrintFocus_)
        PrintFocus_->setFocus();
    else
        Preview_->setFocus();
}

// ---- print mode

void TfrmEditorOptions::AddPrintPage(QWidget* page, const QString& caption) {
    const int index = Pages_->addTab(page, caption);
    // A print page is visible only in print mode. PrintPages_ lets SetPrintMode tell print pages
    // from editor pages.
    Pages_->setTabVisible(index, PrintMode_);
    PrintPages_.append(page);
}

ui::TSoundButton* TfrmEditorOptions::AddPrintButton(const QString& caption, const QIcon& icon) {
    auto* b = new ui::TSoundButton(caption, PrintButtons_);
    b->setIcon(icon);
    PrintButtons_->layout()->addWidget(b);
    ui::ApplyNormalCursor(b);
    return b;
}

void TfrmEditorOptions::SetPrintMode(bool on) {
    // Repeating the current mode does nothing, so the remembered tab is not overwritten.
    if (on == PrintMode_) return;
    PrintMode_ = on;
    // The fixed size is lifted first so adjustSize can shrink or grow the dialog to the pages now
    // shown.
    setFixedSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumSize(0, 0);
    // The editor tab open when print mode starts is reopened when it ends.
    if (on) RememberedTab_ = Pages_->currentIndex();
    for (int i = 0; i < Pages_->count(); ++i)
        Pages_->setTabVisible(i, PrintPages_.contains(Pages_->widget(i)) == on);
    Preview_->setVisible(!on);
    NormalButtons_->setVisible(!on);
    PrintButtons_->setVisible(on);
    setWindowTitle(on ? QStringLiteral("Vantrix - Print Page")
                      : QStringLiteral("Vantrix - Editor Options"));
    if (on && !PrintPages_.isEmpty()) Pages_->setCurrentWidget(PrintPages_.first());
    if (!on) Pages_->setCurrentIndex(RememberedTab_);
    adjustSize();
    setFixedSize(sizeHint());
    // After resizing, the dialog is centred on the free area of the screen the main window is on.
    if (QScreen* screen = Window_.screen())
        move(screen->availableGeometry().center() - rect().center());
    emit PrintModeChanged(on);
}

} // namespace vantrix::shell
