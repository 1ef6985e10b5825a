#pragma once
// Vantrix's own ASCII table: the 256 codes of the Latin-1 set with their hexadecimal,
// decimal, octal and binary values, the character and the name of each control code.

#include <QString>
#include <QWidget>

class QTableWidget;

namespace vantrix::tools {

// "NUL (null)", "LF (line feed)", ... for the control codes, space, DEL, NBSP and SHY;
// empty for every other code.
QString ControlCodeName(int code);

class TfrmAsciiTable : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAsciiTable(QWidget* parent = nullptr);
    QTableWidget* Table() const { return Table_; }

private:
    QTableWidget* Table_;
};

} // namespace vantrix::tools
