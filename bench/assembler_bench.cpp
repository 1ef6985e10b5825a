// Assembling a generated 20,000-line program with 2,000 labels and forward references, in
// the default dialect and the same program in the textbook dialect.
#include "core/assembler/compile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The textbook spelling writes pairs as H and D and indents with a tab.
std::vector<std::string> GeneratedProgram(bool textbook = false) {
    // The textbook dialect writes register pairs as H and D and indents with a tab, so one
    // generator can feed both dialects the same program.
    const std::string indent = textbook ? "\t" : "        ";
    std::vector<std::string> lines;
    lines.reserve(20000);
    lines.push_back(indent + "Org 0100H");
    int label = 0;
    while (lines.size() < 20000) {
        const int i = int(lines.size());
        if (i % 10 == 1 && label < 2000) {
            lines.push_back("L" + std::to_string(label) + ":   MVI A,0" + std::to_string(i % 10) +
                            "H ; label line");
            ++label;
            continue;
        }
        switch (i % 10) {
        // Targets are computed from the next label still to be defined, so most are forward
        // references. At i=2 label is 1, so JNZ goes to L6, i=3 loads L18 and i=8 calls L901; near
        // the end the modulo wraps them back to low labels.
        case 2: lines.push_back(indent + "JNZ L" + std::to_string((label + 5) % 2000)); break;
        case 3:
            lines.push_back(indent + (textbook ? "LXI H,L" : "LXI HL,L") +
                            std::to_string((label + 17) % 2000));
            break;
        case 4: lines.push_back(indent + "MOV B,A"); break;
        case 5: lines.push_back(indent + "Db 1,2,'ab'"); break;
        case 6: lines.push_back(indent + "ADI 12H"); break;
        case 7: lines.push_back(indent + "; a comment line"); break;
        case 8: lines.push_back(indent + "CALL L" + std::to_string((label + 900) % 2000)); break;
        // Indices ending in 0 and 9 take this branch.
        default: lines.push_back(indent + (textbook ? "INX D" : "INX DE")); break;
        }
    }
    return lines;
}

void AssembleProgram(benchmark::State& st, vantrix::TDialect dialect) {
    const std::vector<std::string> lines = GeneratedProgram(dialect == vantrix::TDialect::dlIntel);
    // The states are created once, so every iteration assembles into the same assembler and
    // machine objects and only the Compile call is inside the timed loop.
    auto assembler = std::make_unique<vantrix::TAssemblerState>();
    assembler->Dialect = dialect;
    auto machine = std::make_unique<vantrix::TMachineState>();
    for (auto _ : st) {
        auto r = vantrix::Compile(*assembler, *machine, lines, "bench.asm", true, false, {});
        if (!r.CompileOK)
            st.SkipWithError(r.Messages.size() > 1 ? r.Messages[1].c_str() : "failed");
        // Keeps the machine's memory image observed, so the compiler can't treat the assembled
        // output as unused.
        benchmark::DoNotOptimize(machine->Memory.data());
    }
    // A rate counter: lines times iterations, divided by the measured time, gives lines assembled
    // per second.
    st.counters["lines/s"] = benchmark::Counter(double(lines.size()) * double(st.iterations()),
                                                benchmark::Counter::kIsRate);
}
void BM_AssembleProgram(benchmark::State& st) {
    AssembleProgram(st, vantrix::TDialect::dlDefault);
}
BENCHMARK(BM_AssembleProgram)->Unit(benchmark::kMillisecond);

void BM_AssembleProgramTextbook(benchmark::State& st) {
    AssembleProgram(st, vantrix::TDialect::dlIntel);
}
BENCHMARK(BM_AssembleProgramTextbook)->Unit(benchmark::kMillisecond);

} // namespace
