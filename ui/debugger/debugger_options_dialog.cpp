/*
 * Builds a three-tab options dialog (Debugger, Colors, Timing) in which every control writes
 * straight into a working copy of the debugger options, Working_, and RefreshOptionControls copies
 * that working copy back into all controls and the colour preview. The undo depth and the run
 * speed are live: changing them reaches the debugger at once, and the run speed is read back from
 * the debugger. Apply hands the working copy to the debugger together with PortsApplied_, the port
 * block applied last, so only changed port numbers and directions are taken. Cancel reapplies the
 * snapshot that TakeSnapshot records, and load, save and erase go through the base dialog's
 * settings file.
 */
#include "debugger_options_dialog.h"

#include "common/colors.h"
#include "common/font_style.h"
#include "common/services.h"
#include "common/settings_file.h"
#include "common/widgets.h"
#include "debug_colors.h"
#include "debug_controller.h"

#include "core/machine/ports.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantrix::debugui {

namespace {

// The label is a child of parent, so Qt deletes it with the dialog; the text is taken as Latin-1.
QLabel* Caption(QWidget* parent, const char* text) {
    return new QLabel(QString::fromLatin1(text), parent);
}

// The preview's seven lines and the colour pair (text, background) each one shows.
struct TSampleLine {
    // Text is the preview line's content, Font and Brush index the colour table of the working
    // copy, and Label is shown beside the line (empty for plain lines).
    const char* Text;
    TDebugColor Font, Brush;
    const char* Label;
};
// Position i here matches SampleLines_[i]: ShowPreview colours label i with entry i's Font and
// Brush colours.
const TSampleLine SampleLines[7] = {
    {"0100  mvi a,03h", dcDefaultFont, dcDefaultBackground, "normal text"},
    {"0102  out 20h  ", dcCurrentLineActiveFont, dcCurrentLineActiveBrush, "active line"},
    {"0103  mvi a,00h", dcDefaultFont, dcDefaultBackground, ""},
    {"0105  out 22h  ", dcCurrentLineInactiveFont, dcCurrentLineInactiveBrush, "inactive line"},
    {"0106  inr a    ", dcEnabledBreakpointFont, dcEnabledBreakpointBrush, "enabled breakpoint"},
    {"0107  jnz 0105 ", dcDisabledBreakpointFont, dcDisabledBreakpointBrush, "disabled breakpoint"},
    {"010A  hlt      ", dcDefaultFont, dcDefaultBackground, ""},
};

} // namespace

