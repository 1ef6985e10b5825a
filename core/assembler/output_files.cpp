/*
 * Holds one table of the five output files, built on first use and kept in TOutputKind order so
 * OutputFileOf can index it by the enum's value. Each row pairs an extension and a name with the
 * failure message and the builder that makes its text.
 */
#include "core/assembler/output_files.h"

#include "core/assembler/export_files.h"
#include "core/assembler/list_file.h"

namespace vantrix {

namespace {
// Adapts BuildSymbolText, which needs no machine state, to the builder signature every row shares.
std::string SymbolText(const TAssemblerState& state, const TMachineState&) {
    return BuildSymbolText(state);
}
} // namespace

const std::array<TOutputFile, 5>& OutputFiles() {
    static const std::array<TOutputFile, 5> files = {{
        {TOutputKind::okListFile, ".lst", "list",
         "File has syntax error(s)\n\rCould NOT build a list file !", &BuildListFileText},
        {TOutputKind::okObjectFile, ".obj", "object",
         "File has syntax error(s)\n\rCould NOT build an object file !", &BuildObjectFileText},
        {TOutputKind::okHexFile, ".hex", "Intel HEX",
         "File has syntax error(s)\n\rCould NOT build an Intel HEX file !", &BuildIntelHexText},
        {TOutputKind::okSymbolFile, ".sym", "symbol",
         "File has syntax error(s)\n\rCould NOT build a symbol file !", &SymbolText},
        {TOutputKind::okSourceListing, ".prn", "source listing",
         "File has syntax error(s)\n\rCould NOT build a source listing !", &BuildSourceListingText},
    }};
    return files;
}

const TOutputFile& OutputFileOf(TOutputKind kind) {
    return OutputFiles()[std::size_t(kind)];
}

} // namespace vantrix
