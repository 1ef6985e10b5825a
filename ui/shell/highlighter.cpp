/*
 * Keeps one shared table of colours and font styles for the 8085 assembly elements, and turns it
 * into styles for each editor's custom lexer. TSyn8085AsmSyn fills the table from the editor
 * settings and holds the dialect; it emits AttributesChanged after each change. Each TSyn8085Lexer
 * listens for that signal, re-applies the table as editor styles and has its editor recolour.
 * styleText tokenizes each requested line on its own and maps token kinds to attribute indices.
 * Very long lines get one extra style, made invisible outside painting, so only a window around
 * the caret is drawn.
 */
#include "shell/highlighter.h"

#include "common/colors.h"
#include "common/font_style.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace vantrix::shell {

namespace {
// Style index of the space token kind. It supplies the lexer's default paper and colour, and it
// styles any text that the tokenizer leaves uncovered or maps to no attribute.
const int SpaceStyle = vantrix::AttributeIndexOf(vantrix::TTokenKind::tkSpace);
} // namespace

TSyn8085AsmSyn::TSyn8085AsmSyn(QObject* parent) : QObject(parent) {
    ResetAttributes();
}

// Rebuilds every attribute from a freshly constructed settings object, so the result is the
// settings' defaults; SetElements then emits AttributesChanged once.
void TSyn8085AsmSyn::ResetAttributes() {
    SetElements(settings::TEditorSettings().Elements);
}

// Elements are matched to attributes by name, not by position: each settings element name is
// compared with every default attribute name, and a match overwrites that attribute's colours and
// style. An attribute that no element names keeps its previous value.
void TSyn8085AsmSyn::SetElements(
    const std::array<settings::TElementStyle, settings::ElementCount>& elements) {
    const auto& names = vantrix::DefaultAttributes();
    // Built once per call to supply each element's standard colours for the clNone fallback below.
    const settings::TEditorSettings defaults;
    for (std::size_t e = 0; e < settings::ElementCount; ++e) {
        const std::string_view name = settings::EditorElements()[e].Name;
        for (int i = 0; i < AttributeCount; ++i) {
            if (name != names[std::size_t(i)].Name) continue;
            const settings::TElementStyle& style = elements[e];
            // "No colour" would paint the text in the window's button colour, unreadable on
            // most backgrounds: the element keeps its own default colour instead.
            const settings::TElementStyle& standard = defaults.Elements[e];
            // The substitution happens before conversion, so a user value of clNone never reaches
            // ui::ToQColor.
            const auto colour = [](TColorValue value, TColorValue fallback) {
                return ui::ToQColor(value == colors::clNone ? fallback : value);
            };
            // The name is taken from the default table rather than from the element, so
            // AttributeIndex keeps finding the attribute under the same name.
            Attributes_[std::size_t(i)] =
                TSynAttribute{QString::fromLatin1(names[std::size_t(i)].Name),
                              colour(style.Foreground, standard.Foreground),
                              colour(style.Background, standard.Background), style.Style};
        }
    }
    // Emitted once after the whole loop, so connected lexers re-apply and recolour once per call
    // rather than once per element.
    emit AttributesChanged();
}

// Linear search by exact, case-sensitive name; returns -1 when no attribute carries that name.
int TSyn8085AsmSyn::AttributeIndex(const QString& name) const {
    for (int i = 0; i < AttributeCount; ++i)
        if (Attributes_[i].Name == name) return i;
    return -1;
}

// An out-of-range index is ignored and emits nothing. The name is always reset from the default
// table, so a caller cannot rename an attribute and break AttributeIndex lookups.
void TSyn8085AsmSyn::SetAttribute(int index, const TSynAttribute& attribute) {
    if (index < 0 || index >= AttributeCount) return;
    Attributes_[index] = attribute;
    Attributes_[index].Name = QString::fromLatin1(vantrix::DefaultAttributes()[index].Name);
    emit AttributesChanged();
}

QString TSyn8085AsmSyn::LanguageName() const {
    return QString::fromLatin1(vantrix::HighlighterLanguageName);
}
QString TSyn8085AsmSyn::DefaultFilter() const {
    return QString::fromLatin1(vantrix::HighlighterDefaultFilter);
}
// Setting the current dialect again emits nothing, so listeners recolour only on a real change;
// styleText reads the dialect through Dialect() when it tokenizes.
void TSyn8085AsmSyn::SetDialect(vantrix::TDialect dialect) {
    if (dialect == Dialect_) return;
    Dialect_ = dialect;
    emit AttributesChanged();
}

