#include "shell/editor.h"

#include "shell/highlighter.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QRegularExpression>

#include <QSet>

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>

namespace vantrix::shell {

namespace {
const QColor Maroon(128, 0, 0);
const QColor White(255, 255, 255);
} // namespace

TEditor::TEditor(QWidget* parent) : QsciScintilla(parent) {
    ErrorMarker_ = markerDefine(QsciScintilla::Background);
    setMarkerBackgroundColor(Maroon, ErrorMarker_);
    HighlightMarker_ = markerDefine(QsciScintilla::Background);
    TextIndicator_ = indicatorDefine(QsciScintilla::TextColorIndicator);
    setIndicatorForegroundColor(White, TextIndicator_);
    setIndicatorDrawUnder(false, TextIndicator_);
    setUtf8(true);
    setAcceptDrops(true);
    // Widths of many short pieces of text are kept: a very long line is measured mostly from
    // them after each key.
    SendScintilla(SCI_SETPOSITIONCACHE, 16384L);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        ShowAroundCaret();
        RefreshLineColours();
        UpdateCaretShape();
        emit StatusChange(this);
    });
    connect(this, &QsciScintilla::modificationChanged, this,
            [this](bool) { emit StatusChange(this); });
}

bool TEditor::LoadFromFile(const QString& path, QString* error) {
    TTextFile file;
    if (!ReadTextFile(path, file, error)) return false;
    Encoding = file.Encoding;
    HasBom = file.HasBom;
    Binary = file.HasNul;
    SetLoadedUtf8(file.Utf8);
    return true;
}

void TEditor::SetLoadedText(const QString& text) {
    SetLoadedUtf8(text.toUtf8());
}

void TEditor::SetLoadedUtf8(const QByteArray& utf8) {
    const auto crlf = utf8.indexOf("\r\n");
    const auto lf = utf8.indexOf('\n');
    const auto cr = utf8.indexOf('\r');
    if (crlf >= 0 && crlf == cr && (lf < 0 || crlf + 1 == lf))
        setEolMode(EolWindows);
    else if (cr >= 0 && (lf < 0 || cr < lf))
        setEolMode(EolMac);
    else
        setEolMode(EolUnix);
    // By length, not as a C string: a NUL byte is text like any other.
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    // The caret to the start without scrolling to it: measuring a very long line before it
    // is coloured (and mostly hidden) would take seconds.
    SendScintilla(SCI_SETEMPTYSELECTION, 0L);
    setReadOnly(readOnly);
}

QByteArray TEditor::Utf8Text() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return text ? QByteArray(text, qsizetype(length)) : QByteArray();
}

QStringList TEditor::Lines() const {
    QStringList lines;
    for (const std::string& line : Utf8Lines())
        lines << QString::fromUtf8(line.data(), qsizetype(line.size()));
    return lines;
}

std::vector<std::string> TEditor::Utf8Lines() const {
    const QByteArray text = Utf8Text();
    std::vector<std::string> lines = vantrix::text::SplitSourceLines(
        std::string_view(text.constData(), std::size_t(text.size())));
    // An empty page is one empty line, as the editor shows it.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

int TEditor::CaretLine() const {
    // By position, not by counting the characters before the caret (slow on a long line).
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS)));
}

int TEditor::CaretColumn() const {
    // Columns as the user counts them: tabs expand to the tab width, virtual space counts.
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    return int(SendScintilla(SCI_GETCOLUMN, pos) +
               SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L));
}

void TEditor::PaintLine(int line, bool marker, bool highlight) {
    if (line < 0 || line >= lines()) return;
    markerDelete(line, ErrorMarker_);
    markerDelete(line, HighlightMarker_);
    const int length = text(line).length();
    clearIndicatorRange(line, 0, line, length, TextIndicator_);
    if (marker) {
        markerAdd(line, ErrorMarker_);
        setIndicatorForegroundColor(White, TextIndicator_);
        fillIndicatorRange(line, 0, line, length, TextIndicator_);
    } else if (highlight) {
        setMarkerBackgroundColor(HighlightBack_, HighlightMarker_);
        markerAdd(line, HighlightMarker_);
        if (!HighlightKeepsSyntax_) {
            setIndicatorForegroundColor(HighlightText_, TextIndicator_);
            fillIndicatorRange(line, 0, line, length, TextIndicator_);
        }
    }
}

