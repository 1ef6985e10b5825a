/*
 * Sets Qt's scale factor for the zoom step before the application object exists. ZoomBeforeStart
 * finds the settings file this start will use and reads its Zoom. ApplyZoomBeforeStart keeps that
 * step in file-scope state and puts it into QT_SCALE_FACTOR on top of the user's own value,
 * remembering whether the user had set the variable. RestoreScaleFactor must run after the
 * application object is created to undo that. FittingZoom picks the largest step at which a window
 * still fits its screen.
 */
#include "shell/zoom.h"

#include "common/settings_file.h"
#include "core/settings/editor_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>

namespace vantrix::shell {

namespace {
constexpr char ScaleVariable[] = "QT_SCALE_FACTOR";
// Active is the step of this run; the other three let RestoreScaleFactor put the variable back as
// the user left it.
int Active = DefaultZoom;
bool Changed = false;
bool UserSet = false;
QByteArray UserValue;
} // namespace

// Any value that is not a step, such as 110 or 0, becomes 100.
int ValidZoom(int percent) {
    return std::find(std::begin(ZoomSteps), std::end(ZoomSteps), percent) != std::end(ZoomSteps)
               ? percent
               : DefaultZoom;
}

// Sizes are scaled by step/activeZoom. A 1000x700 window at 150 on a 1400x900 area: for 200,
// 700*200=140000 exceeds 900*150=135000; for 175, 122500 fits, so 175 if wanted allows it. Steps
// ascend, so the last match is the largest.
int FittingZoom(int wanted, QSize window, QSize available, int activeZoom) {
    int best = DefaultZoom;
    for (int step : ZoomSteps)
        if (step <= wanted &&
            qint64(window.width()) * step <= qint64(available.width()) * activeZoom &&
            qint64(window.height()) * step <= qint64(available.height()) * activeZoom)
            best = step;
    return best;
}

int FittingZoom(int wanted, const QWidget& window) {
    const QScreen* screen = window.screen();
    // A hidden window or one without a screen keeps the wanted step.
    if (!window.isVisible() || !screen) return wanted;
    return FittingZoom(wanted, window.frameGeometry().size(), screen->availableGeometry().size(),
                       ActiveZoom());
}

// 150 with the user factor "2" gives "3". With the user factor unset, unreadable or not positive
// it gives "1.5"; 100 gives an empty value, so nothing is set.
QByteArray ScaleFactorFor(int percent, const QByteArray& userFactor) {
    percent = ValidZoom(percent);
    if (percent == DefaultZoom) return {};
    bool ok = false;
    double factor = userFactor.toDouble(&ok);
    if (!ok || factor <= 0) factor = 1.0;
    return QByteArray::number(factor * percent / 100.0, 'g', 6);
}

void ApplyZoomBeforeStart(int percent) {
    Active = ValidZoom(percent);
    // Set-but-empty and unset are told apart, so the restore recreates the same state.
    UserSet = qEnvironmentVariableIsSet(ScaleVariable);
    UserValue = qgetenv(ScaleVariable);
    const QByteArray value = ScaleFactorFor(Active, UserValue);
    Changed = !value.isEmpty();
    // Changed tells RestoreScaleFactor whether there is anything to undo.
    if (Changed) qputenv(ScaleVariable, value);
}

void RestoreScaleFactor() {
    if (!Changed) return;
    if (UserSet)
        qputenv(ScaleVariable, UserValue);
    else
        qunsetenv(ScaleVariable);
    // Clearing it makes a second call do nothing.
    Changed = false;
}

int ActiveZoom() {
    return Active;
}

int ZoomOfSettingsFile(const QString& file) {
    settings::TCommonSettings common;
    settings::Load(ui::TSettingsFile(file).Read(), common);
    return ValidZoom(common.Zoom);
}

bool SeedSettingsFile(const QString& file, const QString& programFolder) {
    // An existing file is never overwritten; false also when no defaults file exists or the copy
    // fails.
    if (QFileInfo::exists(file)) return false;
    const QString defaults =
        QDir::cleanPath(QDir(programFolder)
                            .filePath(QStringLiteral("../share/vantrix/") +
                                      QString::fromLatin1(ui::SettingsFileName)));
    if (!QFileInfo(defaults).isFile()) return false;
    // QFile::copy does not create folders, so the target's folder is made first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!QFile::copy(defaults, file)) return false;
    // The user's own file, whatever the installed one allows.
    QFile(file).setPermissions(QFile::permissions(file) | QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

int ZoomBeforeStart(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The application object would ask the system for the program's folder the same way.
    QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (programFolder.isEmpty() && !arguments.isEmpty())
        programFolder = QFileInfo(arguments.first()).absolutePath();
    const QString chosen = ui::TakeSettingsOption(arguments);
    const QString file = ui::ChooseSettingsFile(chosen, programFolder);
    // Only the default location is seeded; a file named with --settings is read as it is.
    if (chosen.isEmpty()) SeedSettingsFile(file, programFolder);
    return ZoomOfSettingsFile(file);
}

} // namespace vantrix::shell
