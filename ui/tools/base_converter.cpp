/*
 * Converts one 16-bit value between hexadecimal, decimal, octal and binary. Each edit field parses
 * its own text with ParseInBase. When the text is valid, the value is stored in Value_ and
 * ShowValue rewrites the other three fields with FormatInBase and updates four readings of the
 * value. The field being edited is never rewritten, so the user's text and caret stay. A value is
 * always kept as 0 to 0xFFFF, with a negative decimal stored as its 16-bit two's complement.
 * Invalid text only marks its field red and shows a status line.
 */
#include "tools/base_converter.h"

#include "tools/tool_windows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrix::tools {

namespace {
// Radix and Captions are indexed by TBase.
constexpr int Radix[bsCount] = {16, 10, 8, 2};
const char* const Captions[bsCount] = {"&Hexadecimal", "&Decimal", "&Octal", "&Binary"};
// In the order ShowValue fills Readings_ 0 to 3.
const char* const ReadingCaptions[4] = {"8-bit unsigned", "8-bit signed", "16-bit unsigned",
                                        "16-bit signed"};
} // namespace

std::optional<int> ParseInBase(const QString& text, TBase base) {
    QString digits = text;
    // Spaces are dropped so the grouped binary that FormatInBase writes parses back.
    digits.remove(QLatin1Char(' '));
    // A trailing h or b is taken as a suffix only in its own base, since b is a hex digit: "1Fh"
    // reads as 0x1F.
    if (base == bsHex && digits.endsWith(QLatin1Char('h'), Qt::CaseInsensitive)) digits.chop(1);
    if (base == bsBinary && digits.endsWith(QLatin1Char('b'), Qt::CaseInsensitive)) digits.chop(1);
    if (digits.isEmpty()) return std::nullopt;
    bool ok = false;
    if (base == bsDecimal) {
        const int value = digits.toInt(&ok, 10);
        // "-1" gives 0xFFFF, "-32768" gives 0x8000 and "65535" stays 65535, while "-32769" and
        // "65536" are refused.
        if (!ok || value < -32768 || value > 0xFFFF) return std::nullopt;
        return value & 0xFFFF;
    }
    // A sign is accepted only in decimal.
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        return std::nullopt;
    const uint value = digits.toUInt(&ok, Radix[base]);
    if (!ok || value > 0xFFFF) return std::nullopt;
    return int(value);
}

QString FormatInBase(int value, TBase base) {
    // Masking maps any int into 16 bits before formatting.
    value &= 0xFFFF;
    switch (base) {
    // Always four upper-case digits: 255 gives "00FF".
    case bsHex: return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
    case bsDecimal: return QString::number(value);
    // Decimal and octal are unpadded.
    case bsOctal: return QString::number(value, 8);
    case bsBinary: {
        QString bits = QStringLiteral("%1").arg(value, 16, 2, QLatin1Char('0'));
        // Spaces go in from the right so earlier inserts do not shift later positions: 255 gives
        // "0000 0000 1111 1111".
        for (int i = 12; i > 0; i -= 4)
            bits.insert(i, QLatin1Char(' '));
        return bits;
    }
    default: return {};
    }
}

TfrmBaseConverter::TfrmBaseConverter(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TfrmBaseConverter"));
    setWindowTitle(QStringLiteral("Base Converter"));
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* column = new QVBoxLayout(this);
    auto* fields =
        new QGroupBox(QStringLiteral("Value (0 to FFFFh; decimal also -32768 to -1)"), this);
    auto* form = new QFormLayout(fields);
    for (int b = 0; b < bsCount; ++b) {
        auto* field = new QLineEdit(fields);
        field->setFont(ToolFont(11, true));
        field->setObjectName(QStringLiteral("ed") +
                             QString::fromLatin1(Captions[b]).remove(QLatin1Char('&')));
        form->addRow(QString::fromLatin1(Captions[b]), field);
        Fields_[b] = field;
        connect(field, &QLineEdit::textEdited, this, [this, b] { FieldEdited(TBase(b)); });
    }
    column->addWidget(fields);
    auto* readings = new QGroupBox(QStringLiteral("Readings"), this);
    auto* readingForm = new QFormLayout(readings);
    for (int r = 0; r < 4; ++r) {
        Readings_[r] = new QLabel(readings);
        Readings_[r]->setFont(ToolFont(10, true));
        Readings_[r]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        readingForm->addRow(QString::fromLatin1(ReadingCaptions[r]) + QStringLiteral(" :"),
                            Readings_[r]);
    }
    column->addWidget(readings);
    Status_ = new QLabel(this);
    Status_->setStyleSheet(QStringLiteral("color: red;"));
    column->addWidget(Status_);
    column->addStretch(1);
    // bsCount matches no field, so all four fields are filled from the starting Value_.
    ShowValue(bsCount);
    const QSize size = sizeHint();
    // The width is fixed at the size hint plus 60 pixels, leaving room for the longest binary
    // text.
    setFixedSize(size.width() + 60, size.height());
}

QString TfrmBaseConverter::ReadingsText() const {
    QStringList lines;
    for (const QLabel* label : Readings_)
        lines << label->text();
    return lines.join(QLatin1Char('\n'));
}

void TfrmBaseConverter::FieldEdited(TBase base) {
    QLineEdit* field = Fields_[base];
    const std::optional<int> value = ParseInBase(field->text(), base);
    if (!value) {
        // Emptying a field is no error: no red, no message, and Value_ keeps its last valid value.
        const bool empty = field->text().trimmed().isEmpty();
        field->setStyleSheet(empty ? QString() : QStringLiteral("color: red;"));
        Status_->setText(
            empty
                ? QString()
                : QStringLiteral("Not a %1 number from 0 to FFFFh")
                      .arg(QString::fromLatin1(Captions[base]).remove(QLatin1Char('&')).toLower()));
        return;
    }
    field->setStyleSheet(QString());
    Status_->clear();
    Value_ = *value;
    ShowValue(base);
}

void TfrmBaseConverter::ShowValue(TBase except) {
    for (int b = 0; b < bsCount; ++b) {
        // The edited field keeps its own text.
        if (b == except) continue;
        Fields_[b]->setText(FormatInBase(Value_, TBase(b)));
        Fields_[b]->setStyleSheet(QString());
    }
    const int low = Value_ & 0xFF;
    Readings_[0]->setText(QString::number(low));
    // Value 0x01FF reads as 255 and -1 for its low byte, and 511 both as unsigned and as signed
    // 16-bit.
    Readings_[1]->setText(QString::number(low < 0x80 ? low : low - 0x100));
    Readings_[2]->setText(QString::number(Value_));
    Readings_[3]->setText(QString::number(Value_ < 0x8000 ? Value_ : Value_ - 0x10000));
}

} // namespace vantrix::tools
