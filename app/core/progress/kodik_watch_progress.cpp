#include "core/progress/kodik_watch_progress.h"

#include "core/errors.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

// Bounds for integer fields without a range of their own: wide enough for
// any id, and exactly representable as doubles, so a clamped real converts
// to an integer without overflow.
constexpr qint64 kWideBound = qint64(1) << 62;

// A trimmed decimal integer with an optional sign; none when it does not
// parse or does not fit in 64 bits.
std::optional<qint64> parseDecimal(QStringView text) {
    const QString trimmed = trimmedText(text);
    QStringView digits(trimmed);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    if (digits.isEmpty()) return std::nullopt;
    quint64 value = 0;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const quint64 digit = c.unicode() - u'0';
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (negative) return value == limit ? std::numeric_limits<qint64>::min() : -qint64(value);
    return qint64(value);
}

// An integer-like value clamped to low..high: an integer as it is, a real
// truncated toward zero, a decimal text; anything else is no value. A real is
// clamped before it becomes an integer, so NaN and huge values never reach
// the conversion.
std::optional<qint64> readIntegerLike(const Json& value, qint64 low, qint64 high) {
    if (value.is_number_unsigned()) {
        const quint64 number = value.get<quint64>();
        return number > quint64(high) ? high : std::max(qint64(number), low);
    }
    if (value.is_number_integer()) return std::clamp(value.get<qint64>(), low, high);
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isnan(number)) return std::nullopt;
        return qint64(std::trunc(std::clamp(number, double(low), double(high))));
    }
    if (value.is_string()) {
        const std::optional<qint64> parsed = parseDecimal(jsonToQString(value));
        if (!parsed) return std::nullopt;
        return std::clamp(*parsed, low, high);
    }
    return std::nullopt;
}

std::optional<qint64> readPositiveId(const Json& value) {
    const std::optional<qint64> id = readIntegerLike(value, -kWideBound, kWideBound);
    if (!id || *id < 1) return std::nullopt;
    return id;
}

