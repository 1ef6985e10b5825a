#pragma once
// Text for the reports other programs read: JSON string literals and XML character data.
// Both are UTF-8; a byte that is not part of valid UTF-8 is taken as Latin-1, so a report
// stays well-formed whatever a source file or its name holds.

#include <string>

namespace vantrix {

// A JSON string literal, quotes included.
std::string JsonString(const std::string& text);
// Text for an XML element or a quoted attribute: & < > " ' escaped; control characters that
// XML cannot carry (all but tab, line feed and carriage return) written as \xHH.
std::string XmlText(const std::string& text);

} // namespace vantrix