QString TSyn8085AsmSyn::SampleSource() const {
    return QString::fromStdString(vantrix::HighlighterSampleSource());
}

// Applies the shared attributes at once, then follows each later change: the lambda re-applies
// them and, when an editor is attached, has it recolour all its text, so existing lines pick up
// new colours or a new dialect.
TSyn8085Lexer::TSyn8085Lexer(TSyn8085AsmSyn& shared, QObject* parent)
    : QsciLexerCustom(parent), Shared_(shared), BaseFont_(QStringLiteral("Courier New"), 10) {
    ApplyAttributes();
    connect(&Shared_, &TSyn8085AsmSyn::AttributesChanged, this, [this] {
        ApplyAttributes();
        if (QsciScintilla* view = editor()) view->recolor();
    });
}

const char* TSyn8085Lexer::language() const {
    return vantrix::HighlighterLanguageName;
}

// HiddenStyle sits just past the attribute indices, so it is named separately; any other index
// outside the attribute range gives an empty string.
QString TSyn8085Lexer::description(int style) const {
    if (style == HiddenStyle) return QStringLiteral("Hidden");
    return style >= 0 && style < TSyn8085AsmSyn::AttributeCount ? Shared_.Attribute(style).Name
                                                                : QString();
}

// Letters and the underscore only; digits do not count as word characters here.
const char* TSyn8085Lexer::wordCharacters() const {
    return "_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
}

// Re-applies every style, because each style's font is built from this base.
void TSyn8085Lexer::SetBaseFont(const QFont& font) {
    BaseFont_ = font;
    ApplyAttributes();
}

void TSyn8085Lexer::setEditor(QsciScintilla* editor) {
    // The base class attaches first, so editor() returns the new view by the time the queued
    // HideHiddenStyle runs.
    QsciLexerCustom::setEditor(editor);
    // The component sets the lexer's styles after attaching it; the hidden style follows
    // once that is done.
    if (editor)
        QMetaObject::invokeMethod(
            this, [this] { HideHiddenStyle(); }, Qt::QueuedConnection);
}

// Clears HideQueued_ first, so a later styleText can queue another call. It sends nothing when
// there is no editor or the style is already hidden, because any style change drops the editor's
// drawing buffers.
void TSyn8085Lexer::HideHiddenStyle() {
    HideQueued_ = false;
    QsciScintilla* view = editor();
    if (!view || !view->SendScintilla(QsciScintillaBase::SCI_STYLEGETVISIBLE, long(HiddenStyle)))
        return;
    view->SendScintilla(QsciScintillaBase::SCI_STYLESETVISIBLE, long(HiddenStyle), 0L);
}

// Sets the lexer defaults from the space attribute, then one colour, paper and font per attribute
// index; each font starts from BaseFont_ and gets that attribute's style bits. HiddenStyle is
// outside the loop; HideHiddenStyle then makes it invisible.
void TSyn8085Lexer::ApplyAttributes() {
    const TSynAttribute& space = Shared_.Attribute(SpaceStyle);
    setDefaultPaper(space.Background);
    setDefaultColor(space.Foreground);
    setDefaultFont(BaseFont_);
    for (int i = 0; i < TSyn8085AsmSyn::AttributeCount; ++i) {
        const TSynAttribute& a = Shared_.Attribute(i);
        QFont font = BaseFont_;
        ui::ApplyFontStyle(font, a.Style);
        setColor(a.Foreground, i);
        setPaper(a.Background, i);
        setFont(font, i);
    }
    HideHiddenStyle();
}

// Returns a [from, to) byte window of a line. Example: length 100000 with caret 1000 gives from =
// clamp(1000 - 8192, 0, 83616) = 0, so {0, 16384}. Caret 99000 gives 90808, which is clamped to
// 83616, so {83616, 100000}.
std::pair<long, long> TSyn8085Lexer::ShownPart(long length, long caret) {
    if (length <= LongLine) return {0, length};
    const long from = std::clamp(caret - ShownBytes / 2, 0L, length - ShownBytes);
    return {from, from + ShownBytes};
}

