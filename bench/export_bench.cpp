// HTML and RTF copies of a 10,000-line source with every element coloured.
#include "core/export/source_export.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> SourceLines() {
    static const char* const pattern[] = {
        "LOOP%:  MVI A,0FFH      ; load the counter {%}",
        "        LXI HL,1234H",
        "        Db 'Hello, <world> & co', 0DH, 0AH",
        "        CALL LOOP%",
        "        MOV M,A ; store",
        "        ADI #12",
        "        JNZ LOOP%",
        "        Org 2000H",
    };
    std::vector<std::string> lines;
    lines.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        std::string line = pattern[i % 8];
        // Each search restarts at the beginning; the digits put in contain no '%', so the loop
        // ends.
        for (std::size_t at; (at = line.find('%')) != std::string::npos;)
            line.replace(at, 1, std::to_string(i));
        lines.push_back(line);
    }
    return lines;
}

void BM_ExportHtml10000Lines(benchmark::State& st) {
    // Built before the timed loop, so only the export itself is measured.
    const auto lines = SourceLines();
    const vantrix::TExportOptions options;
    for (auto _ : st)
        benchmark::DoNotOptimize(vantrix::ExportHtml(lines, options));
}
BENCHMARK(BM_ExportHtml10000Lines)->Unit(benchmark::kMillisecond);

void BM_ExportRtf10000Lines(benchmark::State& st) {
    // Same lines and default options as the HTML benchmark, so the two times compare directly.
    const auto lines = SourceLines();
    const vantrix::TExportOptions options;
    for (auto _ : st)
        benchmark::DoNotOptimize(vantrix::ExportRtf(lines, options));
}
BENCHMARK(BM_ExportRtf10000Lines)->Unit(benchmark::kMillisecond);

} // namespace
