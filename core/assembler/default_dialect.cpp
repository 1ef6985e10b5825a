/*
 * Reads and assembles lines in the default dialect. In pass 1, CollectDefaultNames appends to the
 * label table the label that ends a line's first word. In pass 2, AssembleDefaultLine gives each
 * label on the line the current location counter, splits the line into mnemonic, first operand and
 * the position of the rest, and hands these parts to a directive handler or to
 * AssembleInstruction. The directive handlers write bytes into machine memory at the shared
 * location counter once StartFill or PlaceData lets them. FinishDefaultProgram then writes the
 * fix-ups, and line number 0 refuses directives.
 */
#include "core/assembler/default_dialect.h"

#include "core/assembler/numbers.h"
#include "core/assembler/pass_support.h"
#include "core/assembler/statement_table.h"
#include "core/text/ascii.h"
#include "core/text/source_codec.h"

namespace vantrix::asmline {

using ascii::SameText;

// Reads one operand into item.Text, keeping its apostrophes, up to a comma, semicolon or blank
// outside quotes. Example: with "'a''b' ,5" the doubled apostrophe is merged, Text becomes
// "'a'b'", FirstClose is 4, the blank after the closing apostrophe is skipped, and pos is returned
// at the comma.
std::size_t ReadItem(std::string_view line, std::size_t pos, TItem& item) {
    bool quoted = false;
    const std::size_t n = line.size();
    while (pos < n) {
        const char c = line[pos];
        if (quoted) {
            if (c == '\'') {
                if (pos + 1 < n && line[pos + 1] == '\'') {
                    item.Text += '\'';
                    pos += 2;
                    continue;
                }
                item.Text += '\'';
                // Only the first closing apostrophe is recorded; later strings in the same item
                // leave it unchanged.
                if (item.FirstClose < 0) item.FirstClose = std::ptrdiff_t(item.Text.size()) - 1;
                quoted = false;
                pos = SkipBlanks(line, pos + 1);
                continue;
            }
            item.Text += c;
            ++pos;
            continue;
        }
        if (c == ',' || c == ';' || c == ' ') break;
        if (c == '\'') quoted = true;
        item.Text += c;
        ++pos;
    }
    return pos;
}

// Unlike ReadItem, this has no quote handling: it only skips to the next blank, comma or
// semicolon.
std::size_t ReadPlain(std::string_view line, std::size_t pos) {
    while (pos < line.size() && line[pos] != ' ' && line[pos] != ',' && line[pos] != ';')
        ++pos;
    return pos;
}

namespace {

bool IsLabelTerminator(char c) {
    return c == ' ' || c == ';' || c == ':';
}

// Org and KickOff share their form and their number messages.
bool ReadOffset(TAssemblerState& state, const TLineParts& parts, uint32_t n, uint16_t& value) {
    // Org and KickOff take a single operand, so a comma means the line is wrong.
    if (parts.HasComma) {
        WriteError(state, n, "Syntax error in line");
        return false;
    }
    const int32_t v = ParseNumber(parts.First.Text);
    if (v == nrTooBig) {
        WriteError(state, n, "Offset is greater than a word");
        return false;
    }
    if (v < 0) {
        WriteError(state, n, "Syntax error in offset value");
        return false;
    }
    value = uint16_t(v);
    return true;
}

void OrgDirective(TAssemblerState& state, const TLineParts& parts, uint32_t n) {
    uint16_t offset = 0;
    if (!ReadOffset(state, parts, n, offset)) return;
    SetOrigin(state, offset);
    // Only a directive that succeeded counts as a compiled line.
    ++state.LinesCompiled;
}

void KickOffDirective(TAssemblerState& state, TMachineState& machine, const TLineParts& parts,
                      uint32_t n) {
    uint16_t offset = 0;
    if (!ReadOffset(state, parts, n, offset)) return;
    // When SetKickOff refuses the address, the line is not counted.
    if (!SetKickOff(state, machine, n, offset)) return;
    ++state.LinesCompiled;
}

constexpr const char* DbSyntaxError = "Syntax error in \"DB\" line";
constexpr const char* NotClosedError = "Syntax error in string, apostrophe not closed";

enum class TItemResult { irOk, irBad, irDropRest };

// One Db item: a string's codes or a number's byte appended to bytes.
TItemResult DbItem(TAssemblerState& state, uint32_t n, const TItem& item, std::string& bytes) {
    // An item that starts with an apostrophe is a string; any other item is read as a number.
    if (!item.Text.empty() && item.Text[0] == '\'') {
        // irDropRest makes the caller stop reading the line at once, so an unclosed string gives
        // this one message and places no bytes.
        if (!item.IsClosedString()) {
            WriteError(state, n, NotClosedError);
            return TItemResult::irDropRest;
        }
        std::string_view inner(item.Text);
        // The outer apostrophes are cut off here; doubled ones were already merged by ReadItem.
        inner = inner.substr(1, inner.size() - 2);
        if (!text::Utf8ToLatin1Codes(inner, bytes)) {
            WriteError(state, n, NotLatin1Message);
            return TItemResult::irBad;
        }
        return TItemResult::irOk;
    }
    const int32_t v = ParseNumber(item.Text);
    // Example: 255 appends byte FFh, while 256 or a value above a word gives this message.
    if (v > 0xFF || v == nrTooBig) {
        WriteError(state, n, "There is a number that greater than a byte");
        return TItemResult::irBad;
    }
    if (v < 0) {
        WriteError(state, n, "Syntax error in bytes");
        return TItemResult::irBad;
    }
    bytes += char(uint8_t(v));
    return TItemResult::irOk;
}

void DbDirective(TAssemblerState& state, TMachineState& machine, const TLineParts& parts,
                 uint32_t n) {
    const std::string_view line = parts.Line;
    if (parts.First.Text.empty()) {
        WriteError(state, n, DbSyntaxError);
        return;
    }
    std::string bytes;
    bool ok = true;
    const TItemResult first = DbItem(state, n, parts.First, bytes);
    // An unclosed string stops the line with no further message and no bytes placed.
    if (first == TItemResult::irDropRest) return;
    if (first == TItemResult::irBad || !parts.HasComma) {
        if (first == TItemResult::irBad) ok = false;
        // Only blanks and a comment may follow; without a "," AssembleLine has checked that
        // already (LineOK).
        if (parts.HasComma) {
            // A bad first item followed by a comma adds a Db syntax error, and the later items are
            // not read.
            WriteError(state, n, DbSyntaxError);
            return;
        }
    } else {
        // RestPos points just past the comma that followed the first item.
        std::size_t pos = parts.RestPos;
        for (;;) {
            pos = SkipBlanks(line, pos);
            TItem item;
            pos = ReadItem(line, pos, item);
            // An empty item, as in "Db 1,,2" or a trailing "Db 1,", fails the whole line.
            if (item.Text.empty()) {
                WriteError(state, n, DbSyntaxError);
                return;
            }
            const TItemResult r = DbItem(state, n, item, bytes);
            if (r == TItemResult::irDropRest) return;
            // A bad item is remembered but reading goes on, so every bad item on the line gets its
            // own message.
            if (r == TItemResult::irBad) ok = false;
            pos = SkipBlanks(line, pos);
            if (pos >= line.size() || line[pos] == ';') break;
            // Anything other than a comma after an item, as in "Db 1 2", is a syntax error.
            if (line[pos] != ',') {
                WriteError(state, n, DbSyntaxError);
                return;
            }
            ++pos;
        }
    }
    if (!ok) return;
    // The bytes are collected first and reach PlaceData together, and only when every item was
    // good.
    PlaceData(state, machine, n, bytes);
}

// The count of FillByte and FillByteStep; the message is kept when the count is bad.
int32_t FillCount(const TLineParts& parts, std::string& message) {
    // The parsed value is returned even when it is bad, because StartFill receives both the
    // message and the count.
    const int32_t count = ParseNumber(parts.First.Text);
    if (count == nrTooBig)
        message = "First parameter (as a number) is greater than a word";
    else if (count == nrEmpty)
        message = "First parameter expected";
    else if (count < 0)
        message = "First parameter expected as a number";
    return count;
}

// A byte-sized number parameter read from pos; the messages are those of its position.
std::size_t FillNumber(std::string_view line, std::size_t pos, std::string& message, uint8_t& value,
                       const char* notNumber, const char* tooBig, const char* missing) {
    const std::size_t end = ReadPlain(line, pos);
    int32_t v = ParseNumber(line.substr(pos, end - pos));
    // Values above FFh are folded into nrTooBig, so 300 gets the same tooBig message as a number
    // above a word.
    if (v > 0xFF) v = nrTooBig;
    if (v == nrTooBig)
        message = tooBig;
    else if (v == nrEmpty)
        message = missing;
    else if (v < 0)
        message = notNumber;
    else
        value = uint8_t(v);
    // The token's end is returned whatever happened, so the caller can check what follows it.
    return end;
}

// The one character between two apostrophes as its 8-bit code.
void FillCharacter(std::string_view inner, std::string& message, uint8_t& value) {
    std::string codes;
    // Characters are counted, not bytes, so a two-byte UTF-8 character such as é passes this test
    // and then needs a Latin-1 code.
    if (text::CountCharacters(inner) != 1)
        message = "Second parameter has to be one character";
    else if (!text::Utf8ToLatin1Codes(inner, codes))
        message = NotLatin1Message;
    else
        value = uint8_t(codes[0]);
}

bool OnlyCommentFrom(std::string_view line, std::size_t pos) {
    pos = SkipBlanks(line, pos);
    return pos >= line.size() || line[pos] == ';';
}

void FillByteDirective(TAssemblerState& state, TMachineState& machine, const TLineParts& parts,
                       uint32_t n) {
    const std::string_view line = parts.Line;
    std::string message;
    // Each later check overwrites message, so StartFill sees only the last problem found. Example:
    // a bad count and a missing second parameter give "Second parameter expected".
    const int32_t count = FillCount(parts, message);
    uint8_t value = 0;
    if (!parts.HasComma) {
        message = "Second parameter expected";
    } else {
        const std::size_t pos = SkipBlanks(line, parts.RestPos);
        if (pos < line.size() && line[pos] == '\'') {
            // There is no apostrophe doubling here as there is in Db: '' gives an empty inner text
            // and the one-character message.
            const std::size_t close = line.find('\'', pos + 1);
            if (close == std::string_view::npos) {
                message = NotClosedError;
            } else {
                if (!OnlyCommentFrom(line, close + 1))
                    message = "Syntax error in \"FillByte\" line";
                // FillCharacter runs after the check of the trailing text and may replace its
                // message; a good character leaves the syntax message in place.
                FillCharacter(line.substr(pos + 1, close - pos - 1), message, value);
            }
        } else {
            const std::size_t end = FillNumber(
                line, pos, message, value, "Second parameter expected as a number or character",
                "Second parameter (as a number) is greater than a byte",
                "Second parameter expected");
            if (!OnlyCommentFrom(line, end)) message = "Syntax error in \"FillByte\" line";
        }
    }
    // Example: "FillByte 3, 'A'" at 100h writes 41h to 100h..102h and leaves the location counter
    // at 103h.
    if (!StartFill(state, n, message, count)) return;
    for (int32_t i = 0; i < count; ++i)
        machine.Memory[state.LocationCounter++] = value;
}

void FillByteStepDirective(TAssemblerState& state, TMachineState& machine, const TLineParts& parts,
                           uint32_t n) {
    const std::string_view line = parts.Line;
    const std::size_t len = line.size();
    std::string message;
    const int32_t count = FillCount(parts, message);
    uint8_t start = 0, step = 0;
    bool up = true;
    // Every path ends in finish, so StartFill always receives the count and the last message, and
    // it decides whether anything is filled.
    auto finish = [&] {
        if (StartFill(state, n, message, count))
            FillStepped(state, machine, count, start, step, up);
    };

    // Start value.
    std::size_t pos = parts.HasComma ? SkipBlanks(line, parts.RestPos) : len;
    if (pos < len && line[pos] == '\'') {
        std::size_t close = pos + 1;
        // The scan also stops at a comma, so an unclosed character such as "'A,1" is caught before
        // the step is read.
        while (close < len && line[close] != '\'' && line[close] != ',')
            ++close;
        if (close >= len || line[close] == ',') {
            message = "Syntax error in string, apostrophe of second parameter not closed";
            // pos is left on the comma, so reading goes on to the step.
            pos = close;
        } else {
            FillCharacter(line.substr(pos + 1, close - pos - 1), message, start);
            pos = close + 1;
        }
    } else {
        pos = FillNumber(
            line, pos, message, start, "Second parameter expected as a number or character",
            "Second parameter (as a number) is greater than a byte", "Second parameter expected");
    }
    // When the line ends after the start value, pos equals len, and the step is then read as
    // empty, giving "Third parameter expected".
    if (pos < len) {
        pos = SkipBlanks(line, pos);
        if (pos >= len || line[pos] != ',') {
            message = "Third and Fourth parameters expected";
            return finish();
        }
        ++pos;
    }
    // Step.
    pos = FillNumber(
        line, SkipBlanks(line, pos), message, step, "Third parameter expected as a number",
        "Third parameter (as a number) is greater than a byte", "Third parameter expected");
    // In the same way, a line that ends after the step falls through to the direction check, which
    // reports DirectionExpected.
    if (pos < len) {
        pos = SkipBlanks(line, pos);
        if (pos >= len || line[pos] != ',') {
            message = "Fourth parameter expected";
            return finish();
        }
        ++pos;
    }
    // Direction.
    constexpr const char* DirectionExpected =
        "Fourth parameter expected (as string) \"Up\" or \"Down\"";
    pos = SkipBlanks(line, pos);
    if (pos >= len || line[pos] != '\'') {
        message = DirectionExpected;
        return finish();
    }
    const std::size_t close = line.find('\'', pos + 1);
    if (close == std::string_view::npos) {
        message = "Syntax error in string, apostrophe of fourth parameter not closed";
        return finish();
    }
    // As in FillByte, a good direction word leaves this syntax message in place; only a wrong word
    // replaces it.
    if (!OnlyCommentFrom(line, close + 1)) message = "Syntax error in \"FillByteStep\" line";
    const std::string_view direction = line.substr(pos + 1, close - pos - 1);
    // Any word other than Up or Down keeps up true but sets the message, so StartFill can refuse
    // the fill.
    if (SameText(direction, "Up"))
        up = true;
    else if (SameText(direction, "Down"))
        up = false;
    else
        message = DirectionExpected;
    finish();
}

} // namespace

bool CollectDefaultNames(TAssemblerState& state, std::string_view line, uint32_t n) {
    // Only the first word is read: it is a label when a ':' ends it before any blank or ';'. A
    // line without one adds nothing.
    std::size_t pos = SkipBlanks(line, 0);
    if (pos >= line.size() || line[pos] == ';') return true;
    const std::size_t start = pos;
    while (pos < line.size() && !IsLabelTerminator(line[pos]))
        ++pos;
    if (pos >= line.size() || line[pos] != ':') return true;
    const std::string_view name = line.substr(start, pos - start);
    // An empty name, as in a lone ":", or a name of more than MaxLabelLength characters is
    // reported and not appended.
    if (name.empty() || text::CountCharacters(name) > MaxLabelLength) {
        WriteError(state, n, "Label length can not exceed 13 characters");
        return true;
    }
    // A duplicate is reported and still appended, so the table then holds both rows.
    if (state.LabelTable.FindLabel(name)) WriteError(state, n, "Duplicate label name");
    state.LabelTable.Append(name);
    return true;
}

void AssembleDefaultLine(TAssemblerState& state, TMachineState& machine, std::string_view line,
                         uint32_t n) {
    const std::size_t len = line.size();
    std::size_t pos = SkipBlanks(line, 0);
    if (pos >= len || line[pos] == ';') return;

    // Label field and mnemonic word: every ":" in the word ends a label name.
    std::size_t wordStart = pos;
    // Each ':' before the first blank or ';' closes a label name. The blanks after it are skipped,
    // so "a: mov" goes on to read "mov" as the mnemonic.
    while (pos < len && line[pos] != ' ' && line[pos] != ';') {
        if (line[pos] == ':') {
            const auto row = state.LabelTable.FindLabel(line.substr(wordStart, pos - wordStart));
            // Address is a word, so a label met with the location counter at 10000h or beyond is
            // left unchanged.
            if (row && state.LocationCounter < 0x10000)
                state.LabelTable[*row].Address = uint16_t(state.LocationCounter);
            pos = SkipBlanks(line, pos + 1);
            wordStart = pos;
            continue;
        }
        ++pos;
    }
    TLineParts parts;
    parts.Line = line;
    parts.Mnemonic = line.substr(wordStart, pos - wordStart);
    if (parts.Mnemonic.empty()) return; // only labels, perhaps a comment

    // First operand.
    pos = ReadItem(line, SkipBlanks(line, pos), parts.First);
    // After the first operand, only blanks followed by a comma, a comment or the line's end may
    // come. "mvi a 5" clears LineOK.
    if (pos < len && line[pos] == ' ') {
        pos = SkipBlanks(line, pos);
        if (pos < len && line[pos] != ',' && line[pos] != ';') parts.LineOK = false;
    }
    // HasComma is set only on a well-formed line; otherwise RestPos stays where reading stopped.
    if (parts.LineOK && pos < len && line[pos] == ',') {
        parts.HasComma = true;
        parts.RestPos = pos + 1;
    } else {
        parts.RestPos = pos;
    }

    if (parts.LineOK) {
        if (const TDirectiveSpec* directive = FindDirective(parts.Mnemonic, TDialect::dlDefault)) {
            if (n == 0) {
                state.Messages.push_back(std::string("You can NOT use \"") +
                                         std::string(directive->Name) +
                                         "\" here , that is NOT an instruction");
                return;
            }
            switch (directive->Id) {
            case TDirectiveId::diFillByte: FillByteDirective(state, machine, parts, n); break;
            case TDirectiveId::diFillByteStep:
                FillByteStepDirective(state, machine, parts, n);
                break;
            case TDirectiveId::diKickOff: KickOffDirective(state, machine, parts, n); break;
            case TDirectiveId::diOrg: OrgDirective(state, parts, n); break;
            case TDirectiveId::diDb: DbDirective(state, machine, parts, n); break;
            default: break; // the textbook dialect's own
            }
            return;
        }
    }
    // A line whose LineOK is false reaches this point even when its mnemonic names a directive,
    // and AssembleInstruction then receives the flag.
    AssembleInstruction(state, machine, parts, n);
}

void FinishDefaultProgram(TAssemblerState& state, TMachineState& machine) {
    // Runs after pass 2, when every label has its address; each fix-up operand is written with the
    // value that LabelFixupValue gives.
    ApplyFixups(state, machine, LabelFixupValue);
}

} // namespace vantrix::asmline