// The pages must exist before Elements_ is selected and before LoadDebuggerSettings, since loading
// refreshes every control through RefreshOptionControls.
TfrmDebuggerOptions::TfrmDebuggerOptions(TDebugController& controller,
                                         const ui::TSettingsFile& file, QWidget* parent)
    : ui::TOptionsDialog(file, parent), Controller_(controller) {
    setObjectName(QStringLiteral("frmDebuggerOptions"));
    setWindowTitle(QStringLiteral("Vantrix - Debugger Options"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("Pages"));
    pages->addTab(CreateDebuggerPage(), QStringLiteral("Debugger"));
    pages->addTab(CreateColorsPage(), QStringLiteral("Colors"));
    pages->addTab(CreateTimingPage(), QStringLiteral("Timing"));
    column->addWidget(pages);
    column->addWidget(CreateOptionButtons(this));

    // Selecting row 0 fires currentRowChanged, so the colour box shows the first element's colour
    // from the start.
    Elements_->setCurrentRow(0);
    LoadDebuggerSettings();
    // PortsApplied_ starts as the machine's own port block, so the first apply compares the loaded
    // numbers and directions with what the machine already has.
    PortsApplied_ = Controller_.Debugger().Machine.Ports;
    // Applying at construction puts the loaded settings into the debugger; the redraw inside only
    // happens in debug mode.
    ApplyDebuggerOptions();
    ui::ApplyNormalCursor(this);
    // The size is fixed at the layout's hint but never smaller than 577 x 220.
    setFixedSize(sizeHint().expandedTo(QSize(577, 220)));
}

// ---- building

ui::THexEdit* TfrmDebuggerOptions::HexBox(QWidget* parent, const char* name, int digits,
                                          const char* hint) {
    auto* box = new ui::THexEdit(digits, parent);
    box->setObjectName(QString::fromLatin1(name));
    // Four-digit boxes (addresses) get 46 pixels and two-digit boxes (port numbers) get 30.
    box->setFixedWidth(digits == 4 ? 46 : 30);
    // A null hint leaves the box without a tool tip, as the port boxes are built.
    if (hint) box->setToolTip(QString::fromLatin1(hint));
    return box;
}

QWidget* TfrmDebuggerOptions::CreateDebuggerPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);

    auto* initials = new QGroupBox(QStringLiteral(" Initials "), page);
    auto* grid = new QGridLayout(initials);
    CodeEntry_ = HexBox(initials, "edCodeEntry", 4, "default KickOff entry point ...");
    DataEntry_ = HexBox(initials, "edDataEntry", 4, "default Data entry point ...");
    StackEntry_ = HexBox(initials, "edStackEntry", 4, "default Stack entry point ...");
    // Each row pairs a box with a pointer to a TDebuggerOptions member, so a single loop lays out
    // and wires all three entry boxes.
    const struct {
        const char* Caption;
        ui::THexEdit* Box;
        uint16_t TDebuggerOptions::*Field;
    } entries[] = {
        {"Code Entry :", CodeEntry_, &TDebuggerOptions::CodeEntry},
        {"Data Entry  :", DataEntry_, &TDebuggerOptions::DataEntry},
        {"Stack Entry :", StackEntry_, &TDebuggerOptions::StackEntry},
    };
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(Caption(initials, entries[i].Caption), i, 0);
        grid->addWidget(entries[i].Box, i, 1);
        grid->addWidget(Caption(initials, "hex"), i, 2);
        // The member pointer is copied into the lambda, so each box writes only its own field; the
        // value is cut to 16 bits.
        const auto field = entries[i].Field;
        connect(entries[i].Box, &ui::THexEdit::ValueEdited, this,
                [this, field](int value) { Working_.*field = uint16_t(value); });
    }
    grid->addWidget(Caption(initials, "Max Undo :"), 3, 0);
    MaxUndo_ = new QSpinBox(initials);
    MaxUndo_->setObjectName(QStringLiteral("seMaxUndo"));
    // 0 to 999 steps of undo; setValue elsewhere also fires valueChanged, which updates the
    // journal in the same way.
    MaxUndo_->setRange(0, 999);
    MaxUndo_->setFixedWidth(52);
    // The box is the journal's depth: every change takes effect at the next recorded step.
    connect(MaxUndo_, &QSpinBox::valueChanged, this, [this](int value) {
        Working_.MaxUndo = value;
        Controller_.Debugger().Journal.SetMaxUndo(value);
    });
    grid->addWidget(MaxUndo_, 3, 1);
    grid->addWidget(Caption(initials, "steps"), 3, 2);
    ShowLabels_ = new QCheckBox(QStringLiteral("Show labels in the code pane"), initials);
    ShowLabels_->setObjectName(QStringLiteral("fcbxShowLabels"));
    ShowLabels_->setToolTip(QStringLiteral("Labels beside their lines, names for the addresses "
                                           "of jumps, calls and loads"));
    // clicked fires only on user action, not on setChecked, so RefreshOptionControls does not
    // write back into Working_.
    connect(ShowLabels_, &QCheckBox::clicked, this, [this](bool on) { Working_.ShowLabels = on; });
    grid->addWidget(ShowLabels_, 4, 0, 1, 3);
    HexInput_ = new QCheckBox(QStringLiteral("hexadecimal input"), initials);
    HexInput_->setObjectName(QStringLiteral("fcbxHexInput"));
    HexInput_->setToolTip(
        QStringLiteral("numbers typed on the debug screen are hexadecimal, with or without H"));
    connect(HexInput_, &QCheckBox::clicked, this, [this](bool on) { Working_.HexInput = on; });
    grid->addWidget(HexInput_, 5, 0, 1, 3);
    StopOutside_ =
        new QCheckBox(QStringLiteral("Stop when execution leaves the program"), initials);
    StopOutside_->setObjectName(QStringLiteral("fcbxStopOutsideProgram"));
    StopOutside_->setToolTip(QStringLiteral(
        "a run stops when PC reaches a byte that no line of the program placed and the run did "
        "not write, such as a RET into a pushed register pair; from the next debug mode on"));
    connect(StopOutside_, &QCheckBox::clicked, this,
            [this](bool on) { Working_.StopOutsideProgram = on; });
    grid->addWidget(StopOutside_, 6, 0, 1, 3);
    // The stretch in the empty row 7 keeps the seven rows above packed at the top of the group.
    grid->setRowStretch(7, 1);
    row->addWidget(initials);

    auto* ports = new QGroupBox(QStringLiteral(" Port Assignments "), page);
    auto* portGrid = new QGridLayout(ports);
    PortA_ = HexBox(ports, "edPortA", 2, nullptr);
    PortB_ = HexBox(ports, "edPortB", 2, nullptr);
    PortC_ = HexBox(ports, "edPortC", 2, nullptr);
    ControlWord_ = HexBox(ports, "edControlWord", 2, nullptr);
    TimerLsb_ = HexBox(ports, "edTimerLSB", 2, "8155 Timer is not functional by now");
    TimerMsb_ = HexBox(ports, "edTimerMSB", 2, "8155 Timer is not functional by now");
    IsAIn_ = new QCheckBox(QStringLiteral("A assigned as input port"), ports);
    IsAIn_->setObjectName(QStringLiteral("fcbxIsAIn"));
    IsBIn_ = new QCheckBox(QStringLiteral("B assigned as input port"), ports);
    IsBIn_->setObjectName(QStringLiteral("fcbxIsBIn"));
    IsCIn_ = new QCheckBox(QStringLiteral("C assigned as input port"), ports);
    IsCIn_->setObjectName(QStringLiteral("fcbxIsCIn"));
    // Input and Direction are null for the three rows without a direction check box.
    const struct {
        const char* Caption;
        ui::THexEdit* Box;
        uint8_t TPortBlock::*Field;
        QCheckBox* Input;
        uint8_t TPortBlock::*Direction;
    } rows[] = {
        {"Port A :", PortA_, &TPortBlock::PortA, IsAIn_, &TPortBlock::AIsInput},
        {"Port B :", PortB_, &TPortBlock::PortB, IsBIn_, &TPortBlock::BIsInput},
        {"Port C :", PortC_, &TPortBlock::PortC, IsCIn_, &TPortBlock::CIsInput},
        {"Ctrl Register :", ControlWord_, &TPortBlock::ControlPort, nullptr, nullptr},
        {"Timer LSB   :", TimerLsb_, &TPortBlock::TimerLsbPort, nullptr, nullptr},
        {"Timer MSB  :", TimerMsb_, &TPortBlock::TimerMsbPort, nullptr, nullptr},
    };
    for (int i = 0; i < 6; ++i) {
        // Rows 0 to 2 fill the left column group and rows 3 to 5 the right one from column 4; for
        // example i = 4 (Timer LSB) lands on grid row 1, caption in column 4, box in column 5,
        // "hex" in column 6.
        const int r = i < 3 ? i : i - 3;
        const int c = i < 3 ? 0 : 4;
        portGrid->addWidget(Caption(ports, rows[i].Caption), r, c);
        portGrid->addWidget(rows[i].Box, r, c + 1);
        portGrid->addWidget(Caption(ports, "hex"), r, c + 2);
        const auto field = rows[i].Field;
        connect(rows[i].Box, &ui::THexEdit::ValueEdited, this,
                [this, field](int value) { Working_.Ports.*field = uint8_t(value); });
        if (rows[i].Input) {
            // The direction check box sits in column 3, between the two column groups.
            portGrid->addWidget(rows[i].Input, r, 3);
            const auto direction = rows[i].Direction;
            connect(rows[i].Input, &QCheckBox::clicked, this,
                    [this, direction](bool on) { Working_.Ports.*direction = on ? 1 : 0; });
        }
    }
    portGrid->addWidget(Caption(ports, "Other ports :"), 3, 0);
    OtherPorts_ = new QComboBox(ports);
    OtherPorts_->setObjectName(QStringLiteral("fcbxOtherPorts"));
    for (std::string_view name : OtherPortsNames())
        OtherPorts_->addItem(QString::fromLatin1(name.data(), qsizetype(name.size())));
    OtherPorts_->setToolTip(
        QStringLiteral("IN and OUT on a port outside the block: Error stops the run, Latches "
                       "makes the port a plain latch that the ports window lists"));
    connect(OtherPorts_, &QComboBox::activated, this,
            [this](int index) { Working_.OtherPorts = TOtherPorts(index); });
    portGrid->addWidget(OtherPorts_, 3, 1, 1, 3, Qt::AlignLeft);
    // Column 3 holds the check boxes and the other-ports combo; the minimum width keeps their text
    // from being squeezed.
    portGrid->setColumnMinimumWidth(3, 150);
    portGrid->setRowStretch(4, 1);
    row->addWidget(ports, 1);
    return page;
}

