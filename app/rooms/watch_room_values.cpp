#include "rooms/watch_room_values.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/net/server_mirrors.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"
#include "core/decorations/member_decor.h"

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

// The latest instant a calendar date is kept for (±100,000,000 days).
constexpr qint64 kLatestRoomMillis = 8'640'000'000'000'000;

QString loweredRoomText(const Json& value) { return trimmedText(readRoomText(value)).toLower(); }

std::optional<bool> roomFlagValue(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isnan(number)) return std::nullopt;
        return number != 0;
    }
    if (value.is_number_unsigned()) return value.get<quint64>() != 0;
    if (value.is_number()) return value.get<qint64>() != 0;
    const QString text = loweredRoomText(value);
    if (text == u"1" || text == u"true" || text == u"yes" || text == u"on") return true;
    if (text == u"0" || text == u"false" || text == u"no" || text == u"off") return false;
    return std::nullopt;
}

std::optional<QDateTime> roomTimeFromMillis(qint64 millis) {
    if (millis <= 0 || millis > kLatestRoomMillis) return std::nullopt;
    QDateTime time = QDateTime::fromMSecsSinceEpoch(millis);
    if (!time.isValid()) return std::nullopt;
    return time;
}

}  // namespace

QString readRoomText(const Json& value) {
    if (value.is_null()) return {};
    return jsonTextForm(value);
}

qint64 readRoomInt(const Json& value, qint64 fallback) {
    if (value.is_null()) return fallback;
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
            return fallback;
        }
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double whole = std::trunc(value.get<double>());
        // 2^63 itself is out of range; anything below converts exactly.
        if (!std::isfinite(whole) || whole >= 9223372036854775808.0 || whole < -9223372036854775808.0) return fallback;
        return qint64(whole);
    }
    bool ok = false;
    const qint64 parsed = trimmedText(readRoomText(value)).toLongLong(&ok, 10);
    return ok ? parsed : fallback;
}

double readRoomReal(const Json& value, double fallback) {
    if (value.is_null()) return fallback;
    double number = fallback;
    if (value.is_number()) {
        number = value.get<double>();
    } else {
        bool ok = false;
        number = trimmedText(readRoomText(value)).replace(u',', u'.').toDouble(&ok);
        if (!ok) return fallback;
    }
    return std::isfinite(number) ? number : fallback;
}

bool readRoomFlag(const Json& value, bool fallback) { return roomFlagValue(value).value_or(fallback); }

std::optional<bool> readRoomOptionalFlag(const Json& value) { return roomFlagValue(value); }

std::optional<QDateTime> readRoomSeconds(const Json& value) {
    const qint64 seconds = readRoomInt(value);
    if (seconds <= 0 || seconds > kLatestRoomMillis / 1000) return std::nullopt;
    return roomTimeFromMillis(seconds * 1000);
}

std::optional<QDateTime> readRoomMillis(const Json& value) { return roomTimeFromMillis(readRoomInt(value)); }

QString readRoomUrl(const Json& value) {
    const QString text = trimmedText(readRoomText(value));
    if (text.isEmpty()) return text;
    return ServerMirrors::instance().normalizeSiteUrl(text);
}

QString readDecorationKey(const Json& value) {
    const QString key = trimmedText(readRoomText(value));
    if (key == u"0" || key.compare(u"none", Qt::CaseInsensitive) == 0) return {};
    return key;
}

WatchRoomPlayerType parseWatchRoomPlayerType(const Json& value) {
    const QString text = loweredRoomText(value);
    const bool voice = text == u"voice" || text == u"kodik" || text == u"dub" || text == u"external";
    return voice ? WatchRoomPlayerType::Voice : WatchRoomPlayerType::Internal;
}

WatchRoomVisibility parseWatchRoomVisibility(const Json& value) {
    const QString text = loweredRoomText(value);
    const bool closed = text == u"private" || text == u"friends" || text == u"invite" || text == u"invited";
    return closed ? WatchRoomVisibility::Private : WatchRoomVisibility::Public;
}

const Json& roomValueOf(const Json& map, std::initializer_list<std::string_view> keys) {
    return firstNonNullValue(map, keys);
}

Json watchRoomResultMap(const Json& reply) {
    const Json& result = jsonValueAt(reply, "result");
    return result.is_object() ? result : Json::object();
}

bool decorationsAllowed(qint64 userGroup, std::optional<bool> decorActive) {
    return decorActive.value_or(userGroup == 1);
}

QString memberFrameKey(const QString& profileFrameKey, const QString& rankFrameKey, qint64 rankFrameYearMonth,
                       bool allowed) {
    MemberDecor member;
    member.decorationsAllowed = allowed;
    member.frameKey = profileFrameKey;
    member.rankFrameKey = rankFrameKey;
    member.rankFrameMonth = rankFrameYearMonth;
    return memberFrameKey(member).value_or(QString());
}

}  // namespace quorvinel
