#pragma once
// Vantrix's own key-code viewer: every key pressed while the window has the keyboard adds a
// row with the key's name, its Qt key code, the native scan code (on X11 also the PC
// keyboard's scan code), the text it types and the modifiers held.

#include <QWidget>

class QKeyEvent;
class QTreeWidget;

namespace vantrix::tools {

// "A", "F5", "Shift", "Return", ... ; the hexadecimal key code for a key without a name.
QString KeyName(int key);

// The PC keyboard's scan code (set 1, "1Eh" or "E0 48h") of a Linux input key code (an X11
// key code is 8 more); empty for a code without one.
QString PcScanCode(quint32 linuxKeyCode);

class TfrmScanCodes : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxRows = 200;
    explicit TfrmScanCodes(QWidget* parent = nullptr);
    QTreeWidget* List() const { return List_; }
    void Clear();

protected:
    bool event(QEvent* event) override; // Tab and Backtab are keys here, not focus moves
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddKey(const QKeyEvent& event);
    QTreeWidget* List_;
};

} // namespace vantrix::tools
