// Assembling a generated 20,000-line program with 2,000 labels and forward references.
#include "core/assembler/compile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> GeneratedProgram() {
    std::vector<std::string> lines;
    lines.reserve(20000);
    lines.push_back("        Org 0100H");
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
        case 2: lines.push_back("        JNZ L" + std::to_string((label + 5) % 2000)); break;
        case 3: lines.push_back("        LXI HL,L" + std::to_string((label + 17) % 2000)); break;
        case 4: lines.push_back("        MOV B,A"); break;
        case 5: lines.push_back("        Db 1,2,'ab'"); break;
        case 6: lines.push_back("        ADI 12H"); break;
        case 7: lines.push_back("        ; a comment line"); break;
        case 8: lines.push_back("        CALL L" + std::to_string((label + 900) % 2000)); break;
        default: lines.push_back("        INX DE"); break;
        }
    }
    return lines;
}

void BM_AssembleProgram(benchmark::State& st) {
    const std::vector<std::string> lines = GeneratedProgram();
    auto assembler = std::make_unique<vantrix::TAssemblerState>();
    auto machine = std::make_unique<vantrix::TMachineState>();
    for (auto _ : st) {
        auto r = vantrix::Compile(*assembler, *machine, lines, "bench.asm", true, false, {});
        if (!r.CompileOK)
            st.SkipWithError(r.Messages.size() > 1 ? r.Messages[1].c_str() : "failed");
        benchmark::DoNotOptimize(machine->Memory.data());
    }
    st.counters["lines/s"] = benchmark::Counter(double(lines.size()) * double(st.iterations()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AssembleProgram)->Unit(benchmark::kMillisecond);

} // namespace
