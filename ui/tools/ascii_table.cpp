/*
 * Shows a read-only table of the 256 codes, one row per code in code order. Each row gives the
 * code in hex, decimal, octal and binary, its printable character and its control-code name.
 * ControlCodeName fills the name column from two 32-entry tables, one for 0x00 to 0x1F and one for
 * 0x80 to 0x9F, plus four single codes. A double-click copies the row's hex text to the clipboard.
 * Because rows are filled in code order and never sorted, a row number equals its code.
 */
#include "tools/ascii_table.h"

#include "tools/tool_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vantrix::tools {

namespace {
// Indexed directly by the code from 0x00 to 0x1F; all 32 entries are needed in code order.
const char* const C0Names[32] = {
    "NUL (null)",
    "SOH (start of heading)",
    "STX (start of text)",
    "ETX (end of text)",
    "EOT (end of transmission)",
    "ENQ (enquiry)",
    "ACK (acknowledge)",
    "BEL (bell)",
    "BS (backspace)",
    "HT (horizontal tab)",
    "LF (line feed)",
    "VT (vertical tab)",
    "FF (form feed)",
    "CR (carriage return)",
    "SO (shift out)",
    "SI (shift in)",
    "DLE (data link escape)",
    "DC1 (device control 1, XON)",
    "DC2 (device control 2)",
    "DC3 (device control 3, XOFF)",
    "DC4 (device control 4)",
    "NAK (negative acknowledge)",
    "SYN (synchronous idle)",
    "ETB (end of transmission block)",
    "CAN (cancel)",
    "EM (end of medium)",
    "SUB (substitute)",
    "ESC (escape)",
    "FS (file separator)",
    "GS (group separator)",
    "RS (record separator)",
    "US (unit separator)",
};
// Indexed by the code minus 0x80, for 0x80 to 0x9F.
const char* const C1Names[32] = {
    "PAD (padding character)",
    "HOP (high octet preset)",
    "BPH (break permitted here)",
    "NBH (no break here)",
    "IND (index)",
    "NEL (next line)",
    "SSA (start of selected area)",
    "ESA (end of selected area)",
    "HTS (character tabulation set)",
    "HTJ (tabulation with justification)",
    "VTS (line tabulation set)",
    "PLD (partial line forward)",
    "PLU (partial line backward)",
    "RI (reverse line feed)",
    "SS2 (single shift two)",
    "SS3 (single shift three)",
    "DCS (device control string)",
    "PU1 (private use one)",
    "PU2 (private use two)",
    "STS (set transmit state)",
    "CCH (cancel character)",
    "MW (message waiting)",
    "SPA (start of guarded area)",
    "EPA (end of guarded area)",
    "SOS (start of string)",
    "SGCI (single graphic character introducer)",
    "SCI (single character introducer)",
    "CSI (control sequence introducer)",
    "ST (string terminator)",
    "OSC (operating system command)",
    "PM (privacy message)",
    "APC (application program command)",
};

// Column order in the table. coCount sizes both the column count and the texts array, so a new
// column goes before coCount and needs a header label.
enum TColumn { coHex, coDec, coOct, coBin, coChar, coName, coCount };
} // namespace

QString ControlCodeName(int code) {
    // The range checks keep both table indexes in bounds; negative codes and codes above 0xFF fall
    // through to an empty name.
    if (code >= 0 && code < 0x20) return QString::fromLatin1(C0Names[code]);
    if (code >= 0x80 && code < 0xA0) return QString::fromLatin1(C1Names[code - 0x80]);
    // The few codes outside the two tables that still get a name.
    switch (code) {
    case 0x20: return QStringLiteral("SP (space)");
    case 0x7F: return QStringLiteral("DEL (delete)");
    case 0xA0: return QStringLiteral("NBSP (no-break space)");
    case 0xAD: return QStringLiteral("SHY (soft hyphen)");
    default: return {};
    }
}

TfrmAsciiTable::TfrmAsciiTable(QWidget* parent)
    : QWidget(parent, Qt::Window), Table_(new QTableWidget(256, coCount, this)) {
    setObjectName(QStringLiteral("TfrmAsciiTable"));
    setWindowTitle(QStringLiteral("ASCII Table"));
    // Closing this window does not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    auto* hint =
        new QLabel(QStringLiteral("Double-click a row to copy its hexadecimal code."), this);
    column->addWidget(hint);
    column->addWidget(Table_);

    Table_->setHorizontalHeaderLabels({QStringLiteral("Hex"), QStringLiteral("Dec"),
                                       QStringLiteral("Oct"), QStringLiteral("Binary"),
                                       QStringLiteral("Char"), QStringLiteral("Name")});
    Table_->verticalHeader()->hide();
    Table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table_->setSelectionMode(QAbstractItemView::SingleSelection);
    Table_->setFont(ToolFont());
    // Rows are sized to the tool font's line height plus 4 pixels.
    Table_->verticalHeader()->setDefaultSectionSize(Table_->fontMetrics().height() + 4);
    for (int code = 0; code < 256; ++code) {
        const QString name = ControlCodeName(code);
        // Control codes here are 0x00 to 0x1F and 0x7F to 0x9F, so DEL and the C1 range are
        // included.
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        // Code 65 gives "41", "65", "101", "0100 0001", "A" and an empty name. The character is
        // left blank for control codes, space and NBSP, which would show nothing visible.
        const QString texts[coCount] = {
            QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper(),
            QString::number(code),
            QStringLiteral("%1").arg(code, 3, 8, QLatin1Char('0')),
            QStringLiteral("%1 %2")
                .arg(code >> 4, 4, 2, QLatin1Char('0'))
                .arg(code & 15, 4, 2, QLatin1Char('0')),
            control || code == 0x20 || code == 0xA0 ? QString() : QString(QChar(code)),
            name,
        };
        for (int c = 0; c < coCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Names stay left-aligned; every other column is centred.
            if (c != coName) item->setTextAlignment(Qt::AlignCenter);
            Table_->setItem(code, c, item);
        }
    }
    // Columns fit their contents first, then the Name column takes the spare width.
    Table_->resizeColumnsToContents();
    Table_->horizontalHeader()->setStretchLastSection(true);
    connect(Table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Row 10 copies "0A", the two-digit upper-case hex text of the row.
        QApplication::clipboard()->setText(Table_->item(row, coHex)->text());
    });
    resize(560, 600);
}

} // namespace vantrix::tools
