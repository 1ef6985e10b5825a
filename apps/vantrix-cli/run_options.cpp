#include "run_options.h"

#include "core/debugger/debugger.h"

#include <cctype>
#include <optional>

namespace vantrix::cli {

namespace {

std::optional<uint8_t> ParseByte(const std::string& text) {
    const auto value = ParseHexOption(text);
    if (!value || *value > 0xFF) return std::nullopt;
    return uint8_t(*value);
}

struct TRegisterEntry {
    const char* Name;
    TRegisterName Register;
    bool Word;
};

constexpr TRegisterEntry RegisterNames[] = {
    {"A", TRegisterName::rnA, false},  {"B", TRegisterName::rnB, false},
    {"C", TRegisterName::rnC, false},  {"D", TRegisterName::rnD, false},
    {"E", TRegisterName::rnE, false},  {"H", TRegisterName::rnH, false},
    {"L", TRegisterName::rnL, false},  {"F", TRegisterName::rnF, false},
    {"SP", TRegisterName::rnSP, true}, {"PC", TRegisterName::rnPC, true},
    {"BC", TRegisterName::rnBC, true}, {"DE", TRegisterName::rnDE, true},
    {"HL", TRegisterName::rnHL, true},
};

int ReadSet(const TTakeValue& value, TGraderOptions& options) {
    const auto text = value();
    const std::size_t eq = text ? text->find('=') : std::string::npos;
    if (eq == std::string::npos) return UsageError("--set expects ADDR=HH[,HH...]");
    TMemoryPreset preset;
    const auto address = ParseHexOption(text->substr(0, eq));
    if (!address) return UsageError("--set expects a hexadecimal address before '='");
    preset.Address = *address;
    std::size_t from = eq + 1;
    for (;;) {
        const std::size_t comma = text->find(',', from);
        const std::string item =
            text->substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const auto byte = ParseByte(item);
        if (!byte)
            return UsageError("--set expects bytes of 1 or 2 hexadecimal digits, e.g. 2050=0A,FF");
        preset.Bytes.push_back(*byte);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    if (preset.Bytes.size() > TMachineState::MemorySize)
        return UsageError("--set writes at most 65536 bytes");
    options.Sets.push_back(std::move(preset));
    return 0;
}

int ReadRegister(const TTakeValue& value, TGraderOptions& options) {
    const auto text = value();
    const std::size_t eq = text ? text->find('=') : std::string::npos;
    if (eq == std::string::npos) return UsageError("--reg expects R=HH or SP/PC/BC/DE/HL=HHHH");
    std::string name = text->substr(0, eq);
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const TRegisterEntry& entry : RegisterNames) {
        if (name != entry.Name) continue;
        const auto number = ParseHexOption(text->substr(eq + 1));
        if (!number || (!entry.Word && *number > 0xFF))
            return UsageError("--reg " + name + " expects " +
                              (entry.Word ? "1 to 4 hexadecimal digits" : "a byte HH"));
        options.Registers.push_back({entry.Register, *number});
        return 0;
    }
    return UsageError("--reg: unknown register '" + Shown(name) +
                      "' (A B C D E H L F SP PC BC DE HL)");
}

void SetRegister(TRegisterSet& r, const TRegisterPreset& preset) {
    const auto lo = uint8_t(preset.Value), hi = uint8_t(preset.Value >> 8);
    switch (preset.Name) {
    case TRegisterName::rnA: r.A = lo; break;
    case TRegisterName::rnB: r.B = lo; break;
    case TRegisterName::rnC: r.C = lo; break;
    case TRegisterName::rnD: r.D = lo; break;
    case TRegisterName::rnE: r.E = lo; break;
    case TRegisterName::rnH: r.H = lo; break;
    case TRegisterName::rnL: r.L = lo; break;
    case TRegisterName::rnF: r.F = lo; break;
    case TRegisterName::rnSP: r.SP = preset.Value; break;
    case TRegisterName::rnPC: r.PC = preset.Value; break;
    case TRegisterName::rnBC: r.B = hi, r.C = lo; break;
    case TRegisterName::rnDE: r.D = hi, r.E = lo; break;
    case TRegisterName::rnHL: r.H = hi, r.L = lo; break;
    }
}

} // namespace

int ReadGraderOption(const std::string& arg, const TTakeValue& value, TGraderOptions& options) {
    if (arg == "--json") {
        options.Json = true;
        return 0;
    }
    if (arg == "--set") return ReadSet(value, options);
    if (arg == "--reg") return ReadRegister(value, options);
    if (arg == "--trace") {
        const auto text = value();
        const auto count = text ? ParseCountOption(*text) : std::nullopt;
        if (!count) return UsageError("--trace expects a count N from 1 to 65536");
        options.TraceCount = *count;
        return 0;
    }
    return UnknownOption;
}

void ApplyPresets(TDebugger& debugger, const TGraderOptions& options) {
    TMachineState& m = debugger.Machine;
    for (const TMemoryPreset& preset : options.Sets)
        for (std::size_t k = 0; k < preset.Bytes.size(); ++k)
            m.Memory[uint16_t(preset.Address + k)] = preset.Bytes[k];
    for (const TRegisterPreset& preset : options.Registers)
        SetRegister(m.Registers, preset);
    m.TakeSnapshot();
    if (options.Sets.empty() && options.Registers.empty()) return;
    // Breakpoints and the first step go by the listing: decode memory as it is now.
    if (!options.Sets.empty()) debugger.Listing.RegenerateListing(0, 0, false);
    debugger.Listing.SyncListingToPC();
}

} // namespace vantrix::cli
