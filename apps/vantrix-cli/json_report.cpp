#include "json_report.h"

#include "core/assembler/numbers.h"

namespace vantrix::cli {

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
    const auto b = uint8_t(text[i]);
    const std::size_t len = b < 0x80                 ? 1
                            : b >= 0xC2 && b <= 0xDF ? 2
                            : b >= 0xE0 && b <= 0xEF ? 3
                            : b >= 0xF0 && b <= 0xF4 ? 4
                                                     : 0;
    if (len == 0 || i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((uint8_t(text[i + k]) & 0xC0) != 0x80) return 0;
    return len;
}

std::string Quoted(const std::string& hex) {
    return "\"" + hex + "\"";
}

std::string RegistersObject(const TRegisterSet& r) {
    return "{\"A\":" + Quoted(HexByte(r.A)) + ",\"B\":" + Quoted(HexByte(r.B)) +
           ",\"C\":" + Quoted(HexByte(r.C)) + ",\"D\":" + Quoted(HexByte(r.D)) +
           ",\"E\":" + Quoted(HexByte(r.E)) + ",\"H\":" + Quoted(HexByte(r.H)) +
           ",\"L\":" + Quoted(HexByte(r.L)) + ",\"SP\":" + Quoted(HexWord(r.SP)) +
           ",\"PC\":" + Quoted(HexWord(r.PC)) + ",\"F\":" + Quoted(HexByte(r.F)) + "}";
}

std::string FlagsObject(uint8_t f) {
    const auto bit = [f](TFlagBit b) { return TestFlag(f, b) ? "1" : "0"; };
    return std::string("{\"S\":") + bit(fbS) + ",\"Z\":" + bit(fbZ) + ",\"AC\":" + bit(fbAC) +
           ",\"P\":" + bit(fbP) + ",\"CY\":" + bit(fbCY) + "}";
}

std::string BytesArray(const std::vector<uint8_t>& bytes) {
    std::string out = "[";
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (k > 0) out += ',';
        out += Quoted(HexByte(bytes[k]));
    }
    return out + "]";
}

} // namespace

std::string JsonString(const std::string& text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = uint8_t(text[i]);
        if (c >= 0x80) {
            if (const std::size_t len = Utf8Length(text, i)) {
                out.append(text, i, len);
                i += len;
            } else { // a Latin-1 byte
                out += char(0xC0 | (c >> 6));
                out += char(0x80 | (c & 0x3F));
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 15];
            } else {
                out += char(c);
            }
        }
        ++i;
    }
    return out + "\"";
}

std::string FormatJsonReport(const TJsonReport& report) {
    std::string out = "{\"stop\":" + JsonString(report.Stop);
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
               ",\"step\":" + std::to_string(w.Step) + "}";
    }
    out += "]";
    if (report.Trace) {
        out += ",\"trace\":[";
        for (std::size_t k = 0; k < report.Trace->size(); ++k) {
            const TTraceEntry& e = (*report.Trace)[k];
            if (k > 0) out += ',';
            const TListingLine line = DecodeTraceEntry(e);
            out += "{\"address\":" + Quoted(HexWord(e.Address)) + ",\"bytes\":" +
                   BytesArray(std::vector<uint8_t>(line.Bytes, line.Bytes + line.Length)) +
                   ",\"mnemonic\":" + JsonString(line.Mnemonic) +
                   ",\"registers\":" + RegistersObject(e.After) + "}";
        }
        out += "]";
    }
    if (report.Console) out += ",\"console\":" + JsonString(*report.Console);
    return out + "}\n";
}

} // namespace vantrix::cli