// A field that must be text when present.
QString readStrictText(const Json& map, const char* key) {
    const Json& value = jsonValueAt(map, key);
    if (value.is_null()) return {};
    if (!value.is_string()) throw FormatException(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return trimmedText(jsonToQString(value));
}

bool isBlank(const QString& text) { return trimmedText(text).isEmpty(); }

int sign(qint64 a, qint64 b) { return a < b ? -1 : (a > b ? 1 : 0); }

Json optionalNumber(const std::optional<qint64>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace

QString kodikSlotKey(std::optional<qint64> season, std::optional<qint64> episode) {
    return QStringLiteral("s:%1|e:%2").arg(season.value_or(0)).arg(episode.value_or(0));
}

std::optional<KodikWatchProgress> KodikWatchProgress::fromJson(const Json& map) {
    if (!map.is_object()) return std::nullopt;
    const std::optional<qint64> id = readPositiveId(jsonValueAt(map, "animeId"));
    if (!id) return std::nullopt;
    KodikWatchProgress record;
    record.animeId = *id;
    record.title = readStrictText(map, "title");
    record.iframeUrl = readStrictText(map, "iframeUrl");
    record.positionSeconds = readIntegerLike(jsonValueAt(map, "positionSeconds"), 0, kMaxSeconds).value_or(0);
    record.durationSeconds = readIntegerLike(jsonValueAt(map, "durationSeconds"), 0, kMaxSeconds).value_or(0);
    record.episode = readPositiveId(jsonValueAt(map, "episode"));
    record.season = readPositiveId(jsonValueAt(map, "season"));
    record.translationId = readPositiveId(jsonValueAt(map, "translationId"));
    record.translationTitle = readStrictText(map, "translationTitle");
    record.updatedAt = readIntegerLike(jsonValueAt(map, "updatedAt"), 0, kMaxUpdatedAt).value_or(0);
    record.updatedAtMs =
        readIntegerLike(firstNonNullValue(map, {"updatedAtMs", "updated_at_ms"}), 0, kMaxUpdatedAtMs).value_or(0);
    record.episodeTitle = readJsonString(firstNonNullValue(map, {"episodeTitle", "episode_title"}));
    record.screenshotUrl = readJsonString(firstNonNullValue(map, {"screenshotUrl", "screenshot_url"}));
    record.posterUrl = readJsonString(firstNonNullValue(map, {"posterUrl", "poster_url"}));
    record.sourceKodikUrl = readJsonString(firstNonNullValue(map, {"sourceKodikUrl", "source_kodik_url"}));
    record.windowsStorageSnapshot = readSnapshot(jsonValueAt(map, "windowsStorageSnapshot"));
    return record;
}

QString KodikWatchProgress::readSnapshot(const Json& value) {
    if (value.is_null()) return {};
    const QString text = value.is_string() ? trimmedText(jsonToQString(value)) : dumpJsonText(value);
    if (text.isEmpty() || text.size() > kMaxSnapshotLength) return {};
    try {
        const Json decoded = parseJson(text);
        if (!decoded.is_object()) return {};
        return dumpJsonText(decoded);
    } catch (const FormatException&) {
        return {};
    }
}

Json KodikWatchProgress::toJson() const {
    Json json = Json::object();
    json["animeId"] = animeId;
    json["title"] = title.toStdString();
    json["iframeUrl"] = iframeUrl.toStdString();
    json["positionSeconds"] = positionSeconds;
    json["durationSeconds"] = durationSeconds;
    json["episode"] = optionalNumber(episode);
    json["season"] = optionalNumber(season);
    json["translationId"] = optionalNumber(translationId);
    json["translationTitle"] = translationTitle.toStdString();
    json["updatedAt"] = updatedAt;
    if (updatedAtMs >= 1) {
        json["updatedAtMs"] = updatedAtMs;
    } else if (updatedAt > 0) {
        json["updatedAtMs"] = updatedAt * 1000;
    }
    const auto putTrimmed = [&json](const char* key, const QString& text) {
        const QString trimmed = trimmedText(text);
        if (!trimmed.isEmpty()) json[key] = trimmed.toStdString();
    };
    putTrimmed("episodeTitle", episodeTitle);
    putTrimmed("screenshotUrl", screenshotUrl);
    putTrimmed("posterUrl", posterUrl);
    putTrimmed("sourceKodikUrl", sourceKodikUrl);
    if (!isBlank(windowsStorageSnapshot)) json["windowsStorageSnapshot"] = windowsStorageSnapshot.toStdString();
    return json;
}

qint64 KodikWatchProgress::seasonRank() const {
    if (!episode) return 0;
    return season && *season >= 1 ? *season : 1;
}

QString KodikWatchProgress::slotKey() const { return kodikSlotKey(season, episode); }

int KodikWatchProgress::compareProgress(const KodikWatchProgress& other, bool includeTime) const {
    if (const int c = sign(seasonRank(), other.seasonRank())) return c;
    if (const int c = sign(episode.value_or(0), other.episode.value_or(0))) return c;
    if (const int c = sign(positionSeconds, other.positionSeconds)) return c;
    if (const int c = sign(isCompleted() ? 1 : 0, other.isCompleted() ? 1 : 0)) return c;
    return includeTime ? sign(timeMs(), other.timeMs()) : 0;
}

bool KodikWatchProgress::isCompleted() const {
    if (durationSeconds <= 0 || positionSeconds <= 0) return false;
    if (progressFraction() >= 0.95) return true;
    const qint64 remaining = durationSeconds - positionSeconds;
    return positionSeconds >= 60 && remaining >= 0 && remaining <= 45;
}

double KodikWatchProgress::progressFraction() const {
    if (durationSeconds <= 0) return 0;
    const double fraction = double(positionSeconds) / double(durationSeconds);
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

bool KodikWatchProgress::isSameTranslation(std::optional<qint64> otherTranslationId,
                                           const QString& otherTranslationTitle) const {
    const qint64 mine = translationId.value_or(0);
    const qint64 theirs = otherTranslationId.value_or(0);
    if (mine >= 1 && theirs >= 1) return mine == theirs;
    const QString myTitle = trimmedText(translationTitle).toLower();
    const QString theirTitle = trimmedText(otherTranslationTitle).toLower();
    if (!myTitle.isEmpty() && !theirTitle.isEmpty()) return myTitle == theirTitle;
    return theirs < 1 && theirTitle.isEmpty();
}

KodikWatchProgress KodikWatchProgress::mergeWith(const KodikWatchProgress& incoming) const {
    const KodikWatchProgress& existing = *this;
    const bool incomingIsNewer = incoming.timeMs() >= existing.timeMs();
    const KodikWatchProgress& newer = incomingIsNewer ? incoming : existing;
    const KodikWatchProgress& older = incomingIsNewer ? existing : incoming;
    const int progress = existing.compareProgress(incoming, false);
    const bool existingWins = progress > 0 || (progress == 0 && existing.timeMs() > incoming.timeMs());
    const KodikWatchProgress& winner = existingWins ? existing : incoming;
    const bool sameTranslation = newer.isSameTranslation(older.translationId, older.translationTitle);

    const auto either = [](const QString& first, const QString& second) { return isBlank(first) ? second : first; };
    // Links and page storage of another voice-over would resume the wrong one.
    const auto bound = [sameTranslation](const QString& first, const QString& second) {
        if (!isBlank(first)) return first;
        return sameTranslation ? second : QString();
    };

    KodikWatchProgress result = newer;
    result.title = either(newer.title, older.title);
    result.posterUrl = either(newer.posterUrl, older.posterUrl);
    result.episodeTitle = either(newer.episodeTitle, older.episodeTitle);
    result.iframeUrl = bound(newer.iframeUrl, older.iframeUrl);
    result.screenshotUrl = bound(newer.screenshotUrl, older.screenshotUrl);
    result.sourceKodikUrl = bound(newer.sourceKodikUrl, older.sourceKodikUrl);
    result.windowsStorageSnapshot = bound(newer.windowsStorageSnapshot, older.windowsStorageSnapshot);
    result.positionSeconds = winner.positionSeconds;
    result.updatedAt = winner.updatedAt;
    result.durationSeconds = winner.durationSeconds >= 1 ? winner.durationSeconds : newer.durationSeconds;
    result.updatedAtMs = winner.updatedAtMs >= 1 ? winner.updatedAtMs : winner.updatedAt * 1000;
    return result;
}

const KodikWatchProgress& KodikWatchProgress::furthest(const KodikWatchProgress& a, const KodikWatchProgress& b) {
    return b.compareProgress(a, true) > 0 ? b : a;
}

const KodikWatchProgress& KodikWatchProgress::pickLeading(const KodikWatchProgress& existing,
                                                          const KodikWatchProgress& incoming) {
    const int c = incoming.compareProgress(existing, true);
    if (c > 0) return incoming;
    if (c < 0) return existing;
    const bool incomingHasSnapshot = !isBlank(incoming.windowsStorageSnapshot);
    const bool existingHasSnapshot = !isBlank(existing.windowsStorageSnapshot);
    if (existingHasSnapshot && !incomingHasSnapshot) return existing;
    return incoming;
}

bool KodikWatchProgress::isSuppressedBy(const QSet<QString>& slotTexts) const {
    static const QRegularExpression slotPattern(QStringLiteral("^s:([0-9]+)\\|e:([0-9]+)$"));
    for (const QString& slot : slotTexts) {
        const QRegularExpressionMatch match = slotPattern.match(slot);
        if (!match.hasMatch()) continue;
        bool seasonOk = false;
        bool episodeOk = false;
        const qint64 slotSeason = match.capturedView(1).toLongLong(&seasonOk);
        const qint64 slotEpisode = match.capturedView(2).toLongLong(&episodeOk);
        if (!seasonOk || !episodeOk) continue;
        if (slotEpisode != episode.value_or(0)) continue;
        if (slotSeason < 1 || !season || slotSeason == *season) return true;
    }
    return false;
}

}  // namespace quorvinel