QWidget* TfrmDebuggerOptions::CreateTimingPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Caption(page, "Clock :"), 0, 0);
    ClockMHz_ = new QDoubleSpinBox(page);
    ClockMHz_->setObjectName(QStringLiteral("edClockMHz"));
    // Values outside MinClockMHz..MaxClockMHz are clamped by the spin box, including those set
    // from the working copy.
    ClockMHz_->setRange(MinClockMHz, MaxClockMHz);
    ClockMHz_->setDecimals(3);
    ClockMHz_->setSingleStep(0.001);
    ClockMHz_->setFixedWidth(80);
    ClockMHz_->setToolTip(
        QStringLiteral("The 8085's clock: Real time runs at it, the Timing window counts by it"));
    connect(ClockMHz_, &QDoubleSpinBox::valueChanged, this,
            [this](double mhz) { Working_.ClockMHz = ClockMHzText(mhz); });
    grid->addWidget(ClockMHz_, 0, 1);
    grid->addWidget(Caption(page, "MHz"), 0, 2);
    grid->addWidget(Caption(page, "Run speed :"), 1, 0);
    RunSpeed_ = new QComboBox(page);
    RunSpeed_->setObjectName(QStringLiteral("fcbxRunSpeed"));
    for (std::string_view name : RunSpeedNames())
        RunSpeed_->addItem(QString::fromLatin1(name.data(), qsizetype(name.size())));
    RunSpeed_->setToolTip(QStringLiteral("How fast Run, Run Here and Step Over go; the Run "
                                         "button's drop-down chooses it too"));
    // Like the undo depth, the box is the live setting: the tool bar's drop-down shares it.
    connect(RunSpeed_, &QComboBox::activated, this, [this](int index) {
        Working_.RunSpeed = TRunSpeed(index);
        // The controller changes the debugger's speed at once, as the tool bar's drop-down does.
        Controller_.SetRunSpeed(TRunSpeed(index));
    });
    grid->addWidget(RunSpeed_, 1, 1, 1, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* TfrmDebuggerOptions::CreateColorsPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    Elements_ = new QListWidget(page);
    Elements_->setObjectName(QStringLiteral("lstbxElements"));
    for (std::string_view name : DebugColorElementNames())
        Elements_->addItem(QString::fromLatin1(name.data(), qsizetype(name.size())));
    Elements_->setFixedWidth(160);
    row->addWidget(Elements_);

    auto* middle = new QVBoxLayout;
    ElementColor_ = new ui::TColorComboBox(page);
    ElementColor_->setObjectName(QStringLiteral("fcbxElementColor"));
    ElementColor_->setFixedWidth(150);
    middle->addWidget(ElementColor_);
    auto* fonts = new QPushButton(QStringLiteral("Show &Fonts"), page);
    fonts->setObjectName(QStringLiteral("ShowFonts"));
    middle->addWidget(fonts);
    FontLabel_ = new QLabel(page);
    FontLabel_->setObjectName(QStringLiteral("lbFontNameSize"));
    middle->addWidget(FontLabel_);
    middle->addStretch();
    // Whole colour schemes in one click; the font stays.
    middle->addWidget(Caption(page, "color scheme"));
    const auto scheme = [this, page, middle](const char* name, const char* caption,
                                             const TDebugColors& colors) {
        auto* button = new QPushButton(QString::fromLatin1(caption), page);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, [this, &colors] {
            // The whole colour table is replaced; font name, size and style are separate fields
            // and stay.
            Working_.Colors = colors;
            // Refreshing shows the new colour of the selected element and repaints the preview.
            RefreshOptionControls();
        });
        middle->addWidget(button);
    };
    scheme("ProjectorScheme", "Projector", ProjectorDebugColors());
    scheme("DefaultScheme", "Default", DefaultDebugColors());
    row->addLayout(middle);

    auto* preview = new QFrame(page);
    preview->setObjectName(QStringLiteral("Preview"));
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setFrameShadow(QFrame::Sunken);
    auto* lines = new QGridLayout(preview);
    lines->setContentsMargins(4, 4, 4, 4);
    lines->setVerticalSpacing(0);
    for (int i = 0; i < 7; ++i) {
        SampleLines_[std::size_t(i)] =
            new QLabel(QString::fromLatin1(SampleLines[i].Text), preview);
        // Without auto-fill the label would not paint the palette's Window colour, and the
        // background colour would not show.
        SampleLines_[std::size_t(i)]->setAutoFillBackground(true);
        lines->addWidget(SampleLines_[std::size_t(i)], i, 0);
        lines->addWidget(Caption(preview, SampleLines[i].Label), i, 1);
    }
    row->addWidget(preview, 1);

    connect(Elements_, &QListWidget::currentRowChanged, this, [this] { RefreshOptionControls(); });
    connect(ElementColor_, &ui::TColorComboBox::ColorChosen, this, [this](TColorValue value) {
        const int element = Elements_->currentRow();
        // currentRow is -1 when no element is selected; the chosen colour is then dropped.
        if (element < 0) return;
        Working_.Colors[std::size_t(element)] = value;
        ShowPreview();
    });
    connect(fonts, &QPushButton::clicked, this, [this] { ShowFonts(); });
    return page;
}

