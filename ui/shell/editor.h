#pragma once
// One editor page's component: the editor with the page's file name, the encoding the
// file was read in, the editor settings as they were copied onto it, and the two special
// line colours (current-line highlight and the error-line marker). The text is held as the
// file's bytes decoded to UTF-8, NUL bytes included: every read and write of the whole text
// goes through Utf8Text and SetLoadedUtf8, never through C strings.

#include "core/settings/editor_settings.h"
#include "shell/file_io.h"

#include <Qsci/qsciscintilla.h>

#include <QHash>

#include <string>
#include <vector>

class QPainter;
class QTimer;

namespace vantrix::shell {

class TEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit TEditor(QWidget* parent = nullptr);

    QString FileName;
    bool NeverSaved = false;
    TSourceEncoding Encoding = TSourceEncoding::seUtf8;
    bool HasBom = false;
    // The file holds NUL bytes: it opens read-only (the caller warns) and saves whole.
    bool Binary = false;
    // A line is longer than the editor can take keys for without delay: it opens read-only
    // (the caller warns); Editor ReadOnly still makes it editable.
    bool LongLine = false;
    // The file as the page last read or saved it, and the change on disk last asked about.
    vantrix::text::TFileStamp DiskStamp;
    vantrix::text::TFileStamp AskedStamp;
    // The Tab key types into the page; a new page always wants tabs, whatever the settings.
    bool WantTabs = true;

    // The editor settings last copied onto the page (CopyEditorOptionsTo).
    const settings::TEditorSettings& Options() const { return Options_; }
    void SetOptions(const settings::TEditorSettings& options);

    // Loads the file's text; the line endings found become the ones new lines get.
    bool LoadFromFile(const QString& path, QString* error = nullptr);
    void SetLoadedText(const QString& text);
    void SetLoadedUtf8(const QByteArray& utf8);
    // The whole text as UTF-8, NUL bytes included.
    QByteArray Utf8Text() const;
    QStringList Lines() const;
    // The same lines in UTF-8, as the assembler and the debugger take them.
    std::vector<std::string> Utf8Lines() const;
    int CaretLine() const; // 0-based
    int CaretColumn() const;

    // The error-line marker: white on maroon until the caret leaves the line.
    void SetErrorLine(int line); // -1 switches it off
    int ErrorLine() const { return ErrorLine_; }
    // Re-evaluates both special colours against the caret (after each caret move).
    void RefreshLineColours();
    void UpdateCaretShape();
    // On a very long line only the part around the caret is shown (see TSyn8085Lexer).
    void ShowAroundCaret();

    // Undo within the "max undo buffer" depth: that many steps can be taken back.
    bool CanUndo() const;
    int UndoDepth() const { return UndoDepth_; }
    void ClearUndo();
    void undo() override;

signals:
    void StatusChange(vantrix::shell::TEditor* editor);
    void FilesDropped(const QStringList& paths);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What follows a caret move or an edit, run after the paint that reported it.
    void AfterUpdate();
    bool TakeFileDrag(QDropEvent* event);
    void PaintLineColours();
    void PaintStrikes(QPainter& painter);
    void ApplyLineHighlight();
    void ApplyGutter();
    void RefreshGutterNumbers();
    void Modified(int type);
    bool SmartTab();
    bool SmartBackspace();
    void HalfPage(bool down, bool extend);
    int LineColumnCount(int line) const;
    QRect CaretRect() const;

    settings::TEditorSettings Options_;
    int ErrorLine_ = -1;
    int ErrorMarker_ = -1;
    int HighlightMarker_ = -1;
    int ErrorTextIndicator_ = -1;
    int TextIndicator_ = -1;
    bool UpdateQueued_ = false;
    int HighlightedLine_ = -1;
    int UndoDepth_ = 0;
    // The caret shapes the component cannot draw itself are painted over the text.
    QWidget* CaretOverlay_ = nullptr;
    QTimer* CaretBlink_ = nullptr;
    bool CaretOn_ = true;
    bool OwnCaret_ = false;
    // Gutter numbers drawn as margin text (zero start, leading zeros): what each line shows.
    bool TextNumbers_ = false;
    QHash<int, QString> NumberTexts_;
};

// Drops every key binding of the editor component that one of these shortcuts also uses:
// the window's commands own their keys (Ctrl+L is Re&Load, never "cut the line").
void RemoveKeyBindings(TEditor& editor, const QList<QKeySequence>& shortcuts);

// Copies the editor settings onto one page.
void CopyEditorOptionsTo(const settings::TEditorSettings& settings, TEditor& editor);
QFont EditorFont(const settings::TEditorSettings& settings);

// Maps the fonts the settings name to metric twins present on this machine.
void InstallFontSubstitutions();

} // namespace vantrix::shell
