/*
 * Finds and replaces text in a Scintilla-based editor, and runs the dialog and the three commands
 * that drive it. SearchReplace fixes a byte range from the flags, the scope, the selection and the
 * caret. It then repeats FindMatch and SelectMatch, asking the prompt at each match if needed, or
 * hands the rest of the range to ReplaceAllIn to change it in one edit. TfrmFindReplace is a modal
 * dialog: its exec result (Accepted, ResultAll or Rejected) and SearchOptions tell the commands
 * what to run. TFindReplaceCommands keeps SearchFlags for Find Again, and a hidden indicator keeps
 * a "Selected only" scope after the selection has moved.
 */
#include "shell/find_replace.h"

#include "common/services.h"
#include "shell/editor.h"
#include "shell/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vantrix::shell {

// ---- search and replace on an editor --------------------------------------------------------

namespace {

using Sci = QsciScintillaBase;

// Letters, digits, "_" and every byte of a non-ASCII character belong to a word.
bool IsWordByte(long c) {
    // The caller masks the value to one byte. Any byte of 0x80 or above counts, so both bytes of a
    // UTF-8 "é" are word bytes.
    return c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= '0' && c <= '9') || c == '_';
}

// A match is whole when neither neighbour is a word byte, and the document's edges count as
// boundaries. For example, in "ab_c" a match of "ab" at [0,2) is rejected because '_' follows it.
bool IsWholeWord(TEditor& editor, long start, long end) {
    const long length = editor.SendScintilla(Sci::SCI_GETLENGTH);
    const bool before =
        start > 0 && IsWordByte(editor.SendScintilla(Sci::SCI_GETCHARAT, start - 1) & 0xFF);
    const bool after =
        end < length && IsWordByte(editor.SendScintilla(Sci::SCI_GETCHARAT, end) & 0xFF);
    return !before && !after;
}

// The next match inside [lo, hi): the first from lo forward, or the last before hi backward.
bool FindMatch(TEditor& editor, const QByteArray& needle, int flags, long lo, long hi, long& start,
               long& end) {
    const bool backward = flags & ssoBackwards;
    // Only the case flag goes to Scintilla. Whole words are checked afterwards by IsWholeWord,
    // with its own byte rule.
    editor.SendScintilla(Sci::SCI_SETSEARCHFLAGS,
                         (flags & ssoMatchCase) ? Sci::SCFIND_MATCHCASE : 0);
    while (lo < hi) {
        // A target from high to low searches backwards.
        editor.SendScintilla(Sci::SCI_SETTARGETRANGE, backward ? hi : lo, backward ? lo : hi);
        const long at =
            editor.SendScintilla(Sci::SCI_SEARCHINTARGET, needle.size(), needle.constData());
        if (at < 0) return false;
        start = editor.SendScintilla(Sci::SCI_GETTARGETSTART);
        end = editor.SendScintilla(Sci::SCI_GETTARGETEND);
        // A rejected hit shrinks the range past it so the loop ends. Forward, lo moves only one
        // byte past start, so a whole word that overlaps the rejected hit can still be found.
        // Backward, hi drops to end - 1.
        if (!(flags & ssoWholeWord) || IsWholeWord(editor, start, end)) return true;
        if (backward)
            hi = end - 1;
        else
            lo = start + 1;
    }
    return false;
}

void SelectMatch(TEditor& editor, long start, long end, bool backward) {
    // Anchor first, caret second: the caret ends at the end (forward) or the start (backward).
    if (backward)
        editor.SendScintilla(Sci::SCI_SETSEL, end, start);
    else
        editor.SendScintilla(Sci::SCI_SETSEL, start, end);
}

