#pragma once
// One key table per section of the settings file: for every key its name, its kind, its
// default and its range, and the field of the settings value that holds it. Load, Save and
// Defaults walk the table, so a key's default is written down once, in its table.
//
// A section's settings value S names its table with a static member:
//     static const TSectionTable<S>& Table();
// and its constructor calls SetDefaults(*this), so a new value holds the table's defaults.

#include "core/settings/colors.h"
#include "core/settings/ini_file.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vantrix::settings {

enum class TKeyKind : uint8_t {
    kkBool,      // written 1 or 0; read true for any non-zero number
    kkInteger,   // decimal; "0x" hexadecimal is read too; outside [Min, Max] reads as the default
    kkText,      // as written, up to MaxValueLength characters
    kkColor,     // a colour name or "$" and eight hexadecimal digits; empty reads as the default
    kkFontStyle, // the bit set of TFontStyle; 16 reads as regular, or as the default
    kkChoice,    // one of Choices, stored as its text
};

struct TKeySpec {
    std::string Name;
    TKeyKind Kind = TKeyKind::kkInteger;
    int64_t Default = 0; // every kind but text; a choice's index
    std::string TextDefault;
    int64_t Min = 0, Max = 0;
    std::span<const std::string_view> Choices;
    int64_t Unmatched = -1;        // choice: what a text of no choice reads as; -1 the default
    bool SixteenIsDefault = false; // font style: 16 stands for the default, not for regular
    // A key beyond the first set: written only once the file has it or the value differs
    // from its default, so a file of defaults stays exactly as it was without these keys.
    bool OnlyWhenChanged = false;
};

// The key, written only when it is in the file already or differs from its default.
TKeySpec OnlyWhenChanged(TKeySpec key);

TKeySpec BoolKey(std::string name, bool value);
TKeySpec IntegerKey(std::string name, int64_t value, int64_t min, int64_t max);
TKeySpec TextKey(std::string name, std::string value = {});
TKeySpec ColorKey(std::string name, TColorValue value);
TKeySpec FontStyleKey(std::string name, int bits, bool sixteenIsDefault = false);
TKeySpec ChoiceKey(std::string name, std::span<const std::string_view> choices, int64_t index,
                   int64_t unmatched = -1);

// A number as the file holds it: decimal with an optional sign, or "0x" and hexadecimal
// digits; 32 bits at most. Nothing for any other text.
std::optional<int64_t> ParseInteger(std::string_view text);

// The value a stored text stands for under the key's rules; nothing when the default applies.
std::optional<int64_t> ReadNumber(const TKeySpec& key, std::string_view text);
std::string WriteNumber(const TKeySpec& key, int64_t value);

// A field of a settings value: any integer, enumeration, bool or text member.
class TFieldRef {
public:
    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) TFieldRef(T& field)
        : Field_(&field), Get_([](const void* p) { return int64_t(*static_cast<const T*>(p)); }),
          Set_([](void* p, int64_t v) {
              if constexpr (std::is_same_v<T, bool>)
                  *static_cast<T*>(p) = v != 0;
              else
                  *static_cast<T*>(p) = T(v);
          }) {}
    TFieldRef(std::string& field) : Field_(&field) {}

    bool IsText() const { return Get_ == nullptr; }
    int64_t Number() const { return Get_(Field_); }
    void SetNumber(int64_t value) const { Set_(Field_, value); }
    std::string& Text() const { return *static_cast<std::string*>(Field_); }

private:
    void* Field_;
    int64_t (*Get_)(const void*) = nullptr;
    void (*Set_)(void*, int64_t) = nullptr;
};

template <class S> struct TKey {
    TKeySpec Spec;
    std::function<TFieldRef(S&)> Field;
};

template <class S> struct TSectionTable {
    std::string Section;
    std::vector<TKey<S>> Keys;
};

// What one copy of the program last saw of each key in the file: the text the file held
// (nothing when the key was missing) and the text of the value this copy took from it.
// Several copies may share one file; with this a save writes a key only when this copy
// changed its value, or when no other copy changed the key in the file since, so each
// copy's changes survive the other's saves.
class TKeyMemory {
public:
    struct TSeen {
        std::optional<std::string> InFile;
        std::string Taken;
    };
    const TSeen* Find(std::string_view section, std::string_view key) const;
    void Remember(std::string_view section, std::string_view key, std::optional<std::string> inFile,
                  std::string taken);
    void Clear() { Keys_.clear(); }

private:
    std::map<std::string, TSeen> Keys_; // by "section]key" in lower case
};

// The value's text as a save writes it.
std::string ValueText(const TKeySpec& key, const TFieldRef& field);

void LoadValue(const TIniDocument& doc, std::string_view section, const TKeySpec& key,
               const TFieldRef& field, TKeyMemory* memory = nullptr);
void SaveValue(TIniDocument& doc, std::string_view section, const TKeySpec& key,
               const TFieldRef& field, TKeyMemory* memory = nullptr);
void DefaultValue(const TKeySpec& key, const TFieldRef& field);

// Every key of S's section from the document; a missing key or a bad value gives the default.
// With a memory, what was read is remembered for the next save.
template <class S> void Load(const TIniDocument& doc, S& value, TKeyMemory* memory = nullptr) {
    const TSectionTable<S>& table = S::Table();
    for (const TKey<S>& key : table.Keys)
        LoadValue(doc, table.Section, key.Spec, key.Field(value), memory);
}

// Every key of S's section into the document, in table order. With a memory, a key this
// copy did not change since it read it keeps the text another copy gave it meanwhile.
template <class S> void Save(TIniDocument& doc, const S& value, TKeyMemory* memory = nullptr) {
    const TSectionTable<S>& table = S::Table();
    S& fields = const_cast<S&>(value); // only read
    for (const TKey<S>& key : table.Keys)
        SaveValue(doc, table.Section, key.Spec, key.Field(fields), memory);
}

// Only the named keys of S's section.
template <class S>
void SaveKeys(TIniDocument& doc, const S& value, std::initializer_list<std::string_view> names,
              TKeyMemory* memory = nullptr) {
    const TSectionTable<S>& table = S::Table();
    S& fields = const_cast<S&>(value);
    for (std::string_view name : names)
        for (const TKey<S>& key : table.Keys)
            if (key.Spec.Name == name)
                SaveValue(doc, table.Section, key.Spec, key.Field(fields), memory);
}

template <class S> void SetDefaults(S& value) {
    for (const TKey<S>& key : S::Table().Keys)
        DefaultValue(key.Spec, key.Field(value));
}

template <class S> bool EraseSection(TIniDocument& doc) {
    return doc.EraseSection(S::Table().Section);
}

} // namespace vantrix::settings
