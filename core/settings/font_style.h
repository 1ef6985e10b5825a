#pragma once
// A font style as the settings file stores it: a bit set of 8 bold, 4 italic, 2 underline
// and 1 strike-out. The value 16 is how a regular style is sometimes written.

#include <cstdint>
#include <optional>

namespace vantrix {

enum TFontStyleBit : uint8_t { fsStrikeOut = 1, fsUnderline = 2, fsItalic = 4, fsBold = 8 };

struct TFontStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    static constexpr TFontStyle FromBits(int bits) {
        return {(bits & fsBold) != 0, (bits & fsItalic) != 0, (bits & fsUnderline) != 0,
                (bits & fsStrikeOut) != 0};
    }
    constexpr int Bits() const {
        return (Bold ? fsBold : 0) | (Italic ? fsItalic : 0) | (Underline ? fsUnderline : 0) |
               (StrikeOut ? fsStrikeOut : 0);
    }
    bool operator==(const TFontStyle&) const = default;
};

// The written forms 0 to 15 are bit sets and 16 means regular; anything else is no style.
constexpr std::optional<int> FontStyleBits(long long stored) {
    if (stored == 16) return 0;
    if (stored < 0 || stored > 15) return std::nullopt;
    return int(stored);
}

} // namespace vantrix