// Replaces every match in [lo, hi) with one change of the text: a long Replace All then costs
// one edit instead of one per occurrence. The caret position after it goes to *caret.
int ReplaceAllIn(TEditor& editor, const QByteArray& needle, const QByteArray& replacement,
                 int flags, long lo, long hi, long& caret) {
    const bool backward = flags & ssoBackwards;
    std::vector<std::pair<long, long>> matches;
    long start = 0, end = 0;
    // Only matches that do not overlap are collected: forward, the next search starts at the
    // previous end; backward, the next match must lie before the previous start.
    for (long a = lo, b = hi; FindMatch(editor, needle, flags, a, b, start, end);) {
        matches.emplace_back(start, end);
        if (backward)
            b = start;
        else
            a = end;
    }
    if (matches.empty()) return 0;
    // Backward collection runs from high to low, so the list is reversed into ascending order
    // before the text is built.
    if (backward) std::reverse(matches.begin(), matches.end());
    const long first = matches.front().first, last = matches.back().second;
    // One extra byte holds the NUL that SCI_GETTEXTRANGE writes after the text.
    QByteArray original(int(last - first) + 1, '\0');
    editor.SendScintilla(Sci::SCI_GETTEXTRANGE, first, last, original.data());
    QByteArray text;
    text.reserve(original.size() + qsizetype(matches.size()) * replacement.size());
    long at = first;
    // Gaps are copied from the original and each match is swapped for the replacement. For "a-b-a"
    // with needle "a" and replacement "xy", the matches are [0,1) and [4,5), so text becomes
    // "xy-b-xy". Nothing follows the last match, because last is that match's end.
    for (const auto& [s, e] : matches) {
        text.append(original.constData() + (at - first), s - at);
        text.append(replacement);
        at = e;
    }
    editor.SendScintilla(Sci::SCI_SETTARGETRANGE, first, last);
    editor.SendScintilla(Sci::SCI_REPLACETARGET, text.size(), text.constData());
    // In the example above, forward leaves the caret at 0 + 7 = 7, just behind the final "xy";
    // backward leaves it at first.
    caret = backward ? first : first + text.size();
    return int(matches.size());
}

} // namespace

int SearchReplace(TEditor& editor, const QString& find, const QString& replace, int flags,
                  const TReplacePrompt& prompt, const TSearchScope* scope) {
    // An empty find text returns 0 before the selection or the undo history is touched.
    if (find.isEmpty()) return 0;
    const QByteArray needle = find.toUtf8();
    const QByteArray replacement = replace.toUtf8();
    const bool backward = flags & ssoBackwards;
    const long length = editor.SendScintilla(Sci::SCI_GETLENGTH);
    const long selStart = editor.SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long selEnd = editor.SendScintilla(Sci::SCI_GETSELECTIONEND);
    const long caret = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);

    long lo = 0, hi = length;
    const TSearchScope selection{selStart, selEnd};
    // When no scope is passed in, a non-empty selection serves as the scope.
    if (!scope && selStart != selEnd) scope = &selection;
    // Both ends are clamped into the document and hi is never below lo. For example, scope {5,
    // 200} in a 120-byte text searches [5,120).
    if ((flags & ssoSelectedOnly) && scope && scope->Start < scope->End) {
        lo = std::clamp(scope->Start, 0L, length);
        hi = std::clamp(scope->End, lo, length);
    } else if (!(flags & ssoEntireScope)) {
        if (backward)
            hi = caret;
        else
            lo = caret;
    }

    const bool replacing = flags & (ssoReplace | ssoReplaceAll);
    bool all = flags & ssoReplaceAll;
    // Prompting needs both the flag and a non-empty prompt function; without one, every match is
    // replaced directly.
    bool prompting = (flags & ssoPrompt) && prompt;
    int count = 0;
    // -1 means no position to select again once the loop ends.
    long lastStart = -1, lastEnd = -1;
    // Grouping makes every replacement of this call, including one big Replace All, a single undo
    // step.
    if (replacing) editor.beginUndoAction();
    long start = 0, end = 0;
    for (;;) {
        // Replace All without prompting changes the whole remaining range at once. After a prompt
        // is answered with Replace All, that range already excludes the matches handled so far.
        if (replacing && all && !prompting) {
            long caretAfter = 0;
            const int n = ReplaceAllIn(editor, needle, replacement, flags, lo, hi, caretAfter);
            if (n > 0) lastStart = lastEnd = caretAfter;
            count += n;
            break;
        }
        if (!FindMatch(editor, needle, flags, lo, hi, start, end)) break;
        ++count;
        SelectMatch(editor, start, end, backward);
        // Scrolls so the match is visible, preferring the end where the caret stands (forward) or
        // the start (backward).
        editor.SendScintilla(Sci::SCI_SCROLLRANGE, backward ? start : end, backward ? end : start);
        // A plain Find stops at its first match.
        if (!replacing) break;
        TReplaceAction action = TReplaceAction::raReplace;
        if (prompting) action = prompt(find, replace, start);
        if (action == TReplaceAction::raCancel) {
            lastStart = start; // the match asked about stays selected
            lastEnd = end;
            break;
        }
        // A Replace All answer replaces this match like Yes, then stops prompting, so the next
        // pass of the loop hands the rest to ReplaceAllIn.
        if (action == TReplaceAction::raReplaceAll) {
            all = true;
            prompting = false;
        }
        // A skipped match stays selected and the range moves past it without changing the text.
        if (action == TReplaceAction::raSkip) {
            lastStart = start;
            lastEnd = end;
            if (backward)
                hi = start;
            else
                lo = end;
        } else {
            editor.SendScintilla(Sci::SCI_SETTARGETRANGE, start, end);
            editor.SendScintilla(Sci::SCI_REPLACETARGET, replacement.size(),
                                 replacement.constData());
            const long newEnd = start + replacement.size();
            lastStart = lastEnd = backward ? start : newEnd;
            // hi shifts by the change in length so it still marks the same text. For example, a
            // match at [10,13) replaced by 5 bytes gives newEnd 15 and hi + 2. Forward search then
            // resumes at newEnd, so the inserted text is never searched again.
            hi += newEnd - end;
            if (backward)
                hi = start;
            else
                lo = newEnd;
        }
        // A single Replace stops after the first match it handled.
        if (!all) break;
    }
    if (replacing) {
        // Selects again the cancelled or skipped match, or places a caret after the last
        // replacement, because replacing in the target can move the selection.
        if (lastStart >= 0) SelectMatch(editor, lastStart, lastEnd, backward);
        editor.SendScintilla(Sci::SCI_SCROLLCARET);
        editor.endUndoAction();
    }
    return count;
}

