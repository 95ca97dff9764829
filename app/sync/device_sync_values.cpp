#include "sync/device_sync_values.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>
#include <QUrl>

#include <array>
#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool allAsciiDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        if (!isAsciiDigit(c)) return false;
    }
    return true;
}

bool isStrippedChar(char16_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Dotted IPv4 ranges that are not public: first address, prefix length.
struct ReservedV4Range {
    quint32 base;
    int prefix;
};
constexpr quint32 v4(quint32 a, quint32 b, quint32 c, quint32 d) { return (a << 24) | (b << 16) | (c << 8) | d; }
constexpr std::array<ReservedV4Range, 14> kReservedV4{{
    {v4(0, 0, 0, 0), 8},       {v4(10, 0, 0, 0), 8},      {v4(127, 0, 0, 0), 8},     {v4(100, 64, 0, 0), 10},
    {v4(169, 254, 0, 0), 16},  {v4(172, 16, 0, 0), 12},   {v4(192, 0, 0, 0), 24},    {v4(192, 0, 2, 0), 24},
    {v4(192, 88, 99, 0), 24},  {v4(192, 168, 0, 0), 16},  {v4(198, 18, 0, 0), 15},   {v4(198, 51, 100, 0), 24},
    {v4(203, 0, 113, 0), 24},  {v4(224, 0, 0, 0), 3},  // 224.0.0.0 and everything above
}};

bool isPublicV4(quint32 address) {
    for (const ReservedV4Range& range : kReservedV4) {
        const quint32 mask = range.prefix == 0 ? 0 : ~quint32(0) << (32 - range.prefix);
        if ((address & mask) == range.base) return false;
    }
    return true;
}

// The host part of an address as written, before any parser rewrites it:
// QUrl reads "010.1.2.3" as octal and "0x7f.1" as hex, for example.
struct RawAuthority {
    bool found = false;
    bool hasUserInfo = false;
    QString host;
};

RawAuthority rawAuthorityOf(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://([^/?#]*)"));
    const QRegularExpressionMatch match = pattern.match(text);
    RawAuthority out;
    if (!match.hasMatch()) return out;
    out.found = true;
    QString authority = match.captured(1);
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0) {
        out.hasUserInfo = true;
        authority = authority.mid(at + 1);
    }
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        out.host = close < 0 ? authority : authority.left(close + 1);
    } else {
        const qsizetype colon = authority.lastIndexOf(u':');
        out.host = colon < 0 ? authority : authority.left(colon);
    }
    return out;
}

}  // namespace

qint64 syncIntOrZero(const Json& value) { return quorvinel::toIntOrZero(value, IntegerBeyondRange::NearestBound); }

std::optional<qint64> positiveIntOrNull(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const qint64 read = syncIntOrZero(value);
    return read >= 1 ? std::optional<qint64>(read) : std::nullopt;
}

std::optional<qint64> nonNegativeIntOrNull(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const qint64 read = syncIntOrZero(value);
    return read >= 0 ? std::optional<qint64>(read) : std::nullopt;
}

bool parseLenientBool(const Json& value) { return parseBoolFlag(value); }

qint64 normalizeSyncTimestamp(const Json& value) {
    const qint64 read = syncIntOrZero(value);
    return read > 0 && read < 100'000'000'000 ? read * 1000 : read;
}

QString sanitizeSyncText(const Json& value, qsizetype maxLength) {
    if (value.is_null()) return {};
    return sanitizeSyncText(QStringView(jsonTextForm(value)), maxLength);
}

QString sanitizeSyncText(QStringView text, qsizetype maxLength) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (!isStrippedChar(c.unicode())) kept.append(c);
    }
    QString out = trimmedText(kept);
    if (maxLength <= 0) return {};
    if (out.size() > maxLength) {
        qsizetype cut = maxLength;
        // A cut between the halves of a pair would leave a lone surrogate,
        // which is no longer valid UTF-8 on the wire.
        if (out[cut - 1].isHighSurrogate() && out[cut].isLowSurrogate()) --cut;
        out.truncate(cut);
    }
    return out;
}

QString publicWebUrl(const Json& value) {
    if (value.is_null()) return {};
    return publicWebUrl(QStringView(jsonTextForm(value)));
}

QString publicWebUrl(QStringView text) {
    const QString sanitized = sanitizeSyncText(text, 2048);
    if (sanitized.isEmpty()) return {};
    const RawAuthority raw = rawAuthorityOf(sanitized);
    if (!raw.found || raw.hasUserInfo || !isPublicHost(raw.host)) return {};
    const QUrl url(sanitized, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative() || url.hasFragment()) return {};
    const QString scheme = url.scheme();
    if (scheme != u"http" && scheme != u"https") return {};
    if (!url.userInfo().isEmpty() || url.host().isEmpty()) return {};
    // The host as the parser understood it must pass as well: the address
    // handed on carries that one.
    if (!isPublicHost(url.host())) return {};
    return url.toString(QUrl::FullyEncoded);
}