void TEditor::SetErrorLine(int line) {
    const int old = ErrorLine_;
    ErrorLine_ = line;
    if (old >= 0) PaintLine(old, false, HighlightEnabled_ && old == HighlightedLine_);
    if (line >= 0) PaintLine(line, true, false);
}

void TEditor::SetLineHighlight(bool enabled, const QColor& text, const QColor& back,
                               bool keepSyntax) {
    HighlightEnabled_ = enabled;
    HighlightText_ = text;
    HighlightBack_ = back;
    HighlightKeepsSyntax_ = keepSyntax;
    const int old = HighlightedLine_;
    HighlightedLine_ = enabled ? CaretLine() : -1;
    if (old >= 0) PaintLine(old, old == ErrorLine_, false);
    if (HighlightedLine_ >= 0) PaintLine(HighlightedLine_, HighlightedLine_ == ErrorLine_, true);
}

void TEditor::RefreshLineColours() {
    const int caret = CaretLine();
    if (HighlightEnabled_ && HighlightedLine_ != caret) {
        const int old = HighlightedLine_;
        HighlightedLine_ = caret;
        PaintLine(old, old == ErrorLine_, false);
        PaintLine(caret, caret == ErrorLine_, true);
    }
    if (ErrorLine_ >= 0 && ErrorLine_ != caret) SetErrorLine(-1);
}

void TEditor::ShowAroundCaret() {
    auto* colouring = qobject_cast<TSyn8085Lexer*>(lexer());
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    if (!colouring || !colouring->NeedsRecolour(caret)) return;
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    colouring->styleText(int(start), int(start + SendScintilla(SCI_LINELENGTH, line)));
    SendScintilla(SCI_SCROLLCARET);
}

void TEditor::UpdateCaretShape() {
    const TCaretType type = overwriteMode() ? CaretOverwriteType : CaretInsertType;
    const long style =
        (type == ctHalfBlock || type == ctBlock) ? CARETSTYLE_BLOCK : CARETSTYLE_LINE;
    if (SendScintilla(SCI_GETCARETSTYLE) != style) SendScintilla(SCI_SETCARETSTYLE, style);
}

void TEditor::keyPressEvent(QKeyEvent* event) {
    if (!WantTabs && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        !(event->modifiers() & Qt::ControlModifier)) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab);
        return;
    }
    const bool newLine = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                         !isReadOnly();
    QString indent;
    if (newLine && AutoIndent) {
        int line = 0, index = 0;
        getCursorPosition(&line, &index);
        const QString current = text(line);
        int n = 0;
        while (n < current.size() && n < index && (current[n] == ' ' || current[n] == '\t'))
            ++n;
        indent = current.left(n);
    }
    if (indent.isEmpty()) {
        QsciScintilla::keyPressEvent(event);
        return;
    }
    beginUndoAction(); // one undo takes back the new line and its indent
    QsciScintilla::keyPressEvent(event);
    const int line = CaretLine();
    insertAt(indent, line, 0);
    setCursorPosition(line, int(indent.size()));
    endUndoAction();
}

bool TEditor::focusNextPrevChild(bool next) {
    return WantTabs ? false : QsciScintilla::focusNextPrevChild(next);
}

// Dropped files are taken as a copy: the file manager must never delete the originals.
bool TEditor::TakeFileDrag(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) return false;
    if (AcceptFileDrops && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    return true;
}

void TEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!TakeFileDrag(event)) QsciScintilla::dragEnterEvent(event);
}

void TEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!TakeFileDrag(event)) QsciScintilla::dragMoveEvent(event);
}

void TEditor::dropEvent(QDropEvent* event) {
    if (!TakeFileDrag(event)) {
        QsciScintilla::dropEvent(event);
        return;
    }
    if (!event->isAccepted()) return;
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (!paths.isEmpty()) emit FilesDropped(paths);
}

void RemoveKeyBindings(TEditor& editor, const QList<QKeySequence>& shortcuts) {
    QSet<int> keys;
    for (const QKeySequence& sequence : shortcuts)
        if (sequence.count() == 1) keys.insert(sequence[0].toCombined());
    for (QsciCommand* command : editor.standardCommands()->commands()) {
        if (keys.contains(command->key())) command->setKey(0);
        if (keys.contains(command->alternateKey())) command->setAlternateKey(0);
    }
}