// ---- the dialog ------------------------------------------------------------------------------

TfrmFindReplace::TfrmFindReplace(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmFindReplace"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    const auto list = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        // NoInsert keeps typed text out of the lists; AddToList adds entries only when a command
        // runs.
        box->setInsertPolicy(QComboBox::NoInsert); // the commands add the texts
        // The list completes and matches what is typed with its case: "mvi" never becomes
        // an earlier "MVI".
        box->completer()->setCaseSensitivity(Qt::CaseSensitive);
        box->setMinimumWidth(250);
        return box;
    };
    cbxFindText = list("cbxFindText");
    cbxReplaceText = list("cbxReplaceText");
    auto* lblFindText = new QLabel(QStringLiteral("Text to find:"), this);
    lblFindText->setBuddy(cbxFindText);
    lblReplaceText = new QLabel(QStringLiteral("Replace with:"), this);
    lblReplaceText->setObjectName(QStringLiteral("lblReplaceText"));
    lblReplaceText->setBuddy(cbxReplaceText);

    const auto group = [this](const QString& title) {
        auto* box = new QGroupBox(title, this);
        new QVBoxLayout(box);
        box->layout()->setContentsMargins(8, 4, 8, 4);
        box->layout()->setSpacing(2);
        return box;
    };
    const auto check = [](QGroupBox* box, const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, box);
        c->setObjectName(QString::fromLatin1(name));
        box->layout()->addWidget(c);
        return c;
    };
    const auto radio = [](QGroupBox* box, const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, box);
        r->setObjectName(QString::fromLatin1(name));
        box->layout()->addWidget(r);
        return r;
    };
    QGroupBox* options = group(QStringLiteral(" Options "));
    chkCaseSensitive = check(options, "chkCaseSensitive", QStringLiteral("&Case sensitive"));
    chkWholeWords = check(options, "chkWholeWords", QStringLiteral("&Whole words only"));
    chkPromptOnReplace = check(options, "chkPromptOnReplace", QStringLiteral("Prompt on replace"));
    chkPromptOnReplace->setChecked(true);
    QGroupBox* direction = group(QStringLiteral(" Direction "));
    rbForward = radio(direction, "rbForward", QStringLiteral("Forwar&d"));
    rbBackward = radio(direction, "rbBackward", QStringLiteral("&Backward"));
    rbForward->setChecked(true);
    QGroupBox* scope = group(QStringLiteral(" Scope "));
    rbSelectedOnly = radio(scope, "rbSelectedOnly", QStringLiteral("&Selected only"));
    rbGlobal = radio(scope, "rbGlobal", QStringLiteral("&Global"));
    rbGlobal->setChecked(true);
    QGroupBox* origin = group(QStringLiteral(" Origin "));
    rbFromCursor = radio(origin, "rbFromCursor", QStringLiteral("&From cursor"));
    rbEntireScope = radio(origin, "rbEntireScope", QStringLiteral("&Entire scope"));
    rbEntireScope->setChecked(true);

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, only the button marked default answers Enter.
        b->setAutoDefault(false);
        return b;
    };
    btnFind = button("btnFind", QStringLiteral("Find"));
    btnFind->setDefault(true);
    btnReplace = button("btnReplace", QStringLiteral("Replace"));
    btnReplaceAll = button("btnReplaceAll", QStringLiteral("Replace All"));
    btnCancel = button("btnCancel", QStringLiteral("Cancel"));
    // Find and Replace both return Accepted; the command that opened the dialog decides what
    // Accepted means.
    connect(btnFind, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(btnReplace, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { done(ResultAll); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(Rejected); });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(lblFindText, 0, 0);
    grid->addWidget(cbxFindText, 0, 1, 1, 3);
    grid->addWidget(lblReplaceText, 1, 0);
    grid->addWidget(cbxReplaceText, 1, 1, 1, 3);
    auto* groups = new QGridLayout;
    groups->setSpacing(6);
    groups->addWidget(options, 0, 0);
    groups->addWidget(direction, 0, 1);
    groups->addWidget(scope, 1, 0);
    groups->addWidget(origin, 1, 1);
    grid->addLayout(groups, 2, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnFind, btnReplace, btnReplaceAll, btnCancel})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 4);

    // The replace controls exist before sizing, so the fixed size fits both modes; it is never
    // below 374 by 209.
    SetReplaceMode(false);
    const QSize hint = sizeHint();
    setFixedSize(std::max(hint.width(), 374), std::max(hint.height(), 209));
    ui::ApplyNormalCursor(this);
}

