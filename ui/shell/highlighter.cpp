#include "shell/highlighter.h"

#include "common/colors.h"
#include "common/font_style.h"

#include <Qsci/qsciscintilla.h>

#include <string_view>

namespace vantrix::shell {

namespace {
const int SpaceStyle = vantrix::AttributeIndexOf(vantrix::TTokenKind::tkSpace);
} // namespace

TSyn8085AsmSyn::TSyn8085AsmSyn(QObject* parent) : QObject(parent) {
    ResetAttributes();
}

void TSyn8085AsmSyn::ResetAttributes() {
    SetElements(settings::TEditorSettings().Elements);
}

void TSyn8085AsmSyn::SetElements(
    const std::array<settings::TElementStyle, settings::ElementCount>& elements) {
    const auto& names = vantrix::DefaultAttributes();
    for (std::size_t e = 0; e < settings::ElementCount; ++e) {
        const std::string_view name = settings::EditorElements()[e].Name;
        for (int i = 0; i < AttributeCount; ++i) {
            if (name != names[std::size_t(i)].Name) continue;
            const settings::TElementStyle& style = elements[e];
            Attributes_[std::size_t(i)] = TSynAttribute{
                QString::fromLatin1(names[std::size_t(i)].Name), ui::ToQColor(style.Foreground),
                ui::ToQColor(style.Background), style.Style};
        }
    }
    emit AttributesChanged();
}

int TSyn8085AsmSyn::AttributeIndex(const QString& name) const {
    for (int i = 0; i < AttributeCount; ++i)
        if (Attributes_[i].Name == name) return i;
    return -1;
}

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
QString TSyn8085AsmSyn::SampleSource() const {
    return QString::fromStdString(vantrix::HighlighterSampleSource());
}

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

QString TSyn8085Lexer::description(int style) const {
    return style >= 0 && style < TSyn8085AsmSyn::AttributeCount ? Shared_.Attribute(style).Name
                                                                : QString();
}

const char* TSyn8085Lexer::wordCharacters() const {
    return "_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
}

void TSyn8085Lexer::SetBaseFont(const QFont& font) {
    BaseFont_ = font;
    ApplyAttributes();
}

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
}

void TSyn8085Lexer::styleText(int start, int end) {
    QsciScintilla* view = editor();
    if (!view || start >= end) return;
    const long firstLine = view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    const long lastLine = view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1);
    startStyling(int(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine)));
    QByteArray buffer;
    // Lines are coloured one by one; nothing carries over from one line to the next.
    for (long line = firstLine; line <= lastLine; ++line) {
        const long length = view->SendScintilla(QsciScintillaBase::SCI_LINELENGTH, line);
        if (length <= 0) continue;
        buffer.resize(length + 1);
        view->SendScintilla(QsciScintillaBase::SCI_GETLINE, line, buffer.data());
        const std::string_view text(buffer.constData(), std::size_t(length));
        std::size_t covered = 0;
        for (const vantrix::TToken& token : vantrix::Tokenize(text)) {
            const int style = vantrix::AttributeIndexOf(token.Kind);
            setStyling(int(token.Length), style < 0 ? SpaceStyle : style);
            covered += token.Length;
        }
        if (covered < std::size_t(length))
            setStyling(int(std::size_t(length) - covered), SpaceStyle);
    }
}

} // namespace vantrix::shell
