#pragma once
// The main window as the program builds it: every part attached through the program's own
// call and the menus built, on a settings file of its own in a temporary folder unless the
// test names one. A test never sees a window the user cannot.

#include "app/vantrix_app.h"
#include "shell/main_window.h"

#include <QTemporaryDir>

class TProgramWindow : public vantrix::shell::TfrmVantrix {
public:
    explicit TProgramWindow(const QString& settingsFile = QString()) {
        Settings.File.SetPath(settingsFile.isEmpty()
                                  ? Folder_.filePath(QStringLiteral("Vantrix.ini"))
                                  : settingsFile);
        vantrix::app::AttachParts(*this);
    }

private:
    QTemporaryDir Folder_;
};