// The default button swaps with the mode, so Enter runs Find in find mode and Replace in replace
// mode.
void TfrmFindReplace::SetReplaceMode(bool replace) {
    ReplaceMode_ = replace;
    setWindowTitle(replace ? QStringLiteral("Replace Text") : QStringLiteral("Find Text"));
    lblReplaceText->setEnabled(replace);
    cbxReplaceText->setEnabled(replace);
    chkPromptOnReplace->setEnabled(replace);
    btnReplace->setEnabled(replace);
    btnReplaceAll->setEnabled(replace);
    btnFind->setEnabled(!replace);
    btnFind->setDefault(!replace);
    btnReplace->setDefault(replace);
}

// Global and From cursor add no bit: the absence of ssoSelectedOnly or ssoEntireScope stands for
// them.
int TfrmFindReplace::SearchOptions() const {
    int flags = 0;
    if (chkCaseSensitive->isChecked()) flags |= ssoMatchCase;
    if (chkWholeWords->isChecked()) flags |= ssoWholeWord;
    if (rbBackward->isChecked()) flags |= ssoBackwards;
    if (rbSelectedOnly->isChecked()) flags |= ssoSelectedOnly;
    if (rbEntireScope->isChecked()) flags |= ssoEntireScope;
    return flags;
}

// The text goes after every entry that compares less than or equal to it, and it is always
// inserted. With ["b","d"], "c" lands at 1, and a second "b" lands at 1, behind the first.
void TfrmFindReplace::AddToList(QComboBox* list, const QString& text) {
    int at = 0;
    while (at < list->count() && QString::localeAwareCompare(list->itemText(at), text) <= 0)
        ++at;
    list->insertItem(at, text);
    list->setCurrentIndex(at);
}

void TfrmFindReplace::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
    cbxFindText->setFocus();
    cbxFindText->lineEdit()->selectAll();
}

// ---- the commands ---------------------------------------------------------------------------

namespace {

// The scope of a "Selected only" search lives on as a hidden indicator, so Find Again keeps
// searching in it after the selection has become the match.
int ScopeIndicator(TEditor& editor) {
    // The indicator number is kept as a dynamic property, so each editor defines it once and
    // reuses it.
    QVariant n = editor.property("findScopeIndicator");
    if (!n.isValid()) {
        n = editor.indicatorDefine(QsciScintilla::HiddenIndicator);
        editor.setProperty("findScopeIndicator", n);
    }
    return n.toInt();
}

void SetScope(TEditor& editor, const TSearchScope* scope) {
    const int indicator = ScopeIndicator(editor);
    editor.SendScintilla(Sci::SCI_SETINDICATORCURRENT, indicator);
    // The whole document is cleared first, so at most one scope is marked; a null or empty scope
    // leaves no mark.
    editor.SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0L,
                         editor.SendScintilla(Sci::SCI_GETLENGTH));
    if (scope && scope->Start < scope->End)
        editor.SendScintilla(Sci::SCI_INDICATORFILLRANGE, scope->Start, scope->End - scope->Start);
}