// ---- showing the working copy

void TfrmDebuggerOptions::RefreshOptionControls() {
    // Copies every field of the working copy into its control; the check boxes and combos do not
    // write back because their signals are user-only.
    const int element = Elements_->currentRow();
    if (element >= 0) ElementColor_->SetColor(Working_.Colors[std::size_t(element)]);
    ShowPreview();
    const auto hex = [](ui::THexEdit* box, int value) { box->SetValue(value); };
    hex(PortA_, Working_.Ports.PortA);
    hex(PortB_, Working_.Ports.PortB);
    hex(PortC_, Working_.Ports.PortC);
    hex(ControlWord_, Working_.Ports.ControlPort);
    hex(TimerLsb_, Working_.Ports.TimerLsbPort);
    hex(TimerMsb_, Working_.Ports.TimerMsbPort);
    IsAIn_->setChecked(Working_.Ports.AIsInput != 0);
    IsBIn_->setChecked(Working_.Ports.BIsInput != 0);
    IsCIn_->setChecked(Working_.Ports.CIsInput != 0);
    ShowLabels_->setChecked(Working_.ShowLabels);
    HexInput_->setChecked(Working_.HexInput);
    StopOutside_->setChecked(Working_.StopOutsideProgram);
    OtherPorts_->setCurrentIndex(int(Working_.OtherPorts));
    hex(CodeEntry_, Working_.CodeEntry);
    hex(DataEntry_, Working_.DataEntry);
    hex(StackEntry_, Working_.StackEntry);
    // Clock text that does not parse shows the default clock instead.
    ClockMHz_->setValue(ParseClockMHz(Working_.ClockMHz).value_or(DefaultClockMHz));
    // The speed comes from the debugger, not the working copy, since the tool bar may have changed
    // it.
    RunSpeed_->setCurrentIndex(int(Controller_.Debugger().RunSpeed));
    ShowFontLabel();
}

