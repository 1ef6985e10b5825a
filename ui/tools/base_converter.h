#pragma once
// Vantrix's own base converter: one 16-bit value shown in hexadecimal, decimal, octal and
// binary (typing in any field updates the others), with its 8- and 16-bit signed and
// unsigned readings.

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;

namespace vantrix::tools {

enum TBase { bsHex, bsDecimal, bsOctal, bsBinary, bsCount };

// The value a field's text stands for: 0 to FFFFh, and for decimal also -32768 to -1 (the
// 16-bit two's complement). Blanks are ignored; nothing for an empty or invalid text.
std::optional<int> ParseInBase(const QString& text, TBase base);
QString FormatInBase(int value, TBase base);

class TfrmBaseConverter : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBaseConverter(QWidget* parent = nullptr);

    QLineEdit* Field(TBase base) const { return Fields_[base]; }
    int Value() const { return Value_; }
    // The four readings: 8-bit unsigned, 8-bit signed, 16-bit unsigned, 16-bit signed.
    QString ReadingsText() const;

private:
    void FieldEdited(TBase base);
    void ShowValue(TBase except);

    std::array<QLineEdit*, bsCount> Fields_{};
    std::array<QLabel*, 4> Readings_{};
    QLabel* Status_ = nullptr;
    int Value_ = 0;
};

} // namespace vantrix::tools