bool RememberedScope(TEditor& editor, TSearchScope& scope) {
    const int indicator = ScopeIndicator(editor);
    const long length = editor.SendScintilla(Sci::SCI_GETLENGTH);
    const auto marked = [&](long pos) {
        return editor.SendScintilla(Sci::SCI_INDICATORVALUEAT, indicator, pos) != 0;
    };
    // If position 0 is unmarked, INDICATOREND from 0 returns the end of that unmarked run, which
    // is where the first marked run starts. With no mark at all it reaches the length, and the
    // function returns false.
    const long start = marked(0) ? 0 : editor.SendScintilla(Sci::SCI_INDICATOREND, indicator, 0L);
    if (start >= length || !marked(start)) return false;
    scope = {start, editor.SendScintilla(Sci::SCI_INDICATOREND, indicator, start)};
    return scope.Start < scope.End;
}

// The word at the caret as the highlighter sees words (letters and "_"), also when the
// caret stands just behind it; empty between blanks.
QString WordAtCaret(TEditor& editor) {
    // This rule is narrower than IsWordByte: digits and non-ASCII bytes end the word.
    const auto isWord = [](long c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    const long caret = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
    const long lineStart = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long lineEnd = editor.SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    const auto at = [&editor](long pos) { return editor.SendScintilla(Sci::SCI_GETCHARAT, pos); };
    long start = caret, end = caret;
    // The scan stays on the caret's line and looks on both sides of it. For example, in "  mov ax"
    // with the caret at 5, start goes back to 2 and end stays at 5, giving "mov".
    while (start > lineStart && isWord(at(start - 1) & 0xFF))
        --start;
    while (end < lineEnd && isWord(at(end) & 0xFF))
        ++end;
    if (start == end) return {};
    // One byte more for the NUL, then cut back to the word itself.
    QByteArray bytes(int(end - start) + 1, '\0');
    editor.SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.resize(int(end - start));
    return QString::fromUtf8(bytes);
}

} // namespace

TFindReplaceCommands::TFindReplaceCommands(TfrmVantrix& window)
    : QObject(&window), Window_(window) {
    setObjectName(QStringLiteral("FindReplaceCommands"));
    // A single dialog is created per window and reused, so its lists keep their history between
    // commands.
    Dialog_ = new TfrmFindReplace(&window);
}

void TFindReplaceCommands::Prepare(bool replace) {
    Dialog_->SetReplaceMode(replace);
    TEditor* editor = Window_.ActiveEditor();
    QString text;
    // The scope resets to Global on every opening; only a current selection switches it to
    // "Selected only".
    Dialog_->rbGlobal->setChecked(true);
    if (editor) {
        if (editor->hasSelectedText()) {
            Dialog_->rbSelectedOnly->setChecked(true);
            // Only a selection inside one line makes a find text; a longer one is the scope.
            const QString selected = editor->selectedText();
            if (!selected.contains(QLatin1Char('\n')) && !selected.contains(QLatin1Char('\r')))
                text = selected;
        } else {
            text = WordAtCaret(*editor);
        }
    }
    Dialog_->cbxFindText->setEditText(text);
}

int TFindReplaceCommands::Search(TEditor& editor, const QString& replacement, int flags) {
    const QString find = Dialog_->cbxFindText->currentText();
    TSearchScope scope;
    // A scope exists only when "Selected only" is chosen and there is a selection. SetScope then
    // records it, or clears any scope left from before.
    const bool selected = (flags & ssoSelectedOnly) && editor.hasSelectedText();
    if (selected) {
        scope = {editor.SendScintilla(Sci::SCI_GETSELECTIONSTART),
                 editor.SendScintilla(Sci::SCI_GETSELECTIONEND)};
    }
    SetScope(editor, selected ? &scope : nullptr);
    return SearchReplace(
        editor, find, replacement, flags,
        [this](const QString& f, const QString& r, long) { return ReplacePrompt(f, r); },
        selected ? &scope : nullptr);
}

void TFindReplaceCommands::NotFound(const QString& find) {
    ui::ShowMessageBox(QStringLiteral("Search string \"") + find + QStringLiteral("\" not found"),
                       TMessageKind::mkInformation, false);
}

void TFindReplaceCommands::EditFindCmdExecute() {
    TEditor* editor = Window_.ActiveEditor();
    if (!editor) return;
    Prepare(false);
    if (Dialog_->exec() != QDialog::Accepted) return;
    const QString find = Dialog_->cbxFindText->currentText();
    // The find text joins its history before the search, even when it is then not found.
    TfrmFindReplace::AddToList(Dialog_->cbxFindText, find);
    SearchFlags = Dialog_->SearchOptions();
    if (Search(*editor, QString(), SearchFlags) == 0) NotFound(find);
}

