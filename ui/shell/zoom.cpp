#include "shell/zoom.h"

#include <QtGlobal>

#include <algorithm>

namespace vantrix::shell {

namespace {
constexpr char ScaleVariable[] = "QT_SCALE_FACTOR";
int Active = DefaultZoom;
bool Changed = false;
bool UserSet = false;
QByteArray UserValue;
} // namespace

int ValidZoom(int percent) {
    return std::find(std::begin(ZoomSteps), std::end(ZoomSteps), percent) != std::end(ZoomSteps)
               ? percent
               : DefaultZoom;
}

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
    UserSet = qEnvironmentVariableIsSet(ScaleVariable);
    UserValue = qgetenv(ScaleVariable);
    const QByteArray value = ScaleFactorFor(Active, UserValue);
    Changed = !value.isEmpty();
    if (Changed) qputenv(ScaleVariable, value);
}

void RestoreScaleFactor() {
    if (!Changed) return;
    if (UserSet)
        qputenv(ScaleVariable, UserValue);
    else
        qunsetenv(ScaleVariable);
    Changed = false;
}

int ActiveZoom() {
    return Active;
}

} // namespace vantrix::shell
