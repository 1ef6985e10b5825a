// Arbitrary and mutated source text must assemble without a crash (run under the sanitizers).
#include "core/assembler/compile.h"
#include "core/assembler/export_files.h"
#include "core/assembler/list_file.h"
#include "core/assembler/tokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

using namespace vantrix;

namespace {

// A line with `edits` random insertions (from `alphabet`), deletions and byte changes.
std::string Mutated(std::string line, int edits, const std::string& alphabet, std::mt19937& rng) {
    // Each edit picks a position from 0 to the current length, so an insertion may append, while
    // an erase or change at the end position does nothing.
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = rng() % (line.size() + 1);
        switch (rng() % 3) {
        case 0: line.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        case 1:
            if (at < line.size()) line.erase(at, 1);
            break;
        default:
            // A changed byte may take any of the 256 values, so lines can hold NUL and malformed
            // UTF-8.
            if (at < line.size()) line[at] = char(rng() % 256);
            break;
        }
    }
    return line;
}

// Three hundred rounds of one to twenty lines; each line is a seed with one to four edits half the
// time, and otherwise up to 39 characters drawn from the alphabet.
TEST(AssemblerFuzz, RandomAndMutatedLines) {
    const std::vector<std::string> seeds = {"LOOP: MVI A,0FFH ; c",
                                            "Db 'It''s', 1, 2, 'x'",
                                            "FillByteStep 4,'A',1,'Up'",
                                            "FillByte 3,'b'",
                                            "Org 0FFFEH",
                                            "JMP LOOP",
                                            "LXI HL,LOOP",
                                            "KickOff 2000H",
                                            "A: B: C: MOV M,M",
                                            "Db '\xC3\xA9\xE2\x82\xAC'",
                                            "RST 7",
                                            "CALL 0FFFFH"};
    // Characters of the dialect's words and numbers, a tab, two- and three-byte UTF-8 sequences,
    // and a lone byte FF that begins no UTF-8 sequence.
    const std::string alphabet =
        " ,;:'0123456789ABHabhLOOPMVIDbOrgFilBytepUDwn\t\xC3\xA9\xE2\x82\xAC\xFF";
    // A fixed seed draws the same lines on every run, so a failure repeats.
    std::mt19937 rng(8085);
    // One state and one machine are reused for every round rather than made anew for each
    // compilation.
    TAssemblerState state;
    TMachineState machine;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines;
        const int count = 1 + int(rng() % 20);
        for (int i = 0; i < count; ++i) {
            std::string line;
            if (rng() % 2) {
                const std::string& seed = seeds[rng() % seeds.size()];
                line = Mutated(seed, 1 + int(rng() % 4), alphabet, rng);
            } else {
                const int len = int(rng() % 40);
                for (int k = 0; k < len; ++k)
                    line += alphabet[rng() % alphabet.size()];
            }
            lines.push_back(line);
            (void)Tokenize(line);
        }
        // Varies the machine's code entry point over the whole 16-bit range from round to round.
        machine.EntryPoints.CodeEntry = uint16_t(rng());
        TCompileResult r = Compile(state, machine, lines, "fuzz.asm", true, false, {});
        // The flag returned and the flag left in the state must agree, whether or not the lines
        // assembled.
        EXPECT_EQ(r.CompileOK, state.CompileOK);
        if (r.CompileOK) {
            (void)BuildListFileText(state, machine);
            (void)BuildObjectFileText(state, machine);
        }
        // Every line is then assembled alone against the state the compilation left.
        for (const std::string& line : lines)
            (void)AssembleSingleInstruction(state, machine, line);
    }
}

