/*
 * Builds a fixed-size tool window with a checkable button per interrupt kind, an RST selector for
 * INTR, a row showing the eight bits RIM would read, an SID checkbox, an SOD LED and a short state
 * line, all tied to Machine_.Interrupts. Each click handler changes the interrupt lines through
 * the core's functions and then calls Refresh. Refresh pulls every control back in line with the
 * machine, so a button's checked state always comes from the lines and never from the click
 * itself. Refresh also runs at the end of construction and each time the window is shown.
 */
#include "interrupts_window.h"

#include "core/assembler/numbers.h"
#include "debug_pictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrix::debugui {

namespace {

// One button's description: the interrupt it raises, its object name and its tooltip.
struct TButtonRow {
    TInterruptKind Kind;
    const char* Name;
    const char* Hint;
};

// The rows give the buttons' left-to-right order, but Buttons_ is indexed by Kind, so Refresh and
// Button() find a button whatever its position here.
constexpr TButtonRow ButtonRows[InterruptKindCount] = {
    {TInterruptKind::ikTrap, "btnTrap",
     "TRAP: not maskable, vector 0024h; the line stays high until the processor takes it"},
    {TInterruptKind::ikRst75, "btnRst75",
     "RST 7.5: edge-triggered, vector 003Ch; latched until taken or cleared by SIM (R7.5)"},
    {TInterruptKind::ikRst65, "btnRst65",
     "RST 6.5: level, vector 0034h; held until taken (click again to drop it)"},
    {TInterruptKind::ikRst55, "btnRst55",
     "RST 5.5: level, vector 002Ch; held until taken (click again to drop it)"},
    {TInterruptKind::ikIntr, "btnIntr",
     "INTR: level, answered with the RST chosen beside it; held until taken"},
};

// Captions for RIM's bits from D7 down to D0: column i of the grid shows bit 7 - i.
const char* const RimNames[8] = {"SID", "I7.5", "I6.5", "I5.5", "IE", "M7.5", "M6.5", "M5.5"};

} // namespace

TfrmInterrupts::TfrmInterrupts(TMachineState& machine, QWidget* mainWindow)
    : TDebugToolWindow(mainWindow,
                       Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint,
                       TToolWindow::twInterrupts),
      Machine_(machine) {
    setObjectName(QStringLiteral("TfrmInterrupts"));
    setWindowTitle(QStringLiteral("Interrupts"));
    // Children inherit this 11-pixel font unless they set their own; the bold RIM values derive
    // from it.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);

    auto* raise = new QGroupBox(QStringLiteral(" Raise "), this);
    raise->setObjectName(QStringLiteral("RaiseGroup"));
    auto* buttons = new QHBoxLayout(raise);
    buttons->setContentsMargins(6, 2, 6, 6);
    buttons->setSpacing(3);
    for (const TButtonRow& row : ButtonRows) {
        auto* button = new QPushButton(QString::fromLatin1(InterruptName(row.Kind)), raise);
        button->setObjectName(QString::fromLatin1(row.Name));
        button->setToolTip(QString::fromLatin1(row.Hint));
        // A click toggles the check, but RaiseClick ends in Refresh, which resets it to whether
        // the request is still pending.
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(row.Kind == TInterruptKind::ikTrap ? 44 : 54);
        // Copied out of the loop reference, so each lambda keeps its own kind.
        const TInterruptKind kind = row.Kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { RaiseClick(kind); });
        Buttons_[std::size_t(kind)] = button;
        buttons->addWidget(button);
    }
    cbxIntrOpcode = new QComboBox(raise);
    cbxIntrOpcode->setObjectName(QStringLiteral("cbxIntrOpcode"));
    cbxIntrOpcode->setToolTip(
        QStringLiteral("The restart the interrupting device answers INTR with"));
    cbxIntrOpcode->setFocusPolicy(Qt::NoFocus);
    // The item data is the RST n opcode, C7h + 8n (RST 0 is C7h, RST 7 is FFh); RaiseClick passes
    // it to RaiseInterrupt.
    for (int n = 0; n < 8; ++n)
        cbxIntrOpcode->addItem(QStringLiteral("RST %1").arg(n), 0xC7 + 8 * n);
    cbxIntrOpcode->setCurrentIndex(7);
    buttons->addWidget(cbxIntrOpcode);
    column->addWidget(raise);

    auto* rim = new QGroupBox(QStringLiteral(" RIM "), this);
    rim->setObjectName(QStringLiteral("RimGroup"));
    auto* bits = new QGridLayout(rim);
    bits->setContentsMargins(6, 2, 6, 4);
    bits->setHorizontalSpacing(10);
    bits->setVerticalSpacing(1);
    QFont bold = small;
    bold.setBold(true);
    for (int i = 0; i < 8; ++i) {
        auto* name = new QLabel(QString::fromLatin1(RimNames[i]), rim);
        name->setAlignment(Qt::AlignCenter);
        bits->addWidget(name, 0, i);
        auto* value = new QLabel(QStringLiteral("0"), rim);
        // Names count down, so lblRimD7 is the leftmost (SID) column and lblRimD0 the rightmost.
        value->setObjectName(QStringLiteral("lblRimD%1").arg(7 - i));
        value->setAlignment(Qt::AlignCenter);
        value->setFont(bold);
        bits->addWidget(value, 1, i);
        RimBits[std::size_t(i)] = value;
    }
    lblRim = new QLabel(rim);
    lblRim->setObjectName(QStringLiteral("lblRim"));
    lblRim->setToolTip(QStringLiteral("What RIM reads into A now"));
    // Spans both grid rows in column 8, to the right of the bits.
    bits->addWidget(lblRim, 0, 8, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(rim);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    chkSid = new QCheckBox(QStringLiteral("SID"), this);
    chkSid->setObjectName(QStringLiteral("chkSid"));
    chkSid->setToolTip(QStringLiteral("The serial input bit that RIM reads as D7"));
    chkSid->setFocusPolicy(Qt::NoFocus);
    connect(chkSid, &QCheckBox::clicked, this, [this] { SidClick(); });
    bottom->addWidget(chkSid);
    auto* sod = new QLabel(QStringLiteral("SOD"), this);
    lblSod = new QLabel(this);
    lblSod->setObjectName(QStringLiteral("lblSod"));
    lblSod->setPixmap(Pictures().LedOff);
    // "lit" records which LED picture is shown, so Refresh swaps the pixmap only when SOD changes.
    lblSod->setProperty("lit", 0);
    for (QLabel* label : {sod, lblSod})
        label->setToolTip(QStringLiteral("The serial output bit that SIM sets (SDE with SOD)"));
    bottom->addWidget(sod);
    bottom->addWidget(lblSod);
    lblState = new QLabel(this);
    lblState->setObjectName(QStringLiteral("lblState"));
    bottom->addWidget(lblState, 1, Qt::AlignRight);
    column->addLayout(bottom);

    // The window takes its layout's size and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Refresh();
}