void TfrmDebuggerOptions::ShowPreview() {
    // One font, built from the working copy's name, size and style, is used by all seven preview
    // lines.
    const QFont whole = DebuggerFont(Working_.FontName, Working_.FontSize, Working_.FontStyle);
    for (std::size_t i = 0; i < SampleLines_.size(); ++i) {
        QLabel* line = SampleLines_[i];
        QPalette palette = line->palette();
        // WindowText is the line's text colour and Window its background, taken from the entry's
        // Font and Brush elements.
        palette.setColor(QPalette::WindowText, ToQColor(Working_.Colors[SampleLines[i].Font]));
        palette.setColor(QPalette::Window, ToQColor(Working_.Colors[SampleLines[i].Brush]));
        line->setPalette(palette);
        line->setFont(whole);
    }
}

void TfrmDebuggerOptions::ShowFontLabel() {
    // Shows for example "Name , [10]" for a 10-point font.
    FontLabel_->setText(QStringLiteral("%1 , [%2]")
                            .arg(QString::fromStdString(Working_.FontName))
                            .arg(Working_.FontSize));
}

void TfrmDebuggerOptions::ShowFonts() {
    const QFont start = ui::SettingsFont(QString::fromStdString(Working_.FontName),
                                         Working_.FontSize, Working_.FontStyle);
    // The chooser offers only monospaced scalable fonts and writes its result into the working
    // copy's font fields; the callback repaints the preview with them.
    ui::ChooseSettingsFont(this, start, QFontDialog::MonospacedFonts | QFontDialog::ScalableFonts,
                           Working_.FontName, Working_.FontSize, Working_.FontStyle,
                           [this] { ShowPreview(); });
    // The label is refreshed after the chooser returns, whether or not the font changed.
    ShowFontLabel();
}