// The textbook dialect with its expressions, constants and fix-ups, and the files beside the
// list file.
TEST(AssemblerFuzz, TextbookDialectLines) {
    // N and M are defined through each other, and SIZE depends on labels that come after it.
    const std::vector<std::string> seeds = {"LOOP:\tMVI A,LOW(TABLE+1) ; c",
                                            "\tDB 'It''s', 1, HIGH($), 'x'-1",
                                            "\tDW LOOP, TABLE, $+2",
                                            "N EQU M*2",
                                            "M EQU N+1",
                                            "SIZE: EQU TEND-TABLE",
                                            "\tORG 0FFFEH",
                                            "\tDS SIZE",
                                            "\tJMP (LOOP+3) MOD 7",
                                            "\tLXI H,TABLE",
                                            "TABLE:\tDB 0x1F, 17Q, 101B, 9D",
                                            "TEND:\tEND LOOP",
                                            "\tFillByteStep 4,'A',1,Up",
                                            "\tRST 7",
                                            "\tMVI B,'\xC3\xA9'"};
    const std::string alphabet = " ,;:'()+-*/$0123456789ABHDQOXhx\tLOOPTABLEMODHIGHLOWEQU\xC3\xA9";
    std::mt19937 rng(8080);
    TAssemblerState state;
    state.Dialect = TDialect::dlIntel;
    TMachineState machine;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines;
        const int count = 1 + int(rng() % 20);
        for (int i = 0; i < count; ++i) {
            const std::string& seed = seeds[rng() % seeds.size()];
            // Zero to three edits, so some seeds stay intact.
            lines.push_back(Mutated(seed, int(rng() % 4), alphabet, rng));
        }
        machine.EntryPoints.CodeEntry = uint16_t(rng());
        TCompileResult r = Compile(state, machine, lines, "fuzz.asm", true, false, {});
        EXPECT_EQ(r.CompileOK, state.CompileOK);
        if (r.CompileOK) {
            (void)BuildIntelHexText(state, machine);
            (void)BuildSymbolText(state);
            (void)BuildSourceListingText(state, machine);
        }
        for (const std::string& line : lines)
            (void)AssembleSingleInstruction(state, machine, line);
    }
}

// Nesting around the limit and chains of constants in random order, closed or not by a
// circle, with errors and labels among them.
TEST(AssemblerFuzz, TextbookNestingAndChainsOfConstants) {
    std::mt19937 rng(2024);
    TAssemblerState state;
    state.Dialect = TDialect::dlIntel;
    TMachineState machine;
    const char* const joins[] = {"+", "-", "*", "/", " MOD ", "+HIGH ", "-LOW "};
    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> lines;
        const int depth = 240 + int(rng() % 40);
        std::string nested;
        for (int i = 0; i < depth; ++i)
            nested += "(-+"[rng() % 3];
        lines.push_back("\tMVI A," + nested + "1" + std::string(std::size_t(depth), ')'));
        const int length = 1 + int(rng() % 400);
        std::vector<std::string> chain;
        for (int i = 0; i < length; ++i) {
            // Ci is defined from C(i+1), so C0 leads along the chain to C<length>.
            std::string value = "C" + std::to_string(i + 1);
            // Zero to two more terms, each naming a random constant from C0 to C<length>, which
            // can close circles inside the chain.
            for (int k = int(rng() % 3); k > 0; --k)
                value += joins[rng() % std::size(joins)] + std::string("C") +
                         std::to_string(rng() % unsigned(length + 1));
            // FFH has no leading digit, and the single-line cases refuse it as a number.
            if (rng() % 50 == 0) value = "FFH"; // an error of its own
            chain.push_back("C" + std::to_string(i) + " EQU " + value);
        }
        // The end of the chain is either defined as C0, closing one circle through the whole
        // chain, or a label whose address ends it.
        chain.push_back("C" + std::to_string(length) + (rng() % 2 ? " EQU C0" : ": NOP"));
        // The definitions come in random order, so many uses name constants defined further down.
        std::shuffle(chain.begin(), chain.end(), rng);
        lines.insert(lines.end(), chain.begin(), chain.end());
        lines.push_back("\tDW C0,C1");
        lines.push_back("\tDS C0 MOD 16");
        TCompileResult r = Compile(state, machine, lines, "fuzz.asm", true, false, {});
        EXPECT_EQ(r.CompileOK, state.CompileOK);
    }
}

} // namespace
