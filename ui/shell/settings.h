#pragma once
// The settings the main window holds while the program runs: the switches of section
// Common, the Open dialog's folder, the editor settings every page has, and the settings
// file they are read from and written to.

#include "common/settings_file.h"
#include "core/settings/assembler_settings.h"
#include "core/settings/editor_settings.h"

#include <QString>

namespace vantrix::shell {

using settings::TCaretType;
using settings::TEditorSettings;
using settings::TScrollBars;

// AutoSaveSettings and AutoGenerateFiles are the checks of their menu items.
struct TShellSettings : settings::TCommonSettings {
    // Applied: what every page gets, and what a new page copies.
    TEditorSettings Editor;
    QString LastFileDirectory;
    // Section Assembler: the dialect (applied through ApplyDialect) and the checks of the
    // "Also ..." items of the Project menu.
    vantrix::TAssemblerSettings Assembler;
    ui::TSettingsFile File;
};

} // namespace vantrix::shell
