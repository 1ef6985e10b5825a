/*
 * Answers --why. ParseWhyQuery turns text into a register, flag or byte target. AnswerWhy reads
 * the target's value now, then asks FindValueWrite for up to three writes from the undo journal,
 * each search bounded by the record of the previous hit. WhyText and WhyJson render the answer.
 * Spelled keeps values in the same form throughout: a flag as 0 or 1, SP and words as four hex
 * digits, and bytes as two.
 */
#include "why.h"

#include "cli_common.h"

#include "core/assembler/numbers.h"
#include "core/grading/report_text.h"
#include "core/isa/disassembler.h"

#include <algorithm>
#include <cctype>

namespace vantrix::cli {

namespace {

constexpr const char* RegisterNames[] = {"A", "B", "C", "D", "E", "H", "L", "SP"};
constexpr struct {
    const char* Name;
    TFlagBit Bit;
} FlagNames[] = {{"S", fbS}, {"Z", fbZ}, {"AC", fbAC}, {"P", fbP}, {"CY", fbCY}};

std::string Spelled(const TValueTarget& t, uint16_t value) {
    switch (t.Kind) {
    case TValueTarget::Flag: return value ? "1" : "0";
    // Register index 7 is SP, the only 16-bit register, so it alone is spelled as a word.
    case TValueTarget::Register: return t.Index == 7 ? HexWord(value) : HexByte(uint8_t(value));
    case TValueTarget::Word: return HexWord(value);
    case TValueTarget::Byte: break;
    }
    return HexByte(uint8_t(value));
}

uint16_t ValueNow(const TValueTarget& t, const TMachineState& m) {
    const TRegisterSet& r = m.Registers;
    switch (t.Kind) {
    case TValueTarget::Register: {
        const uint8_t bytes[] = {r.A, r.B, r.C, r.D, r.E, r.H, r.L};
        // Indexes 0 to 6 follow RegisterNames; 7 reads SP.
        return t.Index < 7 ? bytes[t.Index] : r.SP;
    }
    case TValueTarget::Flag: return TestFlag(r.F, t.Index);
    case TValueTarget::Byte: return m.ReadByte(t.Address);
    case TValueTarget::Word:
        // Low byte first: 34 at 2050 and 12 at 2051 give 1234, and the high byte's address wraps
        // past FFFF.
        return uint16_t(m.ReadByte(uint16_t(t.Address + 1)) << 8 | m.ReadByte(t.Address));
    }
    return 0;
}

} // namespace

std::optional<TWhyQuery> ParseWhyQuery(const std::string& text) {
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    for (uint8_t k = 0; k < 8; ++k)
        if (upper == RegisterNames[k]) return TWhyQuery{upper, TValueTarget::OfRegister(k)};
    for (const auto& f : FlagNames)
        if (upper == f.Name) return TWhyQuery{upper, TValueTarget::OfFlag(f.Bit)};
    const auto address = ParseHexOption(text);
    if (!address) return std::nullopt;
    // The name is normalized to four hex digits, so "50" is reported as "0050".
    return TWhyQuery{HexWord(*address), TValueTarget::OfByte(*address)};
}

TWhyAnswer AnswerWhy(const TWhyQuery& query, const TUndoJournal& journal, const TMachineState& m,
                     const TSourceMap& map) {
    TWhyAnswer answer;
    answer.Name = query.Name;
    answer.Value = Spelled(query.Target, ValueNow(query.Target, m));
    answer.Depth = journal.Count();
    // The first search starts at the journal's count. Each hit's record then becomes the bound, so
    // successive searches reach older writes, stopping after three or when none is found.
    int below = journal.Count();
    while (answer.Writes.size() < 3) {
        const auto w = FindValueWrite(journal, m, query.Target, below);
        if (!w) break;
        TWhyWrite out;
        out.Address = w->Address;
        // A taken interrupt is journalled as the restart it makes, with no such byte there.
        out.Mnemonic = w->Opcode == 0xFF && m.ReadByte(w->Address) != 0xFF
                           ? "(interrupt)"
                           : DisassembleAt(m.Image(), w->Address).Mnemonic;
        out.Line = map.LineAt(w->Address);
        out.StepsAgo = w->StepsAgo;
        out.Before = Spelled(query.Target, w->Before);
        out.After = Spelled(query.Target, w->After);
        answer.Writes.push_back(std::move(out));
        below = w->Record;
    }
    return answer;
}

std::string WhyText(const TWhyAnswer& a) {
    const std::string head = "why " + a.Name + "=" + a.Value + ": ";
    if (a.Writes.empty())
        return head + "not written in the last " + std::to_string(a.Depth) + " steps\n";
    std::string out;
    for (const TWhyWrite& w : a.Writes) {
        // Later writes are indented by the width of the head, so their addresses line up under the
        // first.
        out += (out.empty() ? head : std::string(head.size(), ' ')) + HexWord(w.Address) + " " +
               w.Mnemonic + " (";
        if (w.Line) out += "line " + std::to_string(w.Line) + ", ";
        out += std::to_string(w.StepsAgo) + (w.StepsAgo == 1 ? " step ago" : " steps ago") +
               "): " + w.Before + " -> " + w.After + "\n";
    }
    return out;
}

std::string WhyJson(const TWhyAnswer& a) {
    std::string out =
        "{\"target\":" + JsonString(a.Name) + ",\"value\":" + JsonString(a.Value) + ",\"writes\":[";
    for (std::size_t k = 0; k < a.Writes.size(); ++k) {
        const TWhyWrite& w = a.Writes[k];
        if (k > 0) out += ',';
        out += "{\"address\":" + JsonString(HexWord(w.Address)) +
               ",\"mnemonic\":" + JsonString(w.Mnemonic) +
               ",\"line\":" + (w.Line ? std::to_string(w.Line) : std::string("null")) +
               ",\"steps_ago\":" + std::to_string(w.StepsAgo) +
               ",\"before\":" + JsonString(w.Before) + ",\"after\":" + JsonString(w.After) + "}";
    }
    return out + "]}";
}

} // namespace vantrix::cli
