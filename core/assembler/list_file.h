#pragma once
// List and object files, made from the memory image and the filled regions by the
// one-line disassembler. Text is in the 8-bit (Latin-1) character set, CR LF line ends.

#include "core/assembler/assembler.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix {

// The regions listed: Segments when an Org was seen, else InitialOrigin + CodeLength.
std::vector<TSegment> ListedRegions(const TAssemblerState& state);

// One line per listed instruction, without line end (Latin-1 bytes).
std::vector<std::string> BuildListLines(const TAssemblerState& state, const TMachineState& machine);
// All bytes of the listed regions in region order.
std::vector<uint8_t> CollectObjectBytes(const TAssemblerState& state, const TMachineState& machine);
// 16 hex digits a line; the last line holds the rest and may be empty.
std::vector<std::string> BuildObjectLines(const TAssemblerState& state,
                                          const TMachineState& machine);

// Lines joined with CR LF after every line: the bytes written to disk.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
std::string BuildListFileText(const TAssemblerState& state, const TMachineState& machine);
std::string BuildObjectFileText(const TAssemblerState& state, const TMachineState& machine);

// Folder of fileName (up to the last "\", "/" or ":"; else currentDirectory and a
// separator) + its name cut before the first dot (else tabCaption) + extension (".lst").
std::string OutputFileName(const std::string& fileName, std::string_view extension,
                           const std::string& tabCaption, const std::string& currentDirectory);
// The same with the process's current directory.
std::string OutputFileName(const std::string& fileName, std::string_view extension,
                           const std::string& tabCaption);

// The output file would be the source file itself: the same name, or the same file reached
// through another name or a link (a source called demo.lst, say). Such a file is never
// written, so a source is never replaced by its own listing.
bool OutputIsSource(const std::string& sourceFileName, const std::string& outputPath);
// The message that says so, for the message window and vantrix-cli: `extension` names one of
// the output files (".lst").
std::string OutputIsSourceText(std::string_view extension, const std::string& outputPath);
// The same for an output named by its kind ("HTML").
std::string OwnSourceText(std::string_view kind, const std::string& outputPath);

} // namespace vantrix
