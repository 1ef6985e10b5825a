#include "calculator/calculator_settings.h"

#include <limits>
#include <memory>

#include <QSettings>

namespace numerra {

namespace {

constexpr const char* VendorKey = "Vantrix";
constexpr const char* ProgramKey = "Numerra";
constexpr const char* SectionKey = "Numerra";

std::unique_ptr<QSettings> OpenSettings() {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                VendorKey, ProgramKey);
    settings->beginGroup(SectionKey);
    return settings;
}

template <typename Valid>
int ReadInt(const QSettings& settings, const char* key, int fallback, Valid valid) {
    const QVariant value = settings.value(key);
    if (!value.isValid()) return fallback;
    // Read wide, so a number beyond 32 bits counts as out of range instead of wrapping.
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return fallback;
    return valid(int(number)) ? int(number) : fallback;
}

} // namespace

TCalculatorSettings ReadCalculatorSettings() {
    auto settings = OpenSettings();
    TCalculatorSettings result;
    auto any = [](int) { return true; };
    auto flag = [](int n) { return n == 0 || n == 1; };
    result.XPos = ReadInt(*settings, "X POS", result.XPos, any);
    result.YPos = ReadInt(*settings, "Y POS", result.YPos, any);
    result.OnTop = ReadInt(*settings, "ONTOP", 0, flag) == 1;
    result.Base = ReadInt(*settings, "BASE", result.Base, [](int n) { return n == 16 || n == 10; });
    result.LogicMode = ReadInt(*settings, "NUMERRATYPE", result.LogicMode, flag);
    return result;
}

void WriteCalculatorSettings(const TCalculatorSettings& values) {
    auto settings = OpenSettings();
    settings->setValue("X POS", values.XPos);
    settings->setValue("Y POS", values.YPos);
    settings->setValue("ONTOP", values.OnTop ? 1 : 0);
    settings->setValue("BASE", values.Base);
    settings->setValue("NUMERRATYPE", values.LogicMode);
    settings->sync();
}

} // namespace numerra
