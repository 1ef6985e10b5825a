/*
 * Builds key specs, turns a key's stored text into its value and back, and moves one key at a time
 * between a TIniDocument and a field. LoadValue and SaveValue can share a TKeyMemory that records,
 * for each key, what the file held and what this copy took from it. SaveValue uses that record to
 * leave alone a key that another copy changed in the file meanwhile. The record exists only for
 * keys a load or save has already touched through the same memory.
 */
#include "core/settings/key_table.h"

#include "core/settings/font_style.h"
#include "core/text/ascii.h"

namespace vantrix::settings {

TKeySpec BoolKey(std::string name, bool value) {
    TKeySpec key;
    key.Name = std::move(name);
    key.Kind = TKeyKind::kkBool;
    key.Default = value;
    return key;
}

TKeySpec IntegerKey(std::string name, int64_t value, int64_t min, int64_t max) {
    TKeySpec key;
    key.Name = std::move(name);
    key.Kind = TKeyKind::kkInteger;
    key.Default = value;
    key.Min = min;
    key.Max = max;
    return key;
}

TKeySpec TextKey(std::string name, std::string value) {
    TKeySpec key;
    key.Name = std::move(name);
    key.Kind = TKeyKind::kkText;
    key.TextDefault = std::move(value);
    return key;
}

TKeySpec ColorKey(std::string name, TColorValue value) {
    TKeySpec key;
    key.Name = std::move(name);
    key.Kind = TKeyKind::kkColor;
    key.Default = value;
    return key;
}

TKeySpec FontStyleKey(std::string name, int bits, bool sixteenIsDefault) {
    TKeySpec key;
    key.Name = std::move(name);
    key.Kind = TKeyKind::kkFontStyle;
    key.Default = bits;
    key.SixteenIsDefault = sixteenIsDefault;
    return key;
}

// Choices is a span: the caller's array must outlive every spec built from it.
TKeySpec ChoiceKey(std::string name, std::span<const std::string_view> choices, int64_t index,
                   int64_t unmatched) {
    TKeySpec key;
    key.Name = std::move(name);
    key.Kind = TKeyKind::kkChoice;
    key.Default = index;
    key.Choices = choices;
    key.Unmatched = unmatched;
    return key;
}

// A "0x" prefix counts only when a digit follows it, so "0x" alone falls to the decimal branch and
// fails there. A lone sign also fails, since the text left after it is empty.
std::optional<int64_t> ParseInteger(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        // Eight hex digits at most keep the value within 32 unsigned bits before the cast, so
        // "0x80000000" reads as -2147483648.
        if (text.size() > 8) return std::nullopt;
        int64_t value = 0;
        for (char c : text) {
            const int digit = ascii::HexDigitValue(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        // Eight digits are a 32-bit value: FFFFFFFF is -1.
        return int64_t(int32_t(uint32_t(value)));
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Ten digits at most keep value * 10 far inside int64_t, so the range test below sees the true
    // number: "4294967295" is rejected, not wrapped.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return value;
}

// A nullopt result makes the caller take the key's default. A bool reads "0x10" as 1, and an
// integer outside [Min, Max] falls back to the default.
std::optional<int64_t> ReadNumber(const TKeySpec& key, std::string_view text) {
    switch (key.Kind) {
    case TKeyKind::kkBool: {
        const auto n = ParseInteger(text);
        if (!n) return std::nullopt;
        return *n != 0 ? 1 : 0;
    }
    case TKeyKind::kkInteger: {
        const auto n = ParseInteger(text);
        if (!n || *n < key.Min || *n > key.Max) return std::nullopt;
        return n;
    }
    case TKeyKind::kkColor: {
        const auto color = TextToColor(text);
        if (!color) return std::nullopt;
        return int64_t(*color);
    }
    case TKeyKind::kkFontStyle: {
        const auto n = ParseInteger(text);
        if (!n || (*n == 16 && key.SixteenIsDefault)) return std::nullopt;
        const auto bits = FontStyleBits(*n);
        if (!bits) return std::nullopt;
        return *bits;
    }
    // The choice must match exactly, letter case and blanks included; the first match gives the
    // index.
    case TKeyKind::kkChoice:
        for (std::size_t i = 0; i < key.Choices.size(); ++i)
            if (key.Choices[i] == text) return int64_t(i);
        if (key.Unmatched >= 0) return key.Unmatched;
        return std::nullopt;
    case TKeyKind::kkText: return std::nullopt;
    }
    return std::nullopt;
}

// WriteNumber is the inverse of ReadNumber for the number kinds.
std::string WriteNumber(const TKeySpec& key, int64_t value) {
    switch (key.Kind) {
    case TKeyKind::kkBool: return value ? "1" : "0";
    case TKeyKind::kkColor: return ColorToText(TColorValue(value));
    case TKeyKind::kkChoice: {
        // An index out of range is written as the default choice, so Default must itself be a
        // valid index.
        if (value < 0 || std::size_t(value) >= key.Choices.size()) value = key.Default;
        return std::string(key.Choices[std::size_t(value)]);
    }
    // Only the low four bits are written: 16 is written as "0".
    case TKeyKind::kkFontStyle: return std::to_string(value & 15);
    case TKeyKind::kkInteger:
    case TKeyKind::kkText: break;
    }
    return std::to_string(value);
}

namespace {

// Letter case is folded in both names, so "Editor" with "Tab" and "EDITOR" with "tab" share the
// entry "editor]tab", as the document's own lookup ignores case.
std::string MemoryKey(std::string_view section, std::string_view key) {
    std::string name;
    name.reserve(section.size() + key.size() + 1);
    for (char c : section)
        name += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    name += ']'; // no section name holds it
    for (char c : key)
        name += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return name;
}

} // namespace

const TKeyMemory::TSeen* TKeyMemory::Find(std::string_view section, std::string_view key) const {
    const auto found = Keys_.find(MemoryKey(section, key));
    return found == Keys_.end() ? nullptr : &found->second;
}

void TKeyMemory::Remember(std::string_view section, std::string_view key,
                          std::optional<std::string> inFile, std::string taken) {
    Keys_[MemoryKey(section, key)] = TSeen{std::move(inFile), std::move(taken)};
}

std::string ValueText(const TKeySpec& key, const TFieldRef& field) {
    return field.IsText() ? field.Text() : WriteNumber(key, field.Number());
}

// Memory keeps the normalized text of the value taken, so a bool read from "0x5" is remembered as
// taken "1".
void LoadValue(const TIniDocument& doc, std::string_view section, const TKeySpec& key,
               const TFieldRef& field, TKeyMemory* memory) {
    const std::optional<std::string> text = doc.Get(section, key.Name);
    if (field.IsText()) {
        field.Text() = text ? *text : key.TextDefault;
    } else {
        const std::optional<int64_t> value = text ? ReadNumber(key, *text) : std::nullopt;
        field.SetNumber(value ? *value : key.Default);
    }
    if (memory) memory->Remember(section, key.Name, text, ValueText(key, field));
}

TKeySpec OnlyWhenChanged(TKeySpec key) {
    key.OnlyWhenChanged = true;
    return key;
}

void SaveValue(TIniDocument& doc, std::string_view section, const TKeySpec& key,
               const TFieldRef& field, TKeyMemory* memory) {
    std::string text = ValueText(key, field);
    if (memory) {
        const TKeyMemory::TSeen* seen = memory->Find(section, key.Name);
        std::optional<std::string> inFile = doc.Get(section, key.Name);
        // Example: this copy loaded "3" and another copy then wrote "5". This copy still holds
        // "3", and the file no longer matches what it saw, so "5" stays. The file's new text is
        // remembered, so a later change here is written again.
        if (seen && seen->Taken == text && inFile != seen->InFile) {
            // Unchanged here, changed by another copy: its value stays.
            memory->Remember(section, key.Name, std::move(inFile), std::move(text));
            return;
        }
    }
    bool write = true;
    // An OnlyWhenChanged key that is missing from the file and holds its default is left out.
    if (key.OnlyWhenChanged && !doc.Get(section, key.Name)) {
        const bool atDefault =
            field.IsText() ? field.Text() == key.TextDefault : field.Number() == key.Default;
        write = !atDefault;
    }
    if (write) doc.Set(section, key.Name, text);
    // After a skipped write this records nullopt, matching the file.
    if (memory) memory->Remember(section, key.Name, doc.Get(section, key.Name), std::move(text));
}

// No range check: the table's defaults are taken as they stand.
void DefaultValue(const TKeySpec& key, const TFieldRef& field) {
    if (field.IsText())
        field.Text() = key.TextDefault;
    else
        field.SetNumber(key.Default);
}

} // namespace vantrix::settings
