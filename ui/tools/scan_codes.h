#pragma once
// Vantrix's own key-code viewer: every key pressed while the window has the keyboard adds a
// row with the key's name, its Qt key code, the native scan code and virtual key, the text
// it types and the modifiers held.

#include <QWidget>

class QKeyEvent;
class QTreeWidget;

namespace vantrix::tools {

// "A", "F5", "Shift", "Return", ... ; the hexadecimal key code for a key without a name.
QString KeyName(int key);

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
