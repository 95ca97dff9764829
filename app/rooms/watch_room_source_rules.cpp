#include "rooms/watch_room_source_rules.h"

#include "core/values/ecma_regex.h"
#include "rooms/watch_room_roles.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <utility>

namespace quorvinel {
namespace {

const std::pair<const char*, const char*> kRoomPlayerParams[] = {
    {"hide_selectors", "true"},    {"translations", "false"},    {"hide_controls", "true"},
    {"controls", "false"},         {"player_controls", "false"}, {"hide_buttons", "true"},
    {"hide_play_button", "true"},  {"play_button", "false"},     {"hide_share", "true"},
    {"hide_share_button", "true"}, {"share", "false"},           {"only_season", "true"},
    {"autoplay", "1"},             {"overlay", "false"},         {"poster", "false"},
};

// The room decides the position and the voice: the page must not resume or
// re-order on its own.
const char* const kRoomDroppedParams[] = {
    "continue",      "from_continue", "no_continue", "start_from",         "time",
    "start_from_continue", "episode_continue", "continue_time", "last_time", "saved_time",
    "prioritize_translations", "unprioritize_translations", "auto_translation",
};

void setPair(KodikQueryPairs& pairs, const QString& key, const QString& value) {
    bool found = false;
    for (qsizetype i = 0; i < pairs.size();) {
        if (pairs[i].first != key) {
            ++i;
            continue;
        }
        if (found) {
            pairs.removeAt(i);
            continue;
        }
        pairs[i].second = value;
        found = true;
        ++i;
    }
    if (!found) pairs.append({key, value});
}

void removePair(KodikQueryPairs& pairs, const QString& key) {
    pairs.removeIf([&key](const auto& pair) { return pair.first == key; });
}

std::optional<QUrl> absoluteUrl(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

enum class EpisodeOrder { EpisodeFirst, QualityFirst };

QString buildPageLink(QString link, qint64 episodeIndex, const QString& qualityLabel, const QString& translationId,
                      EpisodeOrder order) {
    link = trimmedText(link);
    if (link.isEmpty()) return {};
    if (link.startsWith(QLatin1String("//"))) link.prepend(QLatin1String("https:"));
    std::optional<QUrl> url = absoluteUrl(link);
    if (!url) return link;
    KodikQueryPairs pairs = kodikQueryPairs(*url);
    setRoomPlayerParams(pairs);
    const QString voice = trimmedText(translationId);
    if (!voice.isEmpty()) setPair(pairs, QStringLiteral("only_translations"), voice);
    const QString quality = normalizeQualityLabel(qualityLabel);
    const auto setQuality = [&] {
        if (quality == u"Авто")
            removePair(pairs, QStringLiteral("quality"));
        else
            setPair(pairs, QStringLiteral("quality"), quality);
    };
    if (order == EpisodeOrder::QualityFirst) setQuality();
    if (order == EpisodeOrder::QualityFirst || episodeIndex >= 0)
        setPair(pairs, QStringLiteral("episode"), QString::number(episodeIndex + 1));
    if (order == EpisodeOrder::EpisodeFirst) setQuality();
    if (url->path().isEmpty()) url->setPath(QStringLiteral("/"));
    return replaceKodikQuery(*url, pairs);
}

bool hasQueryKey(const QString& link, const char* key) {
    const std::optional<QUrl> url = absoluteUrl(link);
    return url && QUrlQuery(*url).hasQueryItem(QLatin1String(key));
}

}  // namespace

void setRoomPlayerParams(KodikQueryPairs& pairs) {
    KodikQueryPairs collapsed;
    for (const auto& pair : pairs) setPair(collapsed, pair.first, pair.second);
    setPair(collapsed, QStringLiteral("uid"), kodikPartnerId());
    for (const auto& [key, value] : kRoomPlayerParams) setPair(collapsed, QLatin1String(key), QLatin1String(value));
    for (const char* key : kRoomDroppedParams) removePair(collapsed, QLatin1String(key));
    pairs = std::move(collapsed);
}

QString normalizeRoomLink(const QString& input) {
    QString text = trimmedText(input);
    if (text.isEmpty()) return text;
    if (text.startsWith(QLatin1String("[video="))) {
        text = text.mid(7);
        if (text.endsWith(u']')) text.chop(1);
    }
    if (const qsizetype at = text.indexOf(QLatin1String("video=")); at >= 0) text = text.mid(at + 6);
    text.remove(u'"');
    if (const qsizetype at = text.indexOf(QLatin1String("||")); at >= 0) text.truncate(at);
    if (const qsizetype at = text.indexOf(u']'); at >= 0) text.truncate(at);
    if (text.startsWith(QLatin1String("//"))) text.prepend(QLatin1String("https:"));
    return trimmedText(text);
}

QString roomLinkQuality(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("/(2160p|1440p|1080p|720p|480p|360p)/?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString link = normalizeRoomLink(text);
    if (link.isEmpty()) return {};
    const QUrl url(link, QUrl::StrictMode);
    const QString path = url.isValid() ? url.path() : link;
    const QRegularExpressionMatch match = pattern.match(path);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString preferTitleQuality(const QString& roomLink, const QString& titleLink) {
    const QString a = normalizeRoomLink(roomLink);
    const QString b = normalizeRoomLink(titleLink);
    if (b.isEmpty()) return a;
    if (a.isEmpty()) return b;
    // A link that names its own episode, season or voice-over stays as it is.
    if (hasQueryKey(a, "episode") || hasQueryKey(a, "season") || hasQueryKey(a, "only_translations")) return a;
    const QString quality = roomLinkQuality(b);
    if (quality.isEmpty() || quality == roomLinkQuality(a)) return a;
    const QUrl urlA(a, QUrl::StrictMode);
    const QUrl urlB(b, QUrl::StrictMode);
    if (!urlA.isValid() || !urlB.isValid()) return b;
    if (!urlA.scheme().isEmpty() && !urlA.host().isEmpty() && !urlB.path().isEmpty()) {
        QUrl merged = urlA;
        merged.setPath(urlB.path());
        return merged.toString();
    }
    return b;
}

QString baseRoomLink(const WatchRoom& room, const QString& titleKodikLink) {
    QString link = trimmedText(room.sourceUrl);
    if (link.isEmpty()) link = trimmedText(room.kodikUrl);
    const QString title = trimmedText(titleKodikLink);
    return title.isEmpty() ? normalizeRoomLink(link) : preferTitleQuality(link, title);
}

QString kodikLinkFor(const QString& link, qint64 episodeIndex, const QString& qualityLabel,
                     const QString& translationId) {
    return buildPageLink(link, episodeIndex, qualityLabel, translationId, EpisodeOrder::EpisodeFirst);
}

QString roomKodikPageLink(const QString& link, qint64 episodeIndex, const QString& qualityLabel,
                          const QString& translationId) {
    return buildPageLink(link, episodeIndex, qualityLabel, translationId, EpisodeOrder::QualityFirst);
}

QString normalizeQualityLabel(const QString& label) { return shownQualityLabel(label); }

QString internalSourceUrl(const WatchRoom& room) {
    const QString episode = trimmedText(room.episodeUrl);
    return episode.isEmpty() ? trimmedText(room.sourceUrl) : episode;
}

QString roomSourceKey(const WatchRoom& room, qint64 episodeIndex, const QString& url) {
    return room.id + u'|' + QString::number(episodeIndex) + u'|' +
           QString::number(qHash(trimmedText(url), size_t(0)), 16);
}

bool isRoomMediaUrl(const QString& text) {
    const QUrl url(trimmedText(text), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool isRoomPlayerPageUrl(const QString& text) {
    const QUrl url(trimmedText(text), QUrl::StrictMode);
    if (!url.isValid() || !isKodikPlayerHost(url.host())) return false;
    const QString scheme = url.scheme().toLower();
    // Plain http only on a loopback name, as the voice-over frame allows it.
    return scheme == u"https" ||
           (scheme == u"http" && url.host().toLower().endsWith(QLatin1String(".localhost")));
}

}  // namespace quorvinel