void TfrmInterrupts::Refresh() {
    const TInterruptLines& lines = Machine_.Interrupts;
    for (const TButtonRow& row : ButtonRows) {
        QPushButton* button = Buttons_[std::size_t(row.Kind)];
        const bool raised = InterruptRequested(lines, row.Kind);
        // Compared first so unchanged buttons are left alone on every refresh.
        if (button->isChecked() != raised) button->setChecked(raised);
    }
    // While nothing was raised RIM reads the control byte alone; the window shows the pins'
    // bits as 0 then, which is what they are.
    const uint8_t value = PeekInterruptMask(lines, Machine_.InterruptControl);
    // Example: value 48h sets bits 6 and 3, so column 1 (I7.5) and column 4 (IE) show 1 and the
    // rest 0.
    for (int i = 0; i < 8; ++i) {
        const QString bit =
            TestFlag(value, unsigned(7 - i)) ? QStringLiteral("1") : QStringLiteral("0");
        if (RimBits[std::size_t(i)]->text() != bit) RimBits[std::size_t(i)]->setText(bit);
    }
    lblRim->setText(QStringLiteral("= %1").arg(QString::fromStdString(HexByte(value))));
    if (chkSid->isChecked() != lines.Sid) chkSid->setChecked(lines.Sid);

    if (lblSod->property("lit").toInt() != int(lines.Sod)) {
        lblSod->setPixmap(lines.Sod ? Pictures().LedOn : Pictures().LedOff);
        lblSod->setProperty("lit", int(lines.Sod));
    }

    QStringList state;
    if (lines.Halted) state << QStringLiteral("halted");
    if (lines.EiShadow) state << QStringLiteral("EI delay");
    // The name of the next interrupt appears only when AcceptedInterrupt returns one.
    if (const auto next = AcceptedInterrupt(lines, Machine_.InterruptControl))
        state << QStringLiteral("next: %1").arg(QString::fromLatin1(InterruptName(*next)));
    lblState->setText(state.join(QStringLiteral(", ")));
}

void TfrmInterrupts::RaiseClick(TInterruptKind kind) {
    TInterruptLines& lines = Machine_.Interrupts;
    // RST 7.5 is never taken back by a click: a second click on it goes to RaiseInterrupt again.
    // Every other kind toggles between raised and dropped.
    const bool takeBack = kind != TInterruptKind::ikRst75 && InterruptRequested(lines, kind);
    if (takeBack)
        SetInterruptPin(lines, kind, false);
    else
        RaiseInterrupt(lines, kind, uint8_t(cbxIntrOpcode->currentData().toInt()));
    Refresh();
}

void TfrmInterrupts::SidClick() {
    // The checkbox has already toggled when clicked fires, so isChecked is the new SID level.
    SetSerialInput(Machine_.Interrupts, chkSid->isChecked());
    Refresh();
}

// The machine may have changed while the window was hidden.
void TfrmInterrupts::Shown() {
    Refresh();
}

} // namespace vantrix::debugui
