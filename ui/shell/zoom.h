#pragma once
// Zoom (100, 125, 150, 175 or 200 %) scales the whole program for a laptop or a lab projector.
// Qt draws every window at that factor of its device-independent size, so text, pictures and
// the debug screen are drawn at the higher pixel density instead of being enlarged afterwards,
// and every window keeps its size in device-independent pixels. Qt takes the factor when the
// application object is created: a changed Zoom takes effect at the next start.

#include <QByteArray>
#include <QSize>
#include <QString>

class QWidget;

namespace vantrix::shell {

inline constexpr int ZoomSteps[] = {100, 125, 150, 175, 200};
inline constexpr int DefaultZoom = 100;

// percent when it is one of the steps, else the default.
int ValidZoom(int percent);

// The largest step up to `wanted` at which a window fits the screen's available area: `window`
// and `available` in device-independent pixels as drawn at `activeZoom` (the zoom this run
// started with). 100 when no step fits.
int FittingZoom(int wanted, QSize window, QSize available, int activeZoom);
// The same for a shown window on its screen; `wanted` itself for a window not shown yet,
// which has no size on a screen to measure.
int FittingZoom(int wanted, const QWidget& window);

// The value of QT_SCALE_FACTOR that gives the zoom on top of the factor the user set himself
// (userFactor: the variable's value before, empty when unset); empty when nothing is to be set.
QByteArray ScaleFactorFor(int percent, const QByteArray& userFactor);

// Before the application object exists: sets QT_SCALE_FACTOR for the zoom. After it exists,
// RestoreScaleFactor puts the user's own value back, so programs started from Vantrix (the
// browser, Numerra) are not zoomed twice.
void ApplyZoomBeforeStart(int percent);
void RestoreScaleFactor();

// The zoom this run started with.
int ActiveZoom();

// Before the application object exists: the Zoom of the settings file this start will use
// (the same choice as the start-up's: --settings, beside the program, or the user's
// configuration folder). A user's first start seeds that file from the installation's
// defaults first (SeedSettingsFile).
int ZoomBeforeStart(int argc, char** argv);

// The Zoom stored in a settings file; the default when it is missing or not a step.
int ZoomOfSettingsFile(const QString& file);

// A user's first start: when `file` does not exist yet, it starts as a copy of the
// installation's defaults, Vantrix.ini in ../share/vantrix/ beside the program folder (a lab
// can preset Zoom there for every user). True when the copy was made.
bool SeedSettingsFile(const QString& file, const QString& programFolder);

} // namespace vantrix::shell