QFont EditorFont(const TEditorSettings& settings) {
    QFont font(settings.FontName, settings.FontSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    const int style = settings.FontStyle == 16 ? 0 : settings.FontStyle;
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    return font;
}

void CopyEditorOptionsTo(const TEditorSettings& settings, TEditor& editor) {
    // The component's own auto indent rewrites the indent as tabs; ours copies it as written.
    editor.setAutoIndent(false);
    editor.AutoIndent = settings.AutoIndent;
    editor.SendScintilla(QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
                         settings.ScrollPastEol ? QsciScintillaBase::SCVS_RECTANGULARSELECTION |
                                                      QsciScintillaBase::SCVS_USERACCESSIBLE
                                                : QsciScintillaBase::SCVS_RECTANGULARSELECTION);
    editor.AcceptFileDrops = settings.DragDropFiles;
    editor.setExtraAscent(settings.ExtraLineSpacing / 2);
    editor.setExtraDescent(settings.ExtraLineSpacing - settings.ExtraLineSpacing / 2);
    const QPalette palette = QApplication::palette();
    editor.setSelectionForegroundColor(settings.SelectionTextColor.isValid()
                                           ? settings.SelectionTextColor
                                           : palette.color(QPalette::HighlightedText));
    editor.setSelectionBackgroundColor(settings.SelectionBackColor.isValid()
                                           ? settings.SelectionBackColor
                                           : palette.color(QPalette::Highlight));
    editor.CaretInsertType = settings.CaretInsertType;
    editor.CaretOverwriteType = settings.CaretOverwriteType;
    editor.UpdateCaretShape();
    editor.SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR,
                         settings.ScrollBars == sbHorizontal || settings.ScrollBars == sbBoth);
    editor.SendScintilla(QsciScintillaBase::SCI_SETVSCROLLBAR,
                         settings.ScrollBars == sbVertical || settings.ScrollBars == sbBoth);
    editor.setEdgeMode(settings.RightMarginWidth > 0 ? QsciScintilla::EdgeLine
                                                     : QsciScintilla::EdgeNone);
    editor.setEdgeColumn(settings.RightMarginWidth);
    editor.setEdgeColor(settings.RightMarginColor);
    editor.setBackspaceUnindents(settings.SmartTabs);
    editor.setTabIndents(settings.TabIndent);
    editor.setIndentationsUseTabs(!settings.TabsToSpaces);
    editor.setTabWidth(settings.TabWidth);
    editor.setIndentationWidth(settings.TabWidth);
    editor.WantTabs = settings.WantTabs;

    // The page's font never depends on the highlighter: without one, every style takes the
    // default style's font (and colours) again.
    const QFont font = EditorFont(settings);
    editor.setFont(font);
    if (auto* lexer = qobject_cast<TSyn8085Lexer*>(editor.lexer()))
        lexer->SetBaseFont(font);
    else if (QsciLexer* other = editor.lexer())
        other->setFont(font);
    else
        editor.SendScintilla(QsciScintillaBase::SCI_STYLECLEARALL);

    // Gutter: margin 0 holds the line numbers.
    editor.setMarginType(0, QsciScintilla::NumberMargin);
    editor.setMarginLineNumbers(0, settings.GutterShowLineNumbers);
    QFont gutterFont =
        settings.GutterUseInternalFont ? QFont(QStringLiteral("Courier New"), 8) : font;
    editor.setMarginsFont(gutterFont);
    if (!settings.GutterVisible) {
        editor.setMarginWidth(0, 0);
    } else if (settings.GutterShowLineNumbers) {
        int digits = settings.GutterDigitCount;
        if (settings.GutterAutoSize)
            digits = std::max(digits, int(QString::number(editor.lines()).size()));
        const int width = QFontMetrics(gutterFont).horizontalAdvance(QString(digits, '0'));
        editor.setMarginWidth(0, width + settings.GutterLeftOffset + settings.GutterRightOffset);
    } else {
        editor.setMarginWidth(0, settings.GutterWidth);
    }
    editor.setMarginsBackgroundColor(
        settings.GutterColor.isValid() ? settings.GutterColor : palette.color(QPalette::Button));
    editor.setMarginWidth(1, 0);
}

void InstallFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

} // namespace vantrix::shell
