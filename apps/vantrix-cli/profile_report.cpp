#include "profile_report.h"

#include <cstdio>

namespace vantrix::cli {

namespace {

std::string Percent(double share) {
    char text[16];
    // A share of 0.1234 gives "12.3".
    std::snprintf(text, sizeof text, "%.1f", share * 100.0);
    return text;
}

// A source line as the table shows it: tabs as blanks, trailing blanks dropped.
std::string Shown(const std::string& line) {
    std::string out;
    for (char c : line) {
        // Only the part before the first CR or LF is shown.
        if (c == '\r' || c == '\n') break;
        out += c == '\t' ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

std::string ProfileText(const std::vector<TProfileRow>& rows,
                        const std::vector<std::string>& sourceLines) {
    std::string out = "profile:\n line       count     T-states   share  source\n";
    for (const TProfileRow& row : rows) {
        char text[96];
        // The columns are 5, 11, 12 and 6 characters wide, matching the header written above.
        std::snprintf(text, sizeof text, "%5s %11llu %12llu %6s%%  ",
                      row.Line ? std::to_string(row.Line).c_str() : "-",
                      static_cast<unsigned long long>(row.Count),
                      static_cast<unsigned long long>(row.TStates), Percent(row.Share).c_str());
        out += text;
        if (row.Line == 0)
            out += "(bytes no line placed)";
        else if (row.Line <= sourceLines.size())
            out += Shown(sourceLines[row.Line - 1]);
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out += '\n';
    }
    return out;
}

std::string ProfileJson(const std::vector<TProfileRow>& rows) {
    std::string out = "[";
    for (const TProfileRow& row : rows) {
        if (out.size() > 1) out += ',';
        out += "{\"line\":" + (row.Line ? std::to_string(row.Line) : std::string("null")) +
               ",\"count\":" + std::to_string(row.Count) +
               ",\"tstates\":" + std::to_string(row.TStates) + ",\"share\":" + Percent(row.Share) +
               "}";
    }
    return out + "]";
}

} // namespace vantrix::cli