bool isPublicHost(QStringView hostText) {
    QString host = trimmedText(hostText).toLower();
    if (host.startsWith(u'[')) host.remove(0, 1);
    if (host.endsWith(u']')) host.chop(1);
    if (host.isEmpty()) return false;
    static const std::array<QStringView, 4> kLocalNames{u"localhost", u"test", u"invalid", u"example"};
    static const std::array<QStringView, 8> kLocalSuffixes{u".localhost", u".local", u".internal", u".lan",
                                                           u".home",      u".test",  u".invalid",  u".example"};
    for (QStringView name : kLocalNames) {
        if (host == name) return false;
    }
    for (QStringView suffix : kLocalSuffixes) {
        if (host.endsWith(suffix)) return false;
    }
    if (host.contains(u'%') || host.startsWith(u"0x") || allAsciiDigits(host)) return false;

    const QStringList labels = host.split(u'.');
    bool dottedV4 = labels.size() == 4;
    for (const QString& label : labels) {
        if (!dottedV4) break;
        dottedV4 = label.size() >= 1 && label.size() <= 3 && allAsciiDigits(label);
    }
    if (dottedV4) {
        quint32 address = 0;
        for (const QString& label : labels) {
            if (label.size() >= 2 && label.startsWith(u'0')) return false;
            const int part = label.toInt();
            if (part > 255) return false;
            address = (address << 8) | quint32(part);
        }
        return isPublicV4(address);
    }
    bool digitsAndDots = true;
    for (QChar c : host) digitsAndDots = digitsAndDots && (isAsciiDigit(c) || c == u'.');
    if (digitsAndDots) return false;

    if (host.contains(u':')) {
        if (host == u"::" || host == u"::1") return false;
        const QString compact = QString(host).remove(u':');
        static const std::array<QStringView, 6> kLocalV6{u"fc", u"fd", u"fe8", u"fe9", u"fea", u"feb"};
        for (QStringView prefix : kLocalV6) {
            if (compact.startsWith(prefix)) return false;
        }
        if (host.startsWith(u"2001:db8:") || host == u"2001:db8::" || host.startsWith(u"100:")) return false;
        if (host.startsWith(u"::ffff:")) return isPublicHost(QStringView(host).mid(7));
    }
    return host.contains(u'.');
}

QString normalizeSyncRevision(const Json& value) {
    if (value.is_null()) return QStringLiteral("0");
    const QString text = trimmedText(jsonTextForm(value));
    if (text.size() > 24 || !allAsciiDigits(text)) return QStringLiteral("0");
    qsizetype zeros = 0;
    while (zeros < text.size() - 1 && text[zeros] == u'0') ++zeros;
    return text.mid(zeros);
}

bool isRevisionNotOlder(const QString& a, const QString& b) {
    const QString left = normalizeSyncRevision(toJson(a));
    const QString right = normalizeSyncRevision(toJson(b));
    if (left.size() != right.size()) return left.size() > right.size();
    return left.compare(right) >= 0;
}

std::optional<DeviceSyncProgressKind> parseSyncProgressKind(const Json& value) {
    return enums::enumFromValueName<DeviceSyncProgressKind>(trimmedText(jsonTextForm(value)).toLower());
}

std::optional<qint64> syncIntFromTextForm(const Json& value) { return parseIntegerText(jsonTextForm(value)); }

std::optional<QString> readSyncKey(const Json& value) {
    QString key = readJsonString(value);
    if (key.isEmpty() || key.size() > kDeviceSyncMaxKeyLength) return std::nullopt;
    return key;
}

std::optional<Json> readStoredSyncObject(const QString& text, qsizetype maxLength) {
    if (text.isEmpty() || text.size() > maxLength) return std::nullopt;
    try {
        Json parsed = parseJson(text);
        if (parsed.is_object()) return parsed;
    } catch (const FormatException&) {
    }
    return std::nullopt;
}

SyncIntMap readSyncIntEntries(const Json& object, qsizetype limit) {
    SyncIntMap out;
    if (!object.is_object()) return out;
    qsizetype visited = 0;
    for (auto it = object.begin(); it != object.end() && visited < limit; ++it, ++visited) {
        const std::optional<QString> key = readSyncKey(Json(it.key()));
        const std::optional<qint64> time = syncIntFromTextForm(it.value());
        if (key && time && *time > 0) out.insert(*key, *time);
    }
    return out;
}

qint64 deviceSyncNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock::now().time_since_epoch()).count();
}

}  // namespace quorvinel
