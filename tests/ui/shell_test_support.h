/*
 * Replaces the prompt handler for as long as one object lives. It records every message box,
 * question and save dialog, and answers them from queues that the test fills in advance. The
 * constructor installs the object and keeps the handler it displaced, and the destructor puts that
 * handler back. Nested instances must therefore be destroyed in the reverse order of their
 * creation.
 */
#pragma once
// A stand-in for the person in front of the boxes: records every message box and
// answers questions and file dialogs from scripted queues.

#include "common/services.h"

#include <QQueue>
#include <QStringList>

struct TScriptedPrompts : vantrix::ui::TPromptHandler {
    struct TShown {
        QString Text;
        vantrix::TMessageKind Kind;
    };
    QList<TShown> Shown;
    QStringList Questions;
    QQueue<QMessageBox::StandardButton> Answers;
    QQueue<QString> SaveNames;
    QQueue<TOpenResult> OpenResults;

    TScriptedPrompts() { Previous = vantrix::ui::SetPromptHandler(this); }
    ~TScriptedPrompts() override { vantrix::ui::SetPromptHandler(Previous); }

    void MessageBox(const QString& text, vantrix::TMessageKind kind) override {
        Shown.append({text, kind});
    }
    QMessageBox::StandardButton Question(const QString& text,
                                         QMessageBox::StandardButtons) override {
        Questions.append(text);
        // An empty answer queue yields Cancel, so a question the test did not script backs out
        // instead of waiting for a person.
        return Answers.isEmpty() ? QMessageBox::Cancel : Answers.dequeue();
    }
    TOpenResult OpenFileNames(const QString&, const QString&, const QString&) override {
        return OpenResults.isEmpty() ? TOpenResult{} : OpenResults.dequeue();
    }
    struct TSaveDialog {
        QString Title, Proposed;
        int Type;
    };
    QList<TSaveDialog> SaveDialogs;
    QString SaveFileName(const QString& title, const QString& proposed, const QString&,
                         int type) override {
        SaveDialogs.append({title, proposed, type});
        // The title, proposed name and type are logged even when no name is queued. An empty queue
        // returns a null name, which the callers below treat as a cancelled dialog.
        return SaveNames.isEmpty() ? QString() : SaveNames.dequeue();
    }

    vantrix::ui::TPromptHandler* Previous = nullptr;
};