void TFindReplaceCommands::EditReplaceCmdExecute() {
    TEditor* editor = Window_.ActiveEditor();
    if (!editor) return;
    Prepare(true);
    const int result = Dialog_->exec();
    if (result != QDialog::Accepted && result != TfrmFindReplace::ResultAll) return;
    const QString replacement = Dialog_->cbxReplaceText->currentText();
    const QString find = Dialog_->cbxFindText->currentText();
    TfrmFindReplace::AddToList(Dialog_->cbxReplaceText, replacement);
    Dialog_->cbxFindText->setEditText(find);
    // The flags are kept in SearchFlags for Find Again.
    SearchFlags = Dialog_->SearchOptions() | ssoReplace;
    if (Dialog_->chkPromptOnReplace->isChecked()) SearchFlags |= ssoPrompt;
    if (result == TfrmFindReplace::ResultAll) SearchFlags |= ssoReplaceAll;
    Search(*editor, replacement, SearchFlags);
}

void TFindReplaceCommands::EditFindAgainCmdExecute() {
    TEditor* editor = Window_.ActiveEditor();
    if (!editor) return;
    // Find Again only searches. The replace bits are cleared, and so is ssoEntireScope, so it goes
    // on from the caret. The cleared bits stay cleared in SearchFlags.
    SearchFlags &= ~(ssoEntireScope | ssoReplace | ssoReplaceAll | ssoPrompt);
    const QString find = Dialog_->cbxFindText->currentText();
    int found = 0;
    TSearchScope scope;
    if ((SearchFlags & ssoSelectedOnly) && RememberedScope(*editor, scope)) {
        // Go on from the caret inside the scope of the last Find.
        const long caret = editor->SendScintilla(Sci::SCI_GETCURRENTPOS);
        // For example, with a remembered scope of [100,400) and the caret at 250, forward searches
        // [250,400). After a Find the caret sits at the match's end, so the next hit follows it.
        if (SearchFlags & ssoBackwards)
            scope.End = std::min(scope.End, caret);
        else
            scope.Start = std::max(scope.Start, caret);
        // An empty remaining scope leaves found at 0 and reports not found.
        if (scope.Start < scope.End)
            found = SearchReplace(*editor, find, QString(), SearchFlags, {}, &scope);
    } else {
        // Without a remembered scope the whole document is searched from the caret. Dropping
        // ssoSelectedOnly keeps the current selection, usually the last match, from becoming the
        // scope.
        found = SearchReplace(*editor, find, QString(), SearchFlags & ~ssoSelectedOnly);
    }
    if (found == 0) NotFound(find);
}

TReplaceAction TFindReplaceCommands::ReplacePrompt(const QString& find, const QString& replace) {
    const auto answer = ui::Prompts().Question(
        QStringLiteral("Replace this occurrence of \"") + find + QStringLiteral("\" with \"") +
            replace + QStringLiteral("\" ?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll);
    switch (answer) {
    case QMessageBox::Yes: return TReplaceAction::raReplace;
    case QMessageBox::No: return TReplaceAction::raSkip;
    case QMessageBox::YesToAll: return TReplaceAction::raReplaceAll;
    // Cancel and any other answer, such as closing the box, end the replacing.
    default: return TReplaceAction::raCancel;
    }
}

TFindReplaceCommands* AttachFindReplace(TfrmVantrix& window) {
    // The commands object has the window as its QObject parent; the action lambdas hold its raw
    // pointer.
    auto* commands = new TFindReplaceCommands(window);
    TActionRegistry& a = window.Actions();
    a.SetExecute(act::EditFindCmd, [commands] { commands->EditFindCmdExecute(); });
    a.SetExecute(act::EditReplaceCmd, [commands] { commands->EditReplaceCmdExecute(); });
    a.SetExecute(act::EditFindAgainCmd, [commands] { commands->EditFindAgainCmdExecute(); });
    a.SetUpdate(act::EditFindAgainCmd, [&window, commands] {
        // Find Again is offered only with at least one page open, outside debug mode, and with a
        // find text in the dialog's list.
        return TActionUpdate{window.PageCount() > 0 && !window.Machine.DebugModeActive &&
                                 !commands->Dialog()->cbxFindText->currentText().isEmpty(),
                             -1};
    });
    return commands;
}

} // namespace vantrix::shell
