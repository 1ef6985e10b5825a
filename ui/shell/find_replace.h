#pragma once
// Find, Replace and Find Again on the active page: the dialog TfrmFindReplace, the search
// and replace operation on an editor, and the three commands of the main window.

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vantrix::shell {

class TEditor;
class TfrmVantrix;

// SearchFlags bits.
enum TSearchFlag {
    ssoMatchCase = 1,
    ssoWholeWord = 2,
    ssoBackwards = 4,
    ssoEntireScope = 8,
    ssoSelectedOnly = 16,
    ssoReplace = 32,
    ssoReplaceAll = 64,
    ssoPrompt = 128,
};

enum class TReplaceAction { raCancel, raSkip, raReplace, raReplaceAll };
// Asked for each occurrence while prompting: find text, replacement, position of the match.
using TReplacePrompt =
    std::function<TReplaceAction(const QString& find, const QString& replace, long position)>;

// A stretch of the document in bytes (Scintilla positions).
struct TSearchScope {
    long Start = 0;
    long End = 0;
};

// Searches (and with ssoReplace/ssoReplaceAll replaces) in the editor; returns the number of
// occurrences found. Each occurrence it stops at is selected, the caret at its end (forward)
// or start (backward). `scope` stands in for the selection that ssoSelectedOnly searches.
// All replacements of one call are one undo step.
int SearchReplace(TEditor& editor, const QString& find, const QString& replace, int flags,
                  const TReplacePrompt& prompt = {}, const TSearchScope* scope = nullptr);

class TfrmFindReplace : public QDialog {
    Q_OBJECT
public:
    // The dialog's result for "Replace All" (OK is 1, Cancel 0).
    static constexpr int ResultAll = 2;

    explicit TfrmFindReplace(QWidget* parent = nullptr);

    // Caption "Find Text" or "Replace Text" and the controls of that mode.
    void SetReplaceMode(bool replace);
    bool ReplaceMode() const { return ReplaceMode_; }
    // The flags of the checks and radio buttons (bits 1, 2, 4, 8 and 16).
    int SearchOptions() const;
    // A text enters its sorted list, also when the list already holds it.
    static void AddToList(QComboBox* list, const QString& text);

    QComboBox* cbxFindText = nullptr;
    QComboBox* cbxReplaceText = nullptr;
    QLabel* lblReplaceText = nullptr;
    QCheckBox* chkCaseSensitive = nullptr;
    QCheckBox* chkWholeWords = nullptr;
    QCheckBox* chkPromptOnReplace = nullptr;
    QRadioButton* rbForward = nullptr;
    QRadioButton* rbBackward = nullptr;
    QRadioButton* rbSelectedOnly = nullptr;
    QRadioButton* rbGlobal = nullptr;
    QRadioButton* rbFromCursor = nullptr;
    QRadioButton* rbEntireScope = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool ReplaceMode_ = false;
};

// The main window's Find, Replace and Find Again, with the SearchFlags they share.
class TFindReplaceCommands : public QObject {
    Q_OBJECT
public:
    explicit TFindReplaceCommands(TfrmVantrix& window);

    void EditFindCmdExecute();
    void EditReplaceCmdExecute();
    void EditFindAgainCmdExecute();
    TReplaceAction ReplacePrompt(const QString& find, const QString& replace);

    TfrmFindReplace* Dialog() const { return Dialog_; }
    int SearchFlags = 0;

private:
    // Steps 1 to 5 of showing the dialog: caption, the proposed find text, "Selected only".
    void Prepare(bool replace);
    int Search(TEditor& editor, const QString& replacement, int flags);
    void NotFound(const QString& find);
    TfrmVantrix& Window_;
    TfrmFindReplace* Dialog_ = nullptr;
};

// Creates the dialog and attaches the three commands to the window's actions.
TFindReplaceCommands* AttachFindReplace(TfrmVantrix& window);

} // namespace vantrix::shell
