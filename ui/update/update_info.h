#pragma once
// The update information file of the product update check (lines of name=value) and the
// rules for reading it: version numbers, the size text and the news.

#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <optional>

class QFontMetrics;

namespace vantrix::update {

struct TUpdateInfo {
    QString AppDesc, AppVer, AppSize, AppURL, TelNo;
    bool HasNews = false; // an AppNews line exists
    QString News;         // what remains for the news area
};

// Reads the file: names are matched without regard to case, in any order (the first line of
// a name counts). The lines of AppDesc, AppVer, AppSize, AppURL and TelNo are taken out; the
// AppNews line keeps only its value; the rest, in order, is the news.
TUpdateInfo ParseUpdateInfo(const QString& text);

// major.minor.release.build
using TVersion = std::array<std::uint32_t, 4>;

struct TVersionRead {
    TVersion Numbers{};
    QString Error; // "'x' is not a valid integer value" for the first part that is not one
};

// Four numbers separated by dots; an empty text reads as 0.0.0.0.
TVersionRead ReadVersion(const QString& text);
// A version with fewer parts padded with zeros ("1.2" gives 1.2.0.0); nothing when a part is
// not a number or there are more than four.
std::optional<TVersion> ReadShortVersion(const QString& text);
QString VersionText(const TVersion& version);
// Number by number from major to build: below 0 when a is older, 0 equal, above 0 newer.
int CompareVersions(const TVersion& a, const TVersion& b);

// The byte count of an AppSize text, or nothing when it is not a decimal number.
std::optional<qint64> ReadSize(const QString& text);
// 1234567 gives "1.234.567".
QString GroupedNumber(qint64 value);

// The address shortened from the left at its "/" separators until it fits width.
QString ShortenedAddress(const QString& address, const QFontMetrics& metrics, int width);

// The update information file on a server: "https://host" gives
// "https://host/products/Vantrix.ver".
QUrl UpdateInfoUrl(const QString& server);

// Only web addresses are fetched or handed to the browser.
bool IsWebAddress(const QUrl& url);

} // namespace vantrix::update
