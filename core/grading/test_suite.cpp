/*
 * Reads a teacher's TOML test file into a TTestSuite. toml++ parses the text, ReadSuite walks the
 * top-level keys, ReadCase reads each [[case]] table, and ReadExpect reads the case's expect
 * table. String values go through the same parsers as the run options (ParseMemoryPreset and the
 * others) by way of Values, so a file and an option accept the same syntax. Any problem throws a
 * TSuiteError that carries a line number, and ReadTestSuite turns it, or a TOML parse error, into
 * a single complaint.
 */
#include "core/grading/test_suite.h"

#include "core/machine/machine_state.h"

#include <toml++/toml.h>

#include <cctype>
#include <functional>

namespace vantrix {

namespace {

// The names expect.stop accepts, the same list as StopKindText's.
constexpr std::string_view StopKinds[] = {"halt",     "breakpoint", "address-limit",
                                          "pc-limit", "port-error", "outside-program",
                                          "max-steps"};

// A complaint about the file, at a line of it.
struct TSuiteError {
    uint32_t Line = 0;
    std::string Text;
};

uint32_t LineOf(const toml::node& node) {
    return node.source().begin.line;
}

// Throwing lets the nested readers stop at the first problem; ReadTestSuite catches it.
[[noreturn]] void Complain(uint32_t line, std::string text) {
    throw TSuiteError{line, std::move(text)};
}

// The strings of an array (a lone string counts as an array of one).
std::vector<std::pair<std::string, uint32_t>> Strings(const toml::node& node,
                                                      const std::string& key) {
    std::vector<std::pair<std::string, uint32_t>> items;
    // set = "2000=01" reads the same as set = ["2000=01"]; each string keeps its own line so that
    // a complaint points at that item.
    if (const auto* s = node.as_string()) {
        items.emplace_back(s->get(), LineOf(node));
        return items;
    }
    const auto* array = node.as_array();
    // A number, a table, or an array holding a non-string is rejected, at the line of the
    // offending node.
    if (!array) Complain(LineOf(node), key + " expects an array of strings");
    for (const toml::node& item : *array) {
        const auto* s = item.as_string();
        if (!s) Complain(LineOf(item), key + " expects an array of strings");
        items.emplace_back(s->get(), LineOf(item));
    }
    return items;
}

// Every string of the array read by `parse` (which returns the complaint, else nullopt).
template <class T, class Parse>
std::vector<T> Values(const toml::node& node, const std::string& key, Parse parse) {
    std::vector<T> values;
    for (const auto& [text, line] : Strings(node, key)) {
        T value{};
        // The first string that fails stops the read, reported at that string's line.
        if (auto complaint = parse(text, key, value)) Complain(line, *complaint);
        values.push_back(std::move(value));
    }
    return values;
}

uint64_t Count(const toml::node& node, const std::string& key, int64_t least) {
    const auto* number = node.as_integer();
    // least is 1 for max_steps and 0 for max_tstates; a negative or non-integer value is rejected
    // before the cast.
    if (!number || number->get() < least)
        Complain(LineOf(node),
                 key + " expects a whole number of at least " + std::to_string(least));
    return uint64_t(number->get());
}

bool Flag(const toml::node& node, const std::string& key) {
    const auto* flag = node.as_boolean();
    if (!flag) Complain(LineOf(node), key + " expects true or false");
    return flag->get();
}

// Names are compared in upper case, so "cy=1" and "hl=2000" are accepted.
std::string Upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::optional<std::string> ParseRegisterExpectation(const std::string& text, const std::string& key,
                                                    TRegisterExpectation& out) {
    const std::size_t eq = text.find('=');
    // The part before '=' names the register or flag; with no '=' the whole text is the name.
    out.Name = Upper(text.substr(0, eq == std::string::npos ? text.size() : eq));
    static constexpr std::pair<std::string_view, unsigned> Flags[] = {
        {"S", fbS}, {"Z", fbZ}, {"AC", fbAC}, {"P", fbP}, {"CY", fbCY}};
    // Flags are matched first, and only by exact name. "CY=1" sets a flag expectation, while "C=1"
    // falls through to register C.
    for (const auto& [name, bit] : Flags) {
        if (out.Name != name) continue;
        const std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
        // The value must be exactly "0" or "1"; "CY" with no '=' leaves it empty and is rejected.
        if (value != "0" && value != "1")
            return key + " " + out.Name + " expects 0 or 1, e.g. CY=1";
        out.IsFlag = true;
        out.FlagBit = bit;
        out.Value = uint16_t(value == "1");
        return std::nullopt;
    }
    TRegisterPreset preset;
    if (auto complaint = ParseRegisterPreset(text, key, preset)) {
        // The preset parser's unknown-register complaint is recognized by its wording and replaced
        // with one that also lists the flag names.
        if (complaint->find("unknown register") != std::string::npos)
            return key + ": unknown register or flag '" + out.Name +
                   "' (A B C D E H L F SP PC BC DE HL, S Z AC P CY)";
        return complaint;
    }
    out.Register = preset.Name;
    out.Value = preset.Value;
    return std::nullopt;
}

std::optional<std::string> ParsePortWrite(const std::string& text, const std::string& key,
                                          TPortWrite& out) {
    TPortInput write;
    if (auto complaint = ParsePortInput(text, key, write)) return complaint;
    // An expected OUT uses the same PP=HH syntax as an input port.
    out = {write.Port, write.Value};
    return std::nullopt;
}

void ReadExpect(const toml::node& node, TTestCase& test) {
    const auto* table = node.as_table();
    if (!table) Complain(LineOf(node), "expect must be a table (expect.memory = ...)");
    for (const auto& [k, value] : *table) {
        // The key gets the prefix so that complaints name it as written, whether the file used
        // dotted keys or an [expect] table.
        const std::string key = "expect." + std::string(k.str());
        const uint32_t line = k.source().begin.line;
        if (key == "expect.memory") {
            // Expected memory uses the same ADDR=HH[,HH...] syntax as a preset.
            test.Memory = Values<TMemoryPreset>(value, key, ParseMemoryPreset);
        } else if (key == "expect.registers") {
            test.RegisterValues =
                Values<TRegisterExpectation>(value, key, ParseRegisterExpectation);
        } else if (key == "expect.stop") {
            const auto* kind = value.as_string();
            // An unknown stop kind is caught while reading, instead of failing every run later.
            if (!kind || !IsStopKind(kind->get()))
                Complain(LineOf(value), "expect.stop expects one of halt, breakpoint, "
                                        "address-limit, pc-limit, port-error, outside-program, "
                                        "max-steps");
            test.Stop = kind->get();
        } else if (key == "expect.stack_balanced") {
            test.StackBalanced = Flag(value, key);
        } else if (key == "expect.outs") {
            // Outs becomes set even for an empty array, which expects no OUT at all, unlike
            // leaving the key out.
            test.Outs = Values<TPortWrite>(value, key, ParsePortWrite);
        } else if (key == "expect.max_tstates") {
            test.MaxTStates = Count(value, key, 0);
        } else {
            Complain(line, "unknown key '" + key +
                               "' (expect.memory, expect.registers, expect.stop, "
                               "expect.stack_balanced, expect.outs, expect.max_tstates)");
        }
    }
}

TTestCase ReadCase(const toml::table& table, std::size_t number) {
    TTestCase test;
    // Cases without a name are called "case 1", "case 2" and so on, in file order.
    test.Line = LineOf(table);
    test.Name = "case " + std::to_string(number);
    for (const auto& [k, value] : table) {
        const std::string key(k.str());
        const uint32_t line = k.source().begin.line;
        if (key == "name") {
            const auto* name = value.as_string();
            if (!name || name->get().empty())
                Complain(LineOf(value), "name expects a string that is not empty");
            test.Name = name->get();
        } else if (key == "set") {
            test.Sets = Values<TMemoryPreset>(value, key, ParseMemoryPreset);
        } else if (key == "registers") {
            test.Registers = Values<TRegisterPreset>(value, key, ParseRegisterPreset);
        } else if (key == "in") {
            test.Inputs = Values<TPortInput>(value, key, ParsePortInput);
        } else if (key == "interrupts") {
            test.Interrupts = Values<TScheduledInterrupt>(value, key, ParseScheduledInterrupt);
        } else if (key == "expect") {
            ReadExpect(value, test);
        } else {
            Complain(line, "unknown key '" + key +
                               "' in a case (name, set, registers, in, interrupts, expect.*)");
        }
    }
    return test;
}

void ReadSuite(const toml::table& root, TTestSuite& suite) {
    bool haveCases = false;
    for (const auto& [k, value] : root) {
        const std::string key(k.str());
        const uint32_t line = k.source().begin.line;
        if (key == "dialect") {
            const auto* name = value.as_string();
            const auto dialect = name ? DialectFromName(name->get()) : std::nullopt;
            if (!dialect) Complain(LineOf(value), "dialect expects \"default\" or \"intel\"");
            suite.Dialect = *dialect;
            suite.DialectGiven = true;
        } else if (key == "max_steps") {
            suite.MaxSteps = Count(value, key, 1);
        } else if (key == "strict") {
            suite.Strict = Flag(value, key);
        } else if (key == "case") {
            const auto* cases = value.as_array();
            // The is_array_of_tables check is what makes the as_table() dereference below valid;
            // case = [1, 2] is refused here.
            if (!cases || !cases->is_array_of_tables())
                Complain(line, "case must be written as [[case]] tables");
            for (const toml::node& item : *cases)
                suite.Cases.push_back(ReadCase(*item.as_table(), suite.Cases.size() + 1));
            haveCases = true;
        } else {
            Complain(line, "unknown key '" + key + "' (dialect, max_steps, strict, [[case]])");
        }
    }
    if (!haveCases || suite.Cases.empty()) Complain(0, "the test file has no [[case]]");
}

} // namespace

bool IsStopKind(std::string_view kind) {
    for (std::string_view k : StopKinds)
        if (kind == k) return true;
    return false;
}

std::optional<std::string> ReadTestSuite(std::string_view text, TTestSuite& out) {
    TTestSuite suite;
    try {
        const toml::table root = toml::parse(text);
        ReadSuite(root, suite);
    } catch (const toml::parse_error& e) {
        // toml++ reports the line where the syntax error begins.
        return "line " + std::to_string(e.source().begin.line) + ": " +
               std::string(e.description());
    } catch (const TSuiteError& e) {
        return e.Line > 0 ? "line " + std::to_string(e.Line) + ": " + e.Text : e.Text;
    }
    // out is replaced only when the whole file was read; on any complaint it keeps what it held.
    out = std::move(suite);
    return std::nullopt;
}

} // namespace vantrix
