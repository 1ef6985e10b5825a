#pragma once
// The print tabs of the editor-options dialog. They live for the run of the program only:
// nothing of them is stored in the settings file.

#include <string>

namespace vantrix::settings {

enum TPrintAlign { paLeft = 0, paRight = 1, paCenter = 2 };
enum TPrintDateTime { pdNone = 0, pdTime = 1, pdDate = 2, pdDateTime = 3, pdTimeDate = 4 };

struct TPrintHeaderFooter {
    bool Print = true;
    bool Title = true;
    TPrintAlign TitleAlign = paLeft;
    bool PageNumber = false;
    TPrintAlign PageNumberAlign = paCenter;
    TPrintDateTime DateTime = pdDateTime;
    TPrintAlign DateTimeAlign = paLeft;
    bool operator==(const TPrintHeaderFooter&) const = default;
};

struct TPrintSettings {
    std::string Title = "untitled";
    int Copies = 1; // 1 to 50
    bool SelectedOnly = false;
    bool Highlighting = true;
    bool Colors = false;
    bool Wrap = true;
    bool LineNumbers = false;
    bool LineNumbersInMargin = true;
    // Millimetres, 0 to 999.
    int MarginLeft = 20, MarginRight = 10, MarginTop = 25, MarginBottom = 25;
    int MarginHeader = 15, MarginFooter = 15;
    TPrintHeaderFooter Header;
    TPrintHeaderFooter Footer{true, false, paLeft, true, paCenter, pdNone, paLeft};
    bool operator==(const TPrintSettings&) const = default;
};

} // namespace vantrix::settings
