#pragma once
// One editor page's component: the editor with the page's file name, the encoding the
// file was read in, and the two special line colours (current-line highlight and the
// error-line marker). The text is held as the file's bytes decoded to UTF-8, NUL bytes
// included: every read and write of the whole text goes through Utf8Text and
// SetLoadedUtf8, never through C strings.

#include "shell/file_io.h"
#include "shell/settings.h"

#include <Qsci/qsciscintilla.h>

#include <string>
#include <vector>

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
    bool WantTabs = true;
    // A new line starts with the leading blanks and tabs of the line it was split from,
    // exactly as written there (never re-encoded as tabs, which the assembler does not skip).
    bool AutoIndent = true;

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
    // The current-line highlight that follows the caret.
    void SetLineHighlight(bool enabled, const QColor& text, const QColor& back, bool keepSyntax);
    // Re-evaluates both special colours against the caret (after each caret move).
    void RefreshLineColours();
    void UpdateCaretShape();
    // On a very long line only the part around the caret is shown (see TSyn8085Lexer).
    void ShowAroundCaret();

    TCaretType CaretInsertType = ctVerticalLine;
    TCaretType CaretOverwriteType = ctBlock;

signals:
    void StatusChange(vantrix::shell::TEditor* editor);
    void FilesDropped(const QStringList& paths);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public:
    bool AcceptFileDrops = true;

private:
    bool TakeFileDrag(QDropEvent* event);
    void PaintLine(int line, bool marker, bool highlight);
    int ErrorLine_ = -1;
    int ErrorMarker_ = -1;
    int HighlightMarker_ = -1;
    int TextIndicator_ = -1;
    bool HighlightEnabled_ = false;
    bool HighlightKeepsSyntax_ = false;
    QColor HighlightText_, HighlightBack_;
    int HighlightedLine_ = -1;
};

// Drops every key binding of the editor component that one of these shortcuts also uses:
// the window's commands own their keys (Ctrl+L is Re&Load, never "cut the line").
void RemoveKeyBindings(TEditor& editor, const QList<QKeySequence>& shortcuts);

// Copies the editor settings onto one page.
void CopyEditorOptionsTo(const TEditorSettings& settings, TEditor& editor);
QFont EditorFont(const TEditorSettings& settings);

// Maps the fonts the settings name to metric twins present on this machine.
void InstallFontSubstitutions();

} // namespace vantrix::shell
