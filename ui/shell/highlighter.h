#pragma once
// The 8085 highlighter. TSyn8085AsmSyn is the one set of element attributes that every
// page shares (the editor options edit it); each highlighted page paints through its own
// TSyn8085Lexer, because an editor component drives its lexer for one editor at a time.
// A change of the shared attributes repaints every page that uses them.

#include "core/assembler/tokenizer.h"
#include "core/settings/editor_settings.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

#include <Qsci/qscilexercustom.h>

#include <array>
#include <utility>

namespace vantrix::shell {

struct TSynAttribute {
    QString Name;
    QColor Foreground;
    QColor Background;
    int Style = 0; // font style bits: 8 bold, 4 italic, 2 underline, 1 strike-out
};

class TSyn8085AsmSyn : public QObject {
    Q_OBJECT
public:
    explicit TSyn8085AsmSyn(QObject* parent = nullptr);

    static constexpr int AttributeCount = int(vantrix::AttributeCount);
    const TSynAttribute& Attribute(int index) const { return Attributes_[index]; }
    int AttributeIndex(const QString& name) const;
    void SetAttribute(int index, const TSynAttribute& attribute);
    void ResetAttributes();
    // The nine elements of the editor settings (in their alphabetical order), each onto the
    // attribute of its name; one repaint for all.
    void SetElements(const std::array<settings::TElementStyle, settings::ElementCount>& elements);

    // The assembler dialect whose directives are coloured as directives; a change repaints.
    void SetDialect(vantrix::TDialect dialect);
    vantrix::TDialect Dialect() const { return Dialect_; }

    QString LanguageName() const;
    QString DefaultFilter() const;
    QString SampleSource() const;

signals:
    void AttributesChanged();

private:
    std::array<TSynAttribute, AttributeCount> Attributes_;
    vantrix::TDialect Dialect_ = vantrix::TDialect::dlDefault;
};

class TSyn8085Lexer : public QsciLexerCustom {
    Q_OBJECT
public:
    TSyn8085Lexer(TSyn8085AsmSyn& shared, QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    const char* wordCharacters() const override;
    void styleText(int start, int end) override;
    void setEditor(QsciScintilla* editor) override;

    // A line longer than LongLine bytes shows and colours only ShownBytes of itself: around
    // the caret when the caret is on it, else its start. The rest has HiddenStyle.
    static constexpr long LongLine = 65536;
    static constexpr long ShownBytes = 16384;
    static constexpr int HiddenStyle = TSyn8085AsmSyn::AttributeCount;
    static std::pair<long, long> ShownPart(long length, long caret);
    // Whether the caret at `position` has come within ShownMargin bytes of a hidden part of
    // its line; the line is then coloured again around it.
    static constexpr long ShownMargin = 2048;
    bool NeedsRecolour(long position) const;

    // The page's font; each element adds its own style bits.
    void SetBaseFont(const QFont& font);
    TSyn8085AsmSyn& Shared() const { return Shared_; }

    // Makes HiddenStyle invisible in the editor. A style change drops the editor's drawing
    // buffers, so this never runs while it paints or asks for styles: at attach, on a
    // settings change, and (queued) when a style request finds it visible.
    void HideHiddenStyle();

private:
    void ApplyAttributes();
    bool HideQueued_ = false;
    TSyn8085AsmSyn& Shared_;
    QFont BaseFont_;
};

} // namespace vantrix::shell