// ---- load, save, apply, cancel

void TfrmDebuggerOptions::LoadDebuggerSettings() {
    // Loads the saved options into Working_, then pushes the live parts (undo depth, run speed) to
    // the debugger before the controls are refreshed.
    SettingsFile().Load(Working_);
    // setValue on the spin box also fires its valueChanged handler, which writes the same depth
    // again.
    MaxUndo_->setValue(Working_.MaxUndo);
    Controller_.Debugger().Journal.SetMaxUndo(Working_.MaxUndo);
    Controller_.SetRunSpeed(Working_.RunSpeed);
    RefreshOptionControls();
}

void TfrmDebuggerOptions::SetWorking(const TDebuggerOptions& options) {
    Working_ = options;
    // Through valueChanged, the journal's depth follows the new working copy as well.
    MaxUndo_->setValue(Working_.MaxUndo);
    RefreshOptionControls();
}

bool TfrmDebuggerOptions::SaveDebuggerSettings() {
    // The copy takes the undo depth from its box and the speed from the debugger, the two live
    // values, before writing the section.
    TDebuggerOptions saved = Working_;
    saved.MaxUndo = MaxUndo_->value();
    saved.RunSpeed = Controller_.Debugger().RunSpeed;
    return SettingsFile().Save([&saved](ui::TSectionWriter& out) { out.Save(saved); });
}

