#pragma once
// Numerra's five stored values: the current user's settings under the vendor key "Vantrix",
// application "Numerra", group "Numerra" (the registry on Windows, a per-user file elsewhere).

namespace numerra {

struct TCalculatorSettings {
    int XPos = 200;
    int YPos = 100;
    bool OnTop = false;
    int Base = 16;
    int LogicMode = 0;
};

// A missing value, one that is not a number, or one outside its range (or beyond 32 bits)
// reads as its default.
TCalculatorSettings ReadCalculatorSettings();
void WriteCalculatorSettings(const TCalculatorSettings& settings);

} // namespace numerra
