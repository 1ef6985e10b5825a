#pragma once
// Program-wide services every window uses: the one message box, the three sound
// effects, the two program cursors, and the questions and file dialogs that a
// test can answer in place of a person.

#include "core/machine/messages.h"

#include <QCursor>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace vantrix::ui {

enum TSoundEffect { seError = 0, seClick = 1, seOver = 2 };

// Who answers the modal questions and dialogs. The program uses the real boxes;
// a test installs its own to script the answers.
class TPromptHandler {
public:
    virtual ~TPromptHandler() = default;
    virtual void MessageBox(const QString& text, TMessageKind kind);
    virtual QMessageBox::StandardButton Question(const QString& text,
                                                 QMessageBox::StandardButtons buttons);
    struct TOpenResult {
        QStringList Files;
        bool ReadOnly = false;
    };
    virtual TOpenResult OpenFileNames(const QString& title, const QString& directory,
                                      const QString& filter);
    // `type` is the 1-based file type preselected in `filter`.
    virtual QString SaveFileName(const QString& title, const QString& proposed,
                                 const QString& filter, int type = 1);
};

// The Open dialog: several existing files, or a typed name that does not exist yet once
// the user agreed to create it (the name is handed back; nothing is written).
class TOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    TOpenDialog(QWidget* parent, const QString& title, const QString& directory,
                const QString& filter);

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Name_ = nullptr;
    QPushButton* Open_ = nullptr;
};

// The Save dialog's file types: 1 a85, 2 asm, 3 pas, 4 c, 5 txt, 6 htm;html, 7 rtf, 8 all
// programming files, 9 all files.
const QString& SaveDialogFilter();

// Message and input boxes come above the always-on-top tool windows (ports, timing ...),
// which would otherwise hide their buttons.
void KeepAboveToolWindows(QWidget& box);
// An input box whose caption is shown whole: at least as wide as its caption needs.
void WidenForCaption(QWidget& box);

// Replaces the handler (nullptr restores the real boxes); returns the previous one.
TPromptHandler* SetPromptHandler(TPromptHandler* handler);
TPromptHandler& Prompts();

// Plays the ERROR sound first when `sound` is set, then shows a modal box with one OK button.
void ShowMessageBox(const QString& text, TMessageKind kind, bool sound);
// The core's messages arrive here.
void ShowMessageBox(const TMessage& message);

// 0 ERROR, 1 CLICK, 2 OVER, anything else nothing. Returns at once; dropped while the
// same effect still plays and silent when the machine has no sound device.
void PlaySoundEffect(int sound);
// Whether sounds can play at all (false without an audio output device).
bool SoundAvailable();
// Test seam: sees every effect asked for, before it plays (nullptr: none). Returns the
// previous listener.
using TSoundListener = std::function<void(int sound)>;
TSoundListener SetSoundListener(TSoundListener listener);

// The program's cursors 2001 (normal) and 2002 (busy).
const QCursor& NormalCursor();
QCursor BusyCursor();
// Every widget inside `root` still on the default cursor gets the normal cursor.
void ApplyNormalCursor(QWidget* root);

// Shows the busy cursor for its lifetime; the normal cursor comes back however the
// guarded operation ends.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace vantrix::ui
