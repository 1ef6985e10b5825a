// Arbitrary and mutated source text must assemble without a crash (run under the sanitizers).
#include "core/assembler/compile.h"
#include "core/assembler/export_files.h"
#include "core/assembler/list_file.h"
#include "core/assembler/tokenizer.h"

#include <gtest/gtest.h>

#include <random>

using namespace vantrix;

namespace {

// A line with `edits` random insertions (from `alphabet`), deletions and byte changes.
std::string Mutated(std::string line, int edits, const std::string& alphabet, std::mt19937& rng) {
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = rng() % (line.size() + 1);
        switch (rng() % 3) {
        case 0: line.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        case 1:
            if (at < line.size()) line.erase(at, 1);
            break;
        default:
            if (at < line.size()) line[at] = char(rng() % 256);
            break;
        }
    }
    return line;
}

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
    const std::string alphabet =
        " ,;:'0123456789ABHabhLOOPMVIDbOrgFilBytepUDwn\t\xC3\xA9\xE2\x82\xAC\xFF";
    std::mt19937 rng(8085);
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
        machine.EntryPoints.CodeEntry = uint16_t(rng());
        TCompileResult r = Compile(state, machine, lines, "fuzz.asm", true, false, {});
        EXPECT_EQ(r.CompileOK, state.CompileOK);
        if (r.CompileOK) {
            (void)BuildListFileText(state, machine);
            (void)BuildObjectFileText(state, machine);
        }
        for (const std::string& line : lines)
            (void)AssembleSingleInstruction(state, machine, line);
    }
}

// The textbook dialect with its expressions, constants and fix-ups, and the files beside the
// list file.
TEST(AssemblerFuzz, TextbookDialectLines) {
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

} // namespace
