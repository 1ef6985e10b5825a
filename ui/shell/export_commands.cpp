// Export as RTF and Export as HTML: the active page (or its selection) with the syntax
// colours, through the core's writers, into a file chosen in the Save dialog.

#include "common/services.h"
#include "core/export/source_export.h"
#include "shell/file_io.h"
#include "shell/highlighter.h"
#include "shell/main_window.h"
#include "shell/print_commands.h"

#include <QFileInfo>

namespace vantrix::shell {

namespace {

using Sci = QsciScintillaBase;

// Packs a colour as 0xRRGGBB and drops alpha: red 255, green 128, blue 0 gives 0xFF8000.
uint32_t Rgb(const QColor& c) {
    return (uint32_t(c.red()) << 16) | (uint32_t(c.green()) << 8) | uint32_t(c.blue());
}

// The whitespace attribute's background serves as the page background of a highlighted export.
const int SpaceStyle = vantrix::AttributeIndexOf(vantrix::TTokenKind::tkSpace);

// The name the Save dialog proposes for an export: the last export's name, or the page's file
// name, with the export's extension so that accepting it never overwrites the source.
QString ProposedName(const QString& last, const QString& fileName, const QString& extension) {
    // With no earlier export the page's own name is used. For example, "/src/prog.a85" with ".rtf"
    // gives slash 4, name "prog.a85", dot 4 and result "/src/prog.rtf". A name whose only dot is
    // its first character, like ".profile", keeps it whole. With no slash, slash is -1, so the
    // folder part is empty.
    const QString source = last.isEmpty() ? fileName : last;
    const auto slash = source.lastIndexOf(QLatin1Char('/'));
    QString name = source.mid(slash + 1);
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) name.truncate(dot);
    return source.left(slash + 1) + name + extension;
}

} // namespace

void ExportActivePage(TfrmVantrix& window, bool rtf) {
    // Kept for the whole session and shared by RTF and HTML exports, so the next proposal starts
    // from the last chosen file.
    static QString lastName;
    TEditor* editor = window.ActiveEditor();
    if (!editor) return;
    bool selectionOnly = false;
    // The question is asked only when there is a selection; otherwise the whole page is exported.
    if (editor->hasSelectedText())
        selectionOnly =
            ui::Prompts().Question(QStringLiteral("Do you want to export only the selected text?"),
                                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    const QString name = ui::Prompts().SaveFileName(
        rtf ? QStringLiteral("Export as RTF file ...") : QStringLiteral("Export as HTML file ..."),
        ProposedName(lastName, editor->FileName,
                     rtf ? QStringLiteral(".rtf") : QStringLiteral(".htm")),
        ui::SaveDialogFilter(), rtf ? 7 : 6);
    // An empty name means the dialog was cancelled; lastName keeps its earlier value.
    if (name.isEmpty()) return;
    lastName = name;

    ui::TBusyCursor busy;
    vantrix::TExportOptions options;
    options.Title = editor->FileName.toStdString();
    options.Highlight = editor->lexer() != nullptr;
    options.Dialect = window.Highlighter()->Dialect();
    const TSyn8085AsmSyn& shared = *window.Highlighter();
    // Style bits 8, 4, 2 and 1 fill the four flags after the two colours, in that order.
    for (int i = 0; i < TSyn8085AsmSyn::AttributeCount; ++i) {
        const TSynAttribute& a = shared.Attribute(i);
        options.Styles[std::size_t(i)] = {Rgb(a.Foreground), Rgb(a.Background), bool(a.Style & 8),
                                          bool(a.Style & 4), bool(a.Style & 2), bool(a.Style & 1)};
    }
    // Without a lexer, the export uses the editor's own paper and text colours instead of the
    // attributes.
    if (options.Highlight) {
        options.Background = Rgb(shared.Attribute(SpaceStyle).Background);
    } else {
        options.Background = Rgb(editor->paper());
        options.PlainForeground = Rgb(editor->color());
    }
    options.TabWidth = window.Settings.Editor.TabWidth;

    const std::vector<std::string> lines = editor->Utf8Lines();
    vantrix::TExportRange range;
    if (selectionOnly) {
        const auto place = [editor](long pos, std::size_t& line, std::size_t& column) {
            const long l = editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos);
            line = std::size_t(l);
            column = std::size_t(pos - editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, l));
        };
        place(editor->SendScintilla(Sci::SCI_GETSELECTIONSTART), range.FirstLine,
              range.FirstColumn);
        place(editor->SendScintilla(Sci::SCI_GETSELECTIONEND), range.LastLine, range.LastColumn);
    }
    // A null range makes the writers export every line.
    const vantrix::TExportRange* part = selectionOnly ? &range : nullptr;
    const std::string text =
        rtf ? vantrix::ExportRtf(lines, options, part) : vantrix::ExportHtml(lines, options, part);
    QString reason;
    // On failure the reason is reported, but lastName already holds the new name.
    if (!WriteFileAtomically(name, QByteArray::fromStdString(text), reason))
        ui::ShowMessageBox(QStringLiteral("Cannot create file \"%1\". %2").arg(name, reason),
                           TMessageKind::mkError, true);
}

// Both actions share ExportActivePage and differ only in the rtf flag; each lambda keeps a
// reference to the window.
void AttachExport(TfrmVantrix& window) {
    TActionRegistry& a = window.Actions();
    a.SetExecute(act::FileExportRTFCmd, [&window] { ExportActivePage(window, true); });
    a.SetExecute(act::FileExportHTMLCmd, [&window] { ExportActivePage(window, false); });
}

} // namespace vantrix::shell