void TfrmDebuggerOptions::TrimUndoJournal() {
    Controller_.Debugger().TrimUndoJournal();
}

void TfrmDebuggerOptions::RedrawInDebugMode() {
    TDebugger& debugger = Controller_.Debugger();
    // Outside debug mode there is no debug screen or ports view to update.
    if (!debugger.Machine.DebugModeActive) return;
    if (TDebugScreen* screen = Controller_.Screen()) screen->RedrawDebugScreen();
    if (TfrmPorts* ports = Controller_.Ports()) ports->RefreshPortsWindow();
}

void TfrmDebuggerOptions::ApplyDebuggerOptions() {
    // Like the saved copy, the applied copy takes its live values from the spin box and the
    // debugger.
    TDebuggerOptions live = Working_;
    live.MaxUndo = MaxUndo_->value();
    live.RunSpeed = Controller_.Debugger().RunSpeed;
    // The machine keeps its state: only the numbers and directions changed here are taken.
    Controller_.Debugger().ApplyOptions(live, &PortsApplied_);
    // The just-applied ports become the reference for the next Apply, so an unchanged number is
    // not taken twice.
    PortsApplied_ = Working_.Ports;
    if (TDebugScreen* screen = Controller_.Screen())
        screen->SetGridFont(DebuggerFont(live.FontName, live.FontSize, live.FontStyle));
    // A smaller undo depth only limits new steps; trimming drops the entries already beyond it.
    TrimUndoJournal();
    RedrawInDebugMode();
}

void TfrmDebuggerOptions::CancelDebuggerOptions() {
    // Numbers and directions as they were when the dialog was shown; latches, control word
    // and timer values as the machine has them.
    const TPortBlock now = Controller_.Debugger().Machine.Ports;
    Controller_.Debugger().ApplyOptions(Snapshot_, &now);
    if (TDebugScreen* screen = Controller_.Screen())
        screen->SetGridFont(
            DebuggerFont(Snapshot_.FontName, Snapshot_.FontSize, Snapshot_.FontStyle));
    // The working copy, the port reference and the controls all go back to the snapshot.
    Working_ = Snapshot_;
    PortsApplied_ = Working_.Ports;
    // setValue also sets the journal's depth back through the spin box's handler.
    MaxUndo_->setValue(Snapshot_.MaxUndo);
    TrimUndoJournal();
    RefreshOptionControls();
    RedrawInDebugMode();
}

// ---- buttons

void TfrmDebuggerOptions::EraseOptions(ui::TSectionWriter& out) {
    // Removes the TDebuggerOptions section through the writer the base dialog supplies.
    out.Erase<TDebuggerOptions>();
}

void TfrmDebuggerOptions::ShowDefaultOptions() {
    // The section stays in the file; the dialog still shows the defaults (the latches of
    // the working copy are no key and stay).
    settings::SetDefaults(Working_);
    // The undo depth and the run speed are live and take their defaults at once.
    MaxUndo_->setValue(Working_.MaxUndo);
    Controller_.SetRunSpeed(Working_.RunSpeed);
    RefreshOptionControls();
}

bool TfrmDebuggerOptions::ApplyAllowed() const {
    // Options are applied only while the machine is in debug mode.
    return Controller_.Debugger().Machine.DebugModeActive;
}

void TfrmDebuggerOptions::TakeSnapshot() {
    // The snapshot is what the debugger uses now, which Cancel restores.
    Snapshot_ = Controller_.Debugger().CurrentOptions();
    // The reference ports are set to the working copy's, so an Apply without changes takes no port
    // number or direction.
    PortsApplied_ = Working_.Ports;
    // The tool bar's drop-down may have changed the speed since.
    RunSpeed_->setCurrentIndex(int(Snapshot_.RunSpeed));
}

} // namespace vantrix::debugui
