/*
 * Reads and writes the calculator's five values through QSettings in the user scope. A table ties
 * each key to a validator, a getter and a setter. Reading starts from the struct's defaults and
 * overwrites only the values that are present, numeric, within 32 bits and valid for their key.
 * Writing stores all five and syncs at once.
 */
#include "calculator/calculator_settings.h"

#include <array>
#include <limits>
#include <memory>
#include <optional>

#include <QSettings>

namespace numerra {

namespace {

constexpr const char* VendorKey = "Vantrix";
constexpr const char* ProgramKey = "Numerra";
constexpr const char* SectionKey = "Numerra";

std::unique_ptr<QSettings> OpenSettings() {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                VendorKey, ProgramKey);
    // The keys below are relative to this group.
    settings->beginGroup(SectionKey);
    return settings;
}

// Reads wide, so a number beyond 32 bits counts as out of range instead of wrapping.
std::optional<int> ReadInt(const QSettings& settings, const char* key) {
    const QVariant value = settings.value(key);
    // A missing key gives an invalid QVariant and so keeps the default.
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // For example, a stored 5000000000 converts to a number but exceeds the int maximum, so it
    // reads as missing.
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

bool Any(int) {
    return true;
}
// Accepts only 0 and 1, as written for OnTop and used for LogicMode.
bool Flag(int n) {
    return n == 0 || n == 1;
}
// Accepts only 16 and 10, so a stored 8 leaves Base at its default of 16.
bool Base(int n) {
    return n == 16 || n == 10;
}

// The five values in the order they are written: the key, what it may hold, and its field.
// A value's default is the field's initial value.
struct TStoredKey {
    const char* Key;
    bool (*Valid)(int);
    int (*Get)(const TCalculatorSettings&);
    void (*Set)(TCalculatorSettings&, int);
};

// OnTop is stored as 1 or 0 and read back as true only for 1.
constexpr std::array<TStoredKey, 5> StoredKeys{{
    {"X POS", Any, [](const TCalculatorSettings& s) { return s.XPos; },
     [](TCalculatorSettings& s, int v) { s.XPos = v; }},
    {"Y POS", Any, [](const TCalculatorSettings& s) { return s.YPos; },
     [](TCalculatorSettings& s, int v) { s.YPos = v; }},
    {"ONTOP", Flag, [](const TCalculatorSettings& s) { return s.OnTop ? 1 : 0; },
     [](TCalculatorSettings& s, int v) { s.OnTop = v == 1; }},
    {"BASE", Base, [](const TCalculatorSettings& s) { return s.Base; },
     [](TCalculatorSettings& s, int v) { s.Base = v; }},
    {"NUMERRATYPE", Flag, [](const TCalculatorSettings& s) { return s.LogicMode; },
     [](TCalculatorSettings& s, int v) { s.LogicMode = v; }},
}};

} // namespace

TCalculatorSettings ReadCalculatorSettings() {
    auto settings = OpenSettings();
    TCalculatorSettings result;
    for (const TStoredKey& key : StoredKeys) {
        const std::optional<int> value = ReadInt(*settings, key.Key);
        // Values that are missing or invalid leave the default that result already holds.
        if (value && key.Valid(*value)) key.Set(result, *value);
    }
    return result;
}

void WriteCalculatorSettings(const TCalculatorSettings& values) {
    auto settings = OpenSettings();
    // All five keys are written every time, in table order.
    for (const TStoredKey& key : StoredKeys)
        settings->setValue(key.Key, key.Get(values));
    // Flushes to the store at once instead of when QSettings is destroyed.
    settings->sync();
}

} // namespace numerra
