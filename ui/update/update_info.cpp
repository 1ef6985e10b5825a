/*
 * Turns the text of the update information file into a TUpdateInfo and supplies the rules the
 * update check applies to it. ReadVersion and ReadShortVersion turn version texts into TVersion
 * arrays that CompareVersions orders. ReadSize and GroupedNumber read and show the byte count, and
 * ShortenedAddress fits an address into a pixel width. UpdateInfoUrl builds the file's address and
 * IsWebAddress checks an address before use. The functions share no state and need no call order.
 */
#include "update/update_info.h"

#include <QFontMetrics>
#include <QStringList>

#include <vector>

namespace vantrix::update {

namespace {
// The order must match the fields array in ParseUpdateInfo, which pairs name f with field f.
const char* const TakenNames[] = {"AppDesc", "AppVer", "AppSize", "AppURL", "TelNo"};

QString NameOf(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals);
}

QString ValueOf(const QString& line) {
    // Only called on lines NameOf matched, so an '=' exists; the value starts after the first one,
    // e.g. "AppURL=a=b" gives "a=b".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

// Only ASCII digits pass, so signs and spaces are refused before toUInt or toLongLong would accept
// them.
bool IsDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
} // namespace

TUpdateInfo ParseUpdateInfo(const QString& text) {
    QString normalised = text;
    // CRLF is replaced first; replacing '\r' first would turn each CRLF into two line breaks.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    // Only one trailing empty line is dropped, so blank lines at the end of the news stay.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    const auto find = [&lines](const char* name) -> qsizetype {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (NameOf(lines[i]).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    TUpdateInfo info;
    QString* fields[] = {&info.AppDesc, &info.AppVer, &info.AppSize, &info.AppURL, &info.TelNo};
    for (int f = 0; f < 5; ++f) {
        const qsizetype index = find(TakenNames[f]);
        if (index < 0) continue;
        *fields[f] = ValueOf(lines[index]).trimmed();
        // Only the first line of a name is removed; a second "AppVer=" line stays and becomes part
        // of the news.
        lines.removeAt(index);
    }
    const qsizetype news = find("AppNews");
    if (news >= 0) {
        info.HasNews = true;
        // The AppNews line stays where it was with its name cut off, so lines above it also appear
        // in the news.
        lines[news] = ValueOf(lines[news]);
    }
    info.News = lines.join(QLatin1Char('\n'));
    return info;
}

TVersionRead ReadVersion(const QString& text) {
    TVersionRead result;
    if (text.trimmed().isEmpty()) return result;
    // Three dots cut four parts; whatever follows the third dot is the build part.
    QStringList parts;
    qsizetype start = 0;
    // "1.2.3.4.5" gives "1", "2", "3", "4.5", and "4.5" then fails; "1.2" is padded with empty
    // parts, which fail IsDigits.
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'), start);
        if (dot < 0) break;
        parts << text.mid(start, dot - start);
        start = dot + 1;
    }
    parts << text.mid(start);
    while (parts.size() < 4)
        parts << QString();
    for (int i = 0; i < 4; ++i) {
        const QString part = parts[i].trimmed();
        bool ok = IsDigits(part);
        const uint value = ok ? part.toUInt(&ok) : 0;
        // The error quotes the part untrimmed, and values above 2147483647 are refused as well.
        if (!ok || value > 0x7FFFFFFFu) {
            result.Error = QStringLiteral("'%1' is not a valid integer value").arg(parts[i]);
            return result;
        }
        result.Numbers[i] = value;
    }
    return result;
}

std::optional<TVersion> ReadShortVersion(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() > 4) return std::nullopt;
    TVersion version{};
    for (int i = 0; i < parts.size(); ++i) {
        // Parts are not trimmed, so "1. 2" gives nothing, and so does an empty text, which splits
        // into one empty part.
        if (!IsDigits(parts[i])) return std::nullopt;
        bool ok = false;
        version[i] = parts[i].toUInt(&ok);
        if (!ok) return std::nullopt;
    }
    return version;
}

QString VersionText(const TVersion& version) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version[0])
        .arg(version[1])
        .arg(version[2])
        .arg(version[3]);
}

int CompareVersions(const TVersion& a, const TVersion& b) {
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

std::optional<qint64> ReadSize(const QString& text) {
    const QString digits = text.trimmed();
    if (!IsDigits(digits)) return std::nullopt;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString GroupedNumber(qint64 value) {
    QString digits = QString::number(value < 0 ? -value : value);
    // 1234567: the dot goes in at 4, then at 1; working right to left keeps the earlier positions
    // valid.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

QString ShortenedAddress(const QString& address, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(address) <= width) return address;
    // Cut at the first separator (after the first character) that makes the rest fit, or at
    // the last one. A longer rest is never narrower, so the cut is searched by halves: an
    // address of thousands of parts costs a few measurements, not thousands.
    std::vector<qsizetype> cuts;
    // The search starts at 1, so a leading '/' is never a cut.
    for (qsizetype slash = address.indexOf(QLatin1Char('/'), 1); slash >= 0;
         slash = address.indexOf(QLatin1Char('/'), slash + 1))
        cuts.push_back(slash);
    if (cuts.empty()) return address;
    const auto shown = [&](std::size_t k) { return QStringLiteral("...") + address.mid(cuts[k]); };
    std::size_t low = 0, high = cuts.size() - 1;
    // The first cut whose rest fits is found; if none fits, low ends at the last cut and a text
    // still wider than width is returned.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (metrics.horizontalAdvance(shown(middle)) <= width)
            high = middle;
        else
            low = middle + 1;
    }
    return shown(low);
}

QUrl UpdateInfoUrl(const QString& server) {
    QString base = server.trimmed();
    // Trailing slashes are removed so the path is not joined with "//".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/products/Vantrix.ver"));
}

bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace vantrix::update
