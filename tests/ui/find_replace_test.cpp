// Find, Replace and Find Again: the search flags on a page, the replace prompt, the dialog's
// proposals and lists, and the commands of the main window.

#include "program_window.h"
#include "shell/find_replace.h"
#include "shell/main_window.h"
#include "shell_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace vantrix::shell;

namespace {

// Four lines of 8, 8, 7 and 8 characters, 31 in all, so the document's end position is 31. The
// mnemonic is upper case on the first and last lines, lower case on the second, and part of the
// longer word MVIX on the third.
const QString Text = QStringLiteral("MVI A,1\n"   // 0..7
                                    "mvi B,2\n"   // 8..15
                                    "MVIX C\n"    // 16..22
                                    "MVI D,3\n"); // 23..30

// A selection as Scintilla positions: Anchor is where it started and Caret where it ends. A
// selection made backwards therefore has Caret below Anchor, as in {19, 16}.
struct TSel {
    long Anchor, Caret;
    // The defaulted comparison lets the test compare a selection field by field.
    bool operator==(const TSel&) const = default;
};

// Reads the anchor first, matching TSel's field order.
TSel Selection(TEditor& e) {
    return {e.SendScintilla(QsciScintillaBase::SCI_GETANCHOR),
            e.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)};
}

// SCI_SETSEL takes the anchor, then the caret. Passing Caret below Anchor sets a backward
// selection, and equal values set a plain caret.
void SetSelection(TEditor& e, TSel s) {
    e.SendScintilla(QsciScintillaBase::SCI_SETSEL, s.Anchor, s.Caret);
}

// Fills the dialog when it shows and presses one of its buttons.
void WhenDialogShows(TFindReplaceCommands& commands, std::function<void(TfrmFindReplace&)> act) {
    // A zero-time single shot runs only when control returns to an event loop, here the one that
    // runs while the command's dialog is shown. The dialog is the timer's context, so the call is
    // dropped if the dialog is gone. The commands object is captured by reference and must outlive
    // the timer.
    QTimer::singleShot(0, commands.Dialog(), [&commands, act] {
        QVERIFY(commands.Dialog()->isVisible());
        act(*commands.Dialog());
    });
}

} // namespace

