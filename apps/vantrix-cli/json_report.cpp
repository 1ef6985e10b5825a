/*
 * Builds the one-line JSON object that "vantrix-cli run --json" prints, by plain string
 * concatenation in a fixed key order. FormatJsonReport always writes stop, message, steps,
 * registers, flags, dumps and outs. It adds tstates, trace, console, cycles, profile, why and
 * notes only when the report holds them. Small helpers turn registers, flag bits, byte lists and
 * bus cycles into fragments. Text goes through JsonString, hexadecimal values become quoted
 * strings, and the profile and each why are inserted as ready-made JSON.
 */
#include "json_report.h"

#include "core/assembler/numbers.h"

namespace vantrix::cli {

namespace {

// Adds no escaping, so it serves only for hexadecimal digits.
std::string Quoted(const std::string& hex) {
    return "\"" + hex + "\"";
}

// F is written here as a byte and again, split into bits, by FlagsObject.
std::string RegistersObject(const TRegisterSet& r) {
    return "{\"A\":" + Quoted(HexByte(r.A)) + ",\"B\":" + Quoted(HexByte(r.B)) +
           ",\"C\":" + Quoted(HexByte(r.C)) + ",\"D\":" + Quoted(HexByte(r.D)) +
           ",\"E\":" + Quoted(HexByte(r.E)) + ",\"H\":" + Quoted(HexByte(r.H)) +
           ",\"L\":" + Quoted(HexByte(r.L)) + ",\"SP\":" + Quoted(HexWord(r.SP)) +
           ",\"PC\":" + Quoted(HexWord(r.PC)) + ",\"F\":" + Quoted(HexByte(r.F)) + "}";
}

std::string FlagsObject(uint8_t f) {
    // Bits are written unquoted, so each flag is the JSON number 1 or 0.
    const auto bit = [f](TFlagBit b) { return TestFlag(f, b) ? "1" : "0"; };
    return std::string("{\"S\":") + bit(fbS) + ",\"Z\":" + bit(fbZ) + ",\"AC\":" + bit(fbAC) +
           ",\"P\":" + bit(fbP) + ",\"CY\":" + bit(fbCY) + "}";
}

// An empty list gives "[]".
std::string BytesArray(const std::vector<uint8_t>& bytes) {
    std::string out = "[";
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (k > 0) out += ',';
        out += Quoted(HexByte(bytes[k]));
    }
    return out + "]";
}

// [{"kind":"opcode-fetch","tstates":4,"address":"2000","data":"3E"},...]
std::string CyclesArray(const TBusCycles& cycles) {
    std::string out = "[";
    for (const TBusCycle& c : cycles) {
        // Any text beyond the opening "[" means an element precedes this one. The address and data
        // keys are left out for a cycle that lacks them.
        if (out.size() > 1) out += ',';
        out += "{\"kind\":" + JsonString(std::string(CycleKindKey(c.Kind))) +
               ",\"tstates\":" + std::to_string(c.TStates);
        if (c.HasAddress) out += ",\"address\":" + Quoted(HexWord(c.Address));
        if (c.HasData) out += ",\"data\":" + Quoted(HexByte(c.Data));
        out += "}";
    }
    return out + "]";
}

} // namespace

std::string FormatJsonReport(const TJsonReport& report) {
    std::string out = "{\"stop\":" + JsonString(report.Stop);
    // A missing message is the JSON literal null, while a missing tstates value below leaves the
    // key out entirely.
    out += ",\"message\":" + (report.Message ? JsonString(*report.Message) : "null");
    out += ",\"steps\":" + std::to_string(report.Steps);
    if (report.TStates) out += ",\"tstates\":" + std::to_string(*report.TStates);
    out += ",\"registers\":" + RegistersObject(report.Registers);
    out += ",\"flags\":" + FlagsObject(report.Registers.F);
    out += ",\"dumps\":[";
    for (std::size_t k = 0; k < report.Dumps.size(); ++k) {
        const TDumpBytes& dump = report.Dumps[k];
        if (k > 0) out += ',';
        out += "{\"address\":" + Quoted(HexWord(dump.Address)) +
               ",\"bytes\":" + BytesArray(dump.Bytes) + "}";
    }
    out += "],\"outs\":[";
    for (std::size_t k = 0; k < report.Outs.size(); ++k) {
        const TOutWrite& w = report.Outs[k];
        if (k > 0) out += ',';
        out += "{\"port\":" + Quoted(HexByte(w.Port)) + ",\"value\":" + Quoted(HexByte(w.Value)) +
               ",\"step\":" + std::to_string(w.Step) + ",\"tstates\":" + std::to_string(w.TStates) +
               "}";
    }
    out += "]";
    if (report.Trace) {
        out += ",\"trace\":[";
        for (std::size_t k = 0; k < report.Trace->size(); ++k) {
            const TTraceEntry& e = (*report.Trace)[k];
            if (k > 0) out += ',';
            // An interrupt taken: no bytes, its name in parentheses as the trace line shows it.
            std::vector<uint8_t> bytes;
            // An interrupt entry gets empty bytes and "(name)" as its mnemonic; other entries are
            // decoded, and Length bytes are copied from the decoded line.
            std::string mnemonic =
                e.Interrupt ? std::string("(") + InterruptName(*e.Interrupt) + ")" : std::string();
            if (!e.Interrupt) {
                const TListingLine line = DecodeTraceEntry(e);
                bytes.assign(line.Bytes, line.Bytes + line.Length);
                mnemonic = line.Mnemonic;
            }
            out += "{\"address\":" + Quoted(HexWord(e.Address)) +
                   ",\"bytes\":" + BytesArray(bytes) + ",\"mnemonic\":" + JsonString(mnemonic) +
                   ",\"registers\":" + RegistersObject(e.After);
            // The same Cycles option also adds each trace entry's own bus cycles.
            if (report.Cycles) out += ",\"cycles\":" + CyclesArray(e.Cycles);
            out += "}";
        }
        out += "]";
    }
    if (report.Console) out += ",\"console\":" + JsonString(*report.Console);
    if (report.Cycles) out += ",\"cycles\":" + CyclesArray(*report.Cycles);
    // Profile and each why are trusted to be valid JSON already, whereas notes are escaped as
    // strings.
    if (report.Profile) out += ",\"profile\":" + *report.Profile;
    if (!report.Whys.empty()) {
        out += ",\"why\":[";
        for (std::size_t k = 0; k < report.Whys.size(); ++k)
            out += (k > 0 ? "," : "") + report.Whys[k];
        out += "]";
    }
    if (!report.Notes.empty()) {
        out += ",\"notes\":[";
        for (std::size_t k = 0; k < report.Notes.size(); ++k)
            out += (k > 0 ? "," : "") + JsonString(report.Notes[k]);
        out += "]";
    }
    // The trailing line feed makes the report exactly one line.
    return out + "}\n";
}

} // namespace vantrix::cli
