#include "rooms/kodik/watch_room_page_events.h"

#include "rooms/watch_room_translation_option.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

constexpr double kPositionCap = 86400;
constexpr double kNearStart = 2.5;

double capped(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, kPositionCap) : 0.0; }

const Json* field(const Json& value, const char* key) {
    if (!value.is_object()) return nullptr;
    const auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

// Follows a path only while every step is a map holding the key.
const Json* path(const Json& value, std::initializer_list<const char*> keys) {
    const Json* at = &value;
    for (const char* key : keys) {
        at = field(*at, key);
        if (!at) return nullptr;
    }
    return at;
}

QString textOf(const Json* item) {
    if (!item || item->is_null() || item->is_object() || item->is_array()) return {};
    if (item->is_string()) return jsonToQString(*item).trimmed();
    return QString::fromStdString(item->dump()).trimmed();
}

QString firstText(std::initializer_list<const Json*> items) {
    for (const Json* item : items) {
        const QString text = textOf(item);
        if (!text.isEmpty()) return text;
    }
    return {};
}

std::optional<qint64> integerOf(const Json* item) {
    if (!item) return std::nullopt;
    if (item->is_number_integer()) return item->get<qint64>();
    if (item->is_number()) {
        const double v = item->get<double>();
        if (!std::isfinite(v) || std::abs(v) > 1e15) return std::nullopt;
        return qint64(std::trunc(v));
    }
    if (!item->is_string()) return std::nullopt;
    bool ok = false;
    const qint64 v = jsonToQString(*item).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

bool containsRun(const QStringList& tokens, const QStringList& run) {
    if (run.isEmpty() || run.size() > tokens.size()) return false;
    for (qsizetype i = 0; i + run.size() <= tokens.size(); ++i) {
        if (std::equal(run.begin(), run.end(), tokens.begin() + i)) return true;
    }
    return false;
}

bool containsAnyRun(const QStringList& tokens, std::initializer_list<const char*> phrases) {
    return std::any_of(phrases.begin(), phrases.end(),
                       [&](const char* p) { return containsRun(tokens, nameTokens(QString::fromLatin1(p))); });
}

const std::initializer_list<const char*> kAdNames = {"ad", "ads", "advert", "preroll", "pre_roll"};

// The name's words, and the name's and the payload's words together.
std::pair<QStringList, QStringList> adTokens(const WatchRoomPageMessage& m) {
    const QString payload = m.value.is_string() ? jsonToQString(m.value)
                            : m.value.is_null() ? QString()
                                                : QString::fromStdString(m.value.dump());
    QStringList name = nameTokens(m.key);
    QStringList all = name + nameTokens(payload);
    return {std::move(name), std::move(all)};
}

}  // namespace

std::optional<double> pagePayloadNumber(const Json& item) {
    if (item.is_number()) {
        const double number = item.get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (item.is_null() || item.is_object() || item.is_array()) return std::nullopt;
    QString text = item.is_string() ? jsonToQString(item) : QString::fromStdString(item.dump());
    bool ok = false;
    const double number = text.trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<double> firstPayloadNumber(const Json& value, std::initializer_list<const char*> keys) {
    if (!value.is_object()) return pagePayloadNumber(value);
    for (const char* key : keys) {
        if (const Json* item = field(value, key)) {
            if (const std::optional<double> number = pagePayloadNumber(*item)) return number;
        }
    }
    return std::nullopt;
}

std::optional<double> readPosition(const Json& value) {
    return firstPayloadNumber(value, {"seconds", "time", "current_time", "currentTime"});
}

std::optional<double> readDuration(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return firstPayloadNumber(value, {"duration", "total", "total_time"});
}

std::optional<double> readVolume(const Json& value) { return firstPayloadNumber(value, {"volume", "value", "level"}); }

std::optional<bool> readMuted(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const Json* item = nullptr;
    for (const char* key : {"muted", "is_muted", "mute"}) {
        if ((item = field(value, key))) break;
    }
    if (!item) return std::nullopt;
    if (item->is_boolean()) return item->get<bool>();
    const QString text = textOf(item).toLower();
    if (text == u"1" || text == u"true" || text == u"yes" || text == u"on") return true;
    if (text == u"0" || text == u"false" || text == u"no" || text == u"off") return false;
    return std::nullopt;
}

std::optional<double> readSpeed(const Json& value) { return firstPayloadNumber(value, {"speed", "value"}); }

std::optional<qint64> readEpisodeNumber(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    for (const Json* item : {field(value, "episode"), field(value, "episode_number"), field(value, "episodeNumber"),
                             path(value, {"episode", "number"}), path(value, {"current_episode", "number"})}) {
        if (const std::optional<qint64> n = integerOf(item)) return n;
    }
    return std::nullopt;
}

QString readEpisodeTitle(const Json& value) {
    return firstText({field(value, "episode_title"), field(value, "title"), path(value, {"episode", "title"}),
                      path(value, {"current_episode", "title"})});
}

QString readEpisodeLink(const Json& value) {
    return firstText({field(value, "link"), field(value, "url"), field(value, "iframe_url")});
}

QString readTranslationId(const Json& value) {
    return firstText({field(value, "translation_id"), path(value, {"translation", "id"}),
                      path(value, {"translation", "kodik_id"})});
}

QString readTranslationTitle(const Json& value) {
    return firstText({field(value, "translation_title"), path(value, {"translation", "title"}),
                      path(value, {"translation", "name"})});
}

QStringList nameTokens(const QString& text) {
    QStringList tokens;
    QString current;
    QChar previous;
    for (const QChar c : text) {
        if (!c.isLetterOrNumber()) {
            if (!current.isEmpty()) tokens << std::exchange(current, {}).toLower();
        } else {
            if (c.isUpper() && previous.isLower() && !current.isEmpty()) tokens << std::exchange(current, {}).toLower();
            current += c;
        }
        previous = c;
    }
    if (!current.isEmpty()) tokens << current.toLower();
    return tokens;
}

bool isPageReadyKey(const QString& key) {
    return key == u"watch_room_kodik_ready" || key == u"watch_room_kodik_iframe_ready";
}

bool isAdStart(const WatchRoomPageMessage& message) {
    if (isPageReadyKey(message.key)) return false;
    const auto [name, all] = adTokens(message);
    return containsAnyRun(name, kAdNames) &&
           containsAnyRun(all, {"preroll", "pre_roll", "ad_start", "ads_start", "advert_start", "advertising_start",
                                "adbegin", "ad_begin"});
}

bool isAdEnd(const WatchRoomPageMessage& message) {
    if (message.key.toLower() == u"kodik_player_video_started") return true;
    if (isPageReadyKey(message.key)) return false;
    const auto [name, all] = adTokens(message);
    return containsAnyRun(name, kAdNames) &&
           containsAnyRun(all, {"ad_end", "ads_end", "advert_end", "advertising_end", "ad_finish", "ad_finished",
                                "ad_complete", "ad_completed", "preroll_end", "pre_roll_end"});
}

bool isGenericVoiceTitle(const QString& title) {
    const QString label = normalizeTranslationLabel(title);
    return label.isEmpty() || label == u"kodik" || label == u"озвучка" || label == u"текущая озвучка" ||
           label == u"авто" || label == u"auto";
}

bool isNaturalAdvance(double elapsedSeconds, double step) {
    return elapsedSeconds > 0.15 && elapsedSeconds < 4 && step > 0.12 &&
           step < std::max(2.6 * elapsedSeconds + 0.65, 2.8);
}

bool looksLikePrerollRestart(const PagePositionContext& c, double x) {
    if (!c.voiceRoom || !std::isfinite(x)) return false;
    if (!c.roomPlaying && !c.pageKnownPlaying && !c.adHold && !c.lastActionAdHold) return false;
    const double a = capped(c.livePosition);
    const double p = capped(c.roomPosition);
    const double e = std::max({c.maxPosition, a, p});
    if (x <= kNearStart && e >= 7 && e - x >= 5) return true;
    if (!c.adHold) return false;
    return c.adHoldPosition >= 7 && x < std::max(c.adHoldPosition, p) - 3;
}

bool looksLikeReset(const PagePositionContext& c, double x, double previous) {
    if (!c.voiceRoom || !std::isfinite(x) || !std::isfinite(previous) || c.adHold || c.episodeSwitching ||
        c.leaderSoughtRecently)
        return false;
    if (!c.roomPlaying && !c.pageKnownPlaying) return false;
    const double e = c.userLeads ? std::max(previous, c.livePosition) : c.livePosition;
    const double p = capped(c.roomPosition);
    if (c.lastActionSeekLike && p <= kNearStart && x <= kNearStart) return false;
    const double g = std::max({c.maxPosition, e, p, previous});
    const double drop = g - x;
    if (x <= kNearStart && g >= 7 && drop >= 5) return true;
    return g >= 12 && drop >= 8 && (previous - x >= 3 || previous <= kNearStart);
}

}  // namespace quorvinel