// The table rows drive the search engine directly on a bare editor. The later slots go through the
// main window's commands, with the dialog filled by WhenDialogShows and message boxes answered by
// the scripted prompts.
class FindReplaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    // The engine on a page: range, matching, direction and replacing by the flag bits.
    void searchFlagTable_data() {
        QTest::addColumn<TSel>("before");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("answers"); // one letter per prompt: y n c a
        // The value SearchReplace returns: the occurrences reached, including ones the prompt
        // skipped or cancelled at.
        QTest::addColumn<int>("count");
        QTest::addColumn<TSel>("after");
        QTest::addColumn<QString>("text"); // empty: unchanged

        // One letter per flag, so each row reads as a sum of bits.
        const int E = ssoEntireScope, C = ssoMatchCase, W = ssoWholeWord, B = ssoBackwards,
                  S = ssoSelectedOnly, R = ssoReplace, A = ssoReplaceAll, P = ssoPrompt;
        // Entire scope ignores the caret at the end and starts at 0. With no case flag, "mvi"
        // matches the MVI at 0..3.
        QTest::newRow("entire scope starts at the top") << TSel{30, 30} << E << "mvi"
                                                        << ""
                                                        << "" << 1 << TSel{0, 3} << "";
        // From the caret at 5, with case ignored, the lower-case mvi at 8..11 is the next match.
        QTest::newRow("from the cursor") << TSel{5, 5} << 0 << "MVI"
                                         << ""
                                         << "" << 1 << TSel{8, 11} << "";
        // With case on, the mvi at 8 no longer matches, so the next match is the front of MVIX at
        // 16..19.
        QTest::newRow("case sensitive") << TSel{5, 5} << C << "MVI"
                                        << ""
                                        << "" << 1 << TSel{16, 19} << "";
        // Whole words also drops MVIX, leaving 23..26.
        QTest::newRow("whole words") << TSel{5, 5} << (C | W) << "MVI"
                                     << ""
                                     << "" << 1 << TSel{23, 26} << "";
        // Backward from 20, the nearest match ending before the caret is 16..19, selected from its
        // end, hence {19, 16}.
        QTest::newRow("backward from the cursor") << TSel{20, 20} << B << "mvi"
                                                  << ""
                                                  << "" << 1 << TSel{19, 16} << "";
        // Backward with Entire scope starts at the end, so the last match, 23..26, comes first.
        QTest::newRow("backward entire scope from the end") << TSel{0, 0} << (B | E) << "mvi"
                                                            << ""
                                                            << "" << 1 << TSel{26, 23} << "";
        // The last MVI ends at 26, before the caret at 27. Without Entire scope the search does
        // not wrap, so it returns 0 and leaves the caret where it was.
        QTest::newRow("nothing after the cursor") << TSel{27, 27} << 0 << "MVI"
                                                  << ""
                                                  << "" << 0 << TSel{27, 27} << "";
        // The selection 9..22 cuts off the mvi at 8, so the first whole match inside it is 16..19.
        QTest::newRow("selected only searches the selection") << TSel{9, 22} << (S | E) << "MVI"
                                                              << ""
                                                              << "" << 1 << TSel{16, 19} << "";
        // An empty selection makes Selected only fall back to the whole text, where Entire scope
        // starts at 0.
        QTest::newRow("selected only without a selection is global")
            << TSel{27, 27} << (S | E) << "MVI"
            << ""
            << "" << 1 << TSel{0, 3} << "";
        QTest::newRow("empty text finds nothing") << TSel{0, 0} << E << ""
                                                  << ""
                                                  << "" << 0 << TSel{0, 0} << "";
        // Replace without All stops after one: the mvi at 8..11 becomes LDA, and the caret sits
        // after it at 11.
        QTest::newRow("replace stops after the first")
            << TSel{5, 5} << R << "mvi"
            << "LDA"
            << "" << 1 << TSel{11, 11} << "MVI A,1\nLDA B,2\nMVIX C\nMVI D,3\n";
        // Three whole-word matches are each replaced by a text two characters shorter. The last,
        // at 23, has moved to 19, and its X ends at 20.
        QTest::newRow("replace all whole words")
            << TSel{0, 0} << (R | A | E | W) << "MVI"
            << "X"
            << "" << 3 << TSel{20, 20} << "X A,1\nX B,2\nMVIX C\nX D,3\n";
        // The range 9..31 keeps out the match at 8. MVIX at 16 and MVI at 23 become N; the second
        // has moved to 21, which leaves the caret at 22.
        QTest::newRow("replace all selected only")
            << TSel{9, 31} << (R | A | S) << "MVI"
            << "N"
            << "" << 2 << TSel{22, 22} << "MVI A,1\nmvi B,2\nNX C\nN D,3\n";
        // Going backward, all four matches are replaced, MVIX included. The caret ends at the
        // start of the last one replaced, position 0.
        QTest::newRow("replace all backward")
            << TSel{31, 31} << (R | A | B) << "MVI"
            << "nop"
            << "" << 4 << TSel{0, 0} << "nop A,1\nnop B,2\nnopX C\nnop D,3\n";
        // Without All, answering no to the first prompt ends the search, leaving the match
        // selected and the text unchanged.
        QTest::newRow("prompt no leaves the text and ends") << TSel{0, 0} << (R | P | E) << "MVI"
                                                            << "X"
                                                            << "n" << 1 << TSel{0, 3} << "";
        // No skips the match at 0, yes turns the one at 8 into X, and cancel stops at MVIX. MVIX
        // is now at 14..17 because the text before it is two shorter, so three occurrences were
        // reached.
        QTest::newRow("prompt answers each occurrence")
            << TSel{0, 0} << (R | A | P | E) << "MVI"
            << "X"
            << "nyc" << 3 << TSel{14, 17} << "MVI A,1\nX B,2\nMVIX C\nMVI D,3\n";
        // After no at 0, All replaces the matches at 8, 16 and 23 without further prompts. Four
        // occurrences are reached, and the last X, at 19, leaves the caret at 20.
        QTest::newRow("prompt all replaces the rest without asking")
            << TSel{0, 0} << (R | A | P | E) << "MVI"
            << "X"
            << "na" << 4 << TSel{20, 20} << "MVI A,1\nX B,2\nXX C\nX D,3\n";
    }
    void searchFlagTable() {
        QFETCH(TSel, before);
        QFETCH(int, flags);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, answers);
        QFETCH(int, count);
        QFETCH(TSel, after);
        QFETCH(QString, text);
        TEditor editor;
        editor.setText(Text);
        SetSelection(editor, before);
        int asked = 0;
        const auto prompt = [&](const QString& f, const QString& r, long) {
            // QCOMPARE and QVERIFY return from the function they sit in, which must return void.
            // The checks therefore go in an inner lambda, not in the prompt itself, which returns
            // an action.
            [&] {
                QCOMPARE(f, find);
                QCOMPARE(r, replace);
                QVERIFY(asked < answers.size());
            }();
            // Any letter other than y, n or a, such as c, cancels.
            switch (answers.at(asked++).toLatin1()) {
            case 'y': return TReplaceAction::raReplace;
            case 'n': return TReplaceAction::raSkip;
            case 'a': return TReplaceAction::raReplaceAll;
            default: return TReplaceAction::raCancel;
            }
        };
        QCOMPARE(SearchReplace(editor, find, replace, flags, prompt), count);
        // Every scripted answer must be used: no fewer prompts, and no more.
        QCOMPARE(asked, int(answers.size()));
        // An empty text column stands for the unchanged text.
        QCOMPARE(editor.text(), text.isEmpty() ? Text : text);
        const TSel got = Selection(editor);
        // QVERIFY2 is used with a message because TSel has no string form for QCOMPARE to print.
        QVERIFY2(got == after,
                 qPrintable(QStringLiteral("selection %1,%2").arg(got.Anchor).arg(got.Caret)));
    }

    void replaceAllIsOneUndoStep() {
        TEditor editor;
        QString text;
        // Each line holds both MVI and mvi, so 2000 lines give 4000 case-insensitive matches.
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("  MVI A,%1 ; mvi\n").arg(i);
        editor.setText(text);
        // Clearing the undo history means setText is not an undo step. The single undo below must
        // then undo the whole replace, leaving nothing more to undo.
        editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        QCOMPARE(SearchReplace(editor, "mvi", "LDA", ssoReplace | ssoReplaceAll | ssoEntireScope),
                 4000);
        QVERIFY(!editor.text().contains(QStringLiteral("MVI"), Qt::CaseInsensitive));
        editor.undo();
        QCOMPARE(editor.text(), text);
        QVERIFY(!editor.isUndoAvailable());
    }

    void dialogModesAndLists() {
        TfrmFindReplace dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find Text"));
        QVERIFY(dialog.btnFind->isEnabled() && !dialog.btnReplace->isEnabled());
        QVERIFY(!dialog.btnReplaceAll->isEnabled() && !dialog.cbxReplaceText->isEnabled());
        QVERIFY(!dialog.chkPromptOnReplace->isEnabled() && !dialog.lblReplaceText->isEnabled());
        QVERIFY(dialog.chkPromptOnReplace->isChecked() && dialog.rbForward->isChecked());
        QVERIFY(dialog.rbGlobal->isChecked() && dialog.rbEntireScope->isChecked());
        // Forward, Global, Entire scope and a checked Prompt box give only the Entire scope bit;
        // the Prompt box, disabled in find mode, adds none.
        QCOMPARE(dialog.SearchOptions(), int(ssoEntireScope));
        dialog.SetReplaceMode(true);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Replace Text"));
        QVERIFY(!dialog.btnFind->isEnabled() && dialog.btnReplace->isEnabled());
        QVERIFY(dialog.btnReplaceAll->isEnabled() && dialog.chkPromptOnReplace->isEnabled());
        QVERIFY(dialog.width() >= 374 && dialog.height() >= 209);

        // AddToList keeps the list sorted and does not merge repeats: adding MVI, ADD, MVI, JMP
        // gives ADD, JMP, MVI, MVI.
        for (const char* t : {"MVI", "ADD", "MVI", "JMP"})
            TfrmFindReplace::AddToList(dialog.cbxFindText, QString::fromLatin1(t));
        QStringList items;
        for (int i = 0; i < dialog.cbxFindText->count(); ++i)
            items << dialog.cbxFindText->itemText(i);
        QCOMPARE(items, QStringList({"ADD", "JMP", "MVI", "MVI"}));
    }

    // What is typed stays as typed: the list never puts its own case in its place.
    void typedTextKeepsItsCase() {
        TfrmFindReplace dialog;
        dialog.SetReplaceMode(true);
        TfrmFindReplace::AddToList(dialog.cbxFindText, QStringLiteral("MVI A"));
        TfrmFindReplace::AddToList(dialog.cbxReplaceText, QStringLiteral("MVI B"));
        // The dialog is shown and exposed so that key clicks reach the focused line edits.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QComboBox* box : {dialog.cbxFindText, dialog.cbxReplaceText}) {
            box->lineEdit()->clear();
            box->setFocus();
            // Lower case typed while the list holds "MVI A" or "MVI B" must not be completed into
            // the list's case, either before or after Return.
            QTest::keyClicks(box->lineEdit(), QStringLiteral("mvi"));
            QCOMPARE(box->currentText(), QStringLiteral("mvi"));
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            QCOMPARE(box->currentText(), QStringLiteral("mvi"));
            // Typed with the list's case, the rest is offered.
            box->lineEdit()->clear();
            QTest::keyClicks(box->lineEdit(), QStringLiteral("MV"));
            // Only the prefix is checked, since the offered rest may be appended to it.
            QVERIFY(box->currentText().startsWith(QStringLiteral("MV")));
        }
    }

    void findProposesTheWordOrTheSelection() {
        TScriptedPrompts prompts;
        TProgramWindow w;
        auto* commands = w.findChild<TFindReplaceCommands*>();
        // An empty path opens a new untitled page.
        TEditor* editor = w.OpenEditorPage(QString(), false);
        editor->setText(QStringLiteral("  MVI A,1  \n  MVI B,2\n"));

        // Caret inside MVI: it is proposed; Find finds it from the top.
        editor->setCursorPosition(0, 3);
        QString proposed;
        WhenDialogShows(*commands, [&](TfrmFindReplace& d) {
            proposed = d.cbxFindText->currentText();
            QVERIFY(d.rbGlobal->isChecked());
            // The proposal arrives selected, so typing replaces it.
            QCOMPARE(d.cbxFindText->lineEdit()->selectedText(), proposed);
            d.btnFind->click();
        });
        // The checks below rely on the dialog having been shown and Find clicked before Execute
        // returns.
        w.Actions().Execute("EditFindCmd");
        QCOMPARE(proposed, QStringLiteral("MVI"));
        QCOMPARE(editor->selectedText(), QStringLiteral("MVI"));
        QVERIFY(prompts.Shown.isEmpty());
        // If the command states have not been refreshed yet, the comma expression runs UpdateAll
        // and checks again.
        QVERIFY(w.Actions()["EditFindAgainCmd"]->isEnabled() ||
                (w.Actions().UpdateAll(), w.Actions()["EditFindAgainCmd"]->isEnabled()));

        // Between two blanks: an empty text, and the "not found" box with empty quotes.
        editor->setCursorPosition(0, 10);
        WhenDialogShows(*commands, [&](TfrmFindReplace& d) {
            proposed = d.cbxFindText->currentText();
            d.btnFind->click();
        });
        w.Actions().Execute("EditFindCmd");
        QCOMPARE(proposed, QString());
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Text, QStringLiteral("Search string \"\" not found"));
        QCOMPARE(prompts.Shown[0].Kind, vantrix::TMessageKind::mkInformation);
        QCOMPARE(editor->CaretLine(), 0); // nothing moved

        // A selection is proposed with "Selected only"; the search stays inside it.
        editor->setSelection(1, 0, 1, 8);
        WhenDialogShows(*commands, [&](TfrmFindReplace& d) {
            proposed = d.cbxFindText->currentText();
            QVERIFY(d.rbSelectedOnly->isChecked());
            // Within "  MVI B," the only B is at column 6, so Find selects columns 6 to 7 and
            // leaves the caret at 7.
            d.cbxFindText->setEditText(QStringLiteral("B"));
            d.btnFind->click();
        });
        w.Actions().Execute("EditFindCmd");
        QCOMPARE(proposed, QStringLiteral("  MVI B,"));
        int line = 0, index = 0;
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
        QCOMPARE(index, 7);
        // Cancel changes nothing.
        WhenDialogShows(*commands, [](TfrmFindReplace& d) { d.btnCancel->click(); });
        w.Actions().Execute("EditFindCmd");
        // Still one message, so Cancel showed none.
        QCOMPARE(prompts.Shown.size(), 1);
    }

    void findAgainGoesOnFromTheCaretAndNeverReplaces() {
        TScriptedPrompts prompts;
        TProgramWindow w;
        auto* commands = w.findChild<TFindReplaceCommands*>();
        TEditor* editor = w.OpenEditorPage(QString(), false);
        w.Actions().UpdateAll();
        // Find Again stays disabled until a search has been made.
        QVERIFY(!w.Actions()["EditFindAgainCmd"]->isEnabled());
        editor->setText(QStringLiteral("ADD B\nADD C\nADD D\nADD E\n"));
        editor->setCursorPosition(2, 0);

        // Replace All from "Entire scope" with the prompt answered All at once.
        prompts.Answers.enqueue(QMessageBox::YesToAll);
        WhenDialogShows(*commands, [](TfrmFindReplace& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Replace Text"));
            d.cbxFindText->setEditText(QStringLiteral("ADD"));
            d.cbxReplaceText->setEditText(QStringLiteral("SUB"));
            d.btnReplaceAll->click();
        });
        w.Actions().Execute("EditReplaceCmd");
        QCOMPARE(prompts.Questions,
                 QStringList({"Replace this occurrence of \"ADD\" with \"SUB\" ?"}));
        QCOMPARE(editor->text(), QStringLiteral("SUB B\nSUB C\nSUB D\nSUB E\n"));
        // The flags kept for the next search are the ones the dialog ran with.
        QCOMPARE(commands->SearchFlags,
                 int(ssoEntireScope | ssoReplace | ssoReplaceAll | ssoPrompt));
        QCOMPARE(commands->Dialog()->cbxReplaceText->count(), 1);
        QCOMPARE(commands->Dialog()->cbxFindText->count(), 0);

        // Find Again looks for the dialog's find text from the caret, selects, never replaces.
        commands->Dialog()->cbxFindText->setEditText(QStringLiteral("SUB"));
        editor->setCursorPosition(1, 2);
        w.Actions().UpdateAll();
        QVERIFY(w.Actions()["EditFindAgainCmd"]->isEnabled());
        w.Actions().Execute("EditFindAgainCmd");
        // Find Again clears the flags: it searches forward from the caret, with no scope and no
        // replacing.
        QCOMPARE(commands->SearchFlags, 0);
        int line = 0, index = 0;
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(editor->selectedText(), QStringLiteral("SUB"));
        w.Actions().Execute("EditFindAgainCmd");
        w.Actions().Execute("EditFindAgainCmd");
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Text, QStringLiteral("Search string \"SUB\" not found"));
        QCOMPARE(editor->text(), QStringLiteral("SUB B\nSUB C\nSUB D\nSUB E\n"));
        QCOMPARE(editor->selectedText(), QStringLiteral("SUB")); // the last match stays
    }

    void findAgainStaysInsideTheSelectedScope() {
        TScriptedPrompts prompts;
        TProgramWindow w;
        auto* commands = w.findChild<TFindReplaceCommands*>();
        TEditor* editor = w.OpenEditorPage(QString(), false);
        editor->setText(QStringLiteral("NOP\nNOP\nNOP\nNOP\n"));
        editor->setSelection(1, 0, 2, 3);
        WhenDialogShows(*commands, [](TfrmFindReplace& d) {
            d.cbxFindText->setEditText(QStringLiteral("NOP"));
            d.btnFind->click();
        });
        w.Actions().Execute("EditFindCmd");
        int line = 0, index = 0;
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
        // Find Again keeps the scope that the dialog's search used.
        w.Actions().Execute("EditFindAgainCmd");
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QVERIFY(prompts.Shown.isEmpty());
        w.Actions().Execute("EditFindAgainCmd");
        QCOMPARE(prompts.Shown.size(), 1); // line 3 lies outside the scope
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
    }

    void replaceAnsweredNoChangesNothing() {
        TScriptedPrompts prompts;
        TProgramWindow w;
        auto* commands = w.findChild<TFindReplaceCommands*>();
        TEditor* editor = w.OpenEditorPage(QString(), false);
        editor->setText(QStringLiteral("INR A\nINR A\n"));
        // Marking the page unmodified lets the check below show that no edit was made.
        editor->setModified(false);
        // The Prompt box is checked by default, so Replace asks. Answering No skips the one
        // replacement that Replace without All makes.
        prompts.Answers.enqueue(QMessageBox::No);
        WhenDialogShows(*commands, [](TfrmFindReplace& d) {
            d.cbxFindText->setEditText(QStringLiteral("INR"));
            d.cbxReplaceText->setEditText(QStringLiteral("DCR"));
            d.btnReplace->click();
        });
        w.Actions().Execute("EditReplaceCmd");
        QCOMPARE(prompts.Questions.size(), 1);
        QCOMPARE(editor->text(), QStringLiteral("INR A\nINR A\n"));
        QVERIFY(!editor->isModified());
        QVERIFY(prompts.Shown.isEmpty()); // Replace never reports
    }
};

QTEST_MAIN(FindReplaceTest)
#include "find_replace_test.moc"
