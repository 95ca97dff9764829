#include "rooms/kodik/watch_room_kodik_url.h"

#include "core/voiceover/kodik_links.h"
#include "player/kodik/kodik_player_url_rules.h"

#include <QUrl>

#include <utility>

namespace quorvinel {
namespace {

const std::pair<const char*, const char*> kRoomPlayerParams[] = {
    {"hide_selectors", "true"},  {"translations", "false"},    {"hide_controls", "true"},
    {"controls", "false"},       {"player_controls", "false"}, {"hide_buttons", "true"},
    {"hide_play_button", "true"}, {"play_button", "false"},    {"hide_share", "true"},
    {"hide_share_button", "true"}, {"share", "false"},         {"only_season", "true"},
    {"autoplay", "1"},           {"overlay", "false"},         {"poster", "false"},
};

const char* const kRoomDroppedParams[] = {
    "continue",  "from_continue", "no_continue", "start_from", "time", "start_from_continue", "episode_continue",
    "continue_time", "last_time", "saved_time", "prioritize_translations", "unprioritize_translations",
    "auto_translation",
};

void setPair(KodikQueryPairs& pairs, const QString& key, const QString& value) {
    for (auto& pair : pairs) {
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    }
    pairs.append({key, value});
}

}  // namespace

QString buildWatchRoomKodikUrl(const QString& playerLink) {
    const QString normalized = normalizeKodikLink(playerLink);
    QUrl url(normalized);
    if (!url.isValid() || url.scheme().isEmpty()) return normalized;

    KodikQueryPairs pairs;
    // Repeated keys collapse to one, the last value in the first one's place.
    for (const auto& pair : kodikQueryPairs(url)) setPair(pairs, pair.first, pair.second);
    setPair(pairs, QStringLiteral("uid"), kodikPartnerId());
    for (const auto& [key, value] : kRoomPlayerParams) setPair(pairs, QLatin1String(key), QLatin1String(value));
    for (const char* key : kRoomDroppedParams) {
        pairs.removeIf([key](const auto& pair) { return pair.first == QLatin1String(key); });
    }
    if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
    return replaceKodikQuery(url, pairs);
}

QString buildRoomKodikLink(const QString& link, qint64 episodeIndex, const QString& qualityLabel,
                           const QString& voiceTranslationId) {
    if (link.trimmed().isEmpty()) return {};
    QString url = buildWatchRoomKodikUrl(link);
    const QString voice = voiceTranslationId.trimmed();
    if (!voice.isEmpty()) url = KodikPlayerUrlRules::setQueryParam(url, QStringLiteral("only_translations"), voice);
    const QString quality = qualityLabel.trimmed();
    const QString lower = quality.toLower();
    if (quality.isEmpty() || lower == u"авто" || lower == u"auto")
        url = KodikPlayerUrlRules::removeQueryParam(url, QStringLiteral("quality"));
    else
        url = KodikPlayerUrlRules::setQueryParam(url, QStringLiteral("quality"), quality);
    return KodikPlayerUrlRules::setQueryParam(url, QStringLiteral("episode"), QString::number(episodeIndex + 1));
}

}  // namespace quorvinel