// Short lines never need it. On a long line it reads the style ShownMargin bytes before and after
// the position, clamped to the line's content. If either byte has HiddenStyle, the caret is near a
// hidden part. Example: position 10000 on a line from 0 to 200000 probes 7952 and 12048.
bool TSyn8085Lexer::NeedsRecolour(long position) const {
    QsciScintilla* view = editor();
    if (!view) return false;
    const long line = view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    const long start = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = view->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    if (end - start <= LongLine) return false;
    const auto hidden = [view](long at) {
        return view->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, at) == HiddenStyle;
    };
    return hidden(std::max(start, position - ShownMargin)) ||
           hidden(std::max(start, std::min(end - 1, position + ShownMargin)));
}

// Restyles whole lines, from the first to the last that [start, end) touches. Styling starts at
// the first line's start because setStyling advances byte by byte. Each line's styled runs must
// add up to its full length, line ending included, or every following line's styles would shift.
void TSyn8085Lexer::styleText(int start, int end) {
    QsciScintilla* view = editor();
    if (!view || start >= end) return;
    // Styles themselves are never changed here: this runs inside the editor's painting.
    if (!HideQueued_ &&
        view->SendScintilla(QsciScintillaBase::SCI_STYLEGETVISIBLE, long(HiddenStyle))) {
        // The flag keeps repeated style requests from queueing more than one hide before the first
        // one runs.
        HideQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { HideHiddenStyle(); }, Qt::QueuedConnection);
    }
    const long firstLine = view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    const long lastLine = view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1);
    startStyling(int(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine)));
    const long caret = view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Only the caret's own line centres its window on the caret; every other long line shows its
    // start.
    const long caretLine = view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    QByteArray buffer;
    // Lines are coloured one by one; nothing carries over from one line to the next. Of a
    // very long line only the part around the caret (or its start) is coloured and shown,
    // the rest is hidden until the caret comes near: the editor measures every shown
    // character after each key, which for a line of megabytes would take seconds.
    for (long line = firstLine; line <= lastLine; ++line) {
        const long length = view->SendScintilla(QsciScintillaBase::SCI_LINELENGTH, line);
        // A zero-length line has nothing to style.
        if (length <= 0) continue;
        const long lineStart = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        // The line ending always shows: a hidden one would let the caret pass it unseen.
        const long content =
            view->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line) - lineStart;
        auto [from, to] = ShownPart(content, line == caretLine ? caret - lineStart : 0);
        // When the window reaches the end of the content, it is stretched over the line ending, so
        // the ending is read and tokenized with the shown text instead of being hidden.
        if (to == content) to = length;
        // Whole characters only.
        const auto characterStart = [view, lineStart](long at) {
            // POSITIONBEFORE of the next byte gives the start of the character holding byte `at`,
            // so a multi-byte character is never split between hidden and shown runs.
            return view->SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, lineStart + at + 1) -
                   lineStart;
        };
        if (from > 0) from = characterStart(from);
        if (to < content) to = characterStart(to);
        // Everything before the window becomes one hidden run.
        if (from > 0) setStyling(int(from), HiddenStyle);
        buffer.resize(to - from + 1); // the text and a closing NUL
        view->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, lineStart + from, lineStart + to,
                            buffer.data());
        const std::string_view text(buffer.constData(), std::size_t(to - from));
        std::size_t covered = 0;
        // Tokens are styled in order; a kind with no attribute (a negative index) falls back to
        // SpaceStyle.
        for (const vantrix::TToken& token : vantrix::Tokenize(text, Shared_.Dialect())) {
            const int style = vantrix::AttributeIndexOf(token.Kind);
            setStyling(int(token.Length), style < 0 ? SpaceStyle : style);
            covered += token.Length;
        }
        // Any tail the tokens leave uncovered is still styled, so the styled length matches the
        // text length.
        if (covered < text.size()) setStyling(int(text.size() - covered), SpaceStyle);
        // Reached only when the window stopped inside the content: the rest of the content is
        // hidden, and the line ending keeps SpaceStyle so it stays visible.
        if (to < length) {
            setStyling(int(content - to), HiddenStyle);
            setStyling(int(length - content), SpaceStyle);
        }
    }
}

} // namespace vantrix::shell
