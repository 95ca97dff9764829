#include "player/kodik/kodik_player_url_rules.h"

#include "core/voiceover/kodik_links.h"

#include <QUrl>

namespace quorvinel {
namespace {

std::optional<QUrl> parsedWithHost(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return std::nullopt;
    return url;
}

bool sameKey(const QString& a, const QString& b) { return a.toLower() == b.toLower(); }

// A query read as one value per key, as a map keeps it: a repeated key's
// last value wins, in the place where the key first appeared; a key set
// again holds its place, a new one goes last.
class QueryParams {
public:
    explicit QueryParams(const QUrl& url) : url_(url) {
        for (const auto& [key, value] : kodikQueryPairs(url)) set(key, value);
    }

    void set(const QString& key, const QString& value) {
        for (auto& pair : pairs_) {
            if (pair.first == key) {
                pair.second = value;
                return;
            }
        }
        pairs_.append({key, value});
    }
    // Every key equal to `key` when both are lower-cased.
    void remove(const QString& key) {
        pairs_.removeIf([&](const QPair<QString, QString>& pair) { return sameKey(pair.first, key); });
    }
    void removeAll(const QStringList& keys) {
        for (const QString& key : keys) remove(key);
    }

    QString text() const {
        if (pairs_.isEmpty()) return url_.toString(QUrl::RemoveQuery | QUrl::FullyEncoded);
        return replaceKodikQuery(url_, pairs_);
    }

private:
    QUrl url_;
    KodikQueryPairs pairs_;
};

qint64 orZero(std::optional<qint64> value) { return value.value_or(0); }

const QStringList kPreferenceKeys = {"prioritize_translations", "unprioritize_translations", "auto_translation"};
const QStringList kTranslationChoiceKeys = {"only_translations", "prioritize_translations",
                                            "unprioritize_translations"};

}  // namespace

bool isAllowedKodikFrameUrl(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    QString host = url.host().toLower();
    if (host.endsWith(u'.')) host.chop(1);
    if (host.isEmpty() || !isKodikPlayerHost(host)) return false;
    if (scheme == u"https") return true;
    return scheme == u"http" && host.endsWith(QLatin1String(".localhost"));
}

KodikPlayerUrlRules::KodikPlayerUrlRules(KodikPlayerScreenArguments arguments, QList<KodikPlaylistItem> playlist,
                                         bool isTv, std::optional<qint64> episode, std::optional<qint64> season)
    : arguments_(std::move(arguments)), playlist_(std::move(playlist)), isTv_(isTv), episode_(episode),
      season_(season) {}

QString KodikPlayerUrlRules::cleanPlayerLink(const QString& link) {
    const QString cleaned = normalizeKodikLink(link);
    const std::optional<QUrl> url = parsedWithHost(cleaned);
    if (!url) return cleaned;
    QueryParams params(*url);
    params.removeAll(kodikResumeParamKeys());
    params.removeAll(kPreferenceKeys);
    return params.text();
}

QString KodikPlayerUrlRules::removeQueryParam(const QString& url, const QString& rawKey) {
    const QString key = rawKey.trimmed();
    if (key.isEmpty() || url.isEmpty()) return url;
    if (const std::optional<QUrl> parsed = parsedWithHost(url)) {
        QueryParams params(*parsed);
        params.remove(key);
        return params.text();
    }
    const qsizetype hash = url.indexOf(u'#');
    const QString fragment = hash >= 0 ? url.mid(hash) : QString();
    const QString rest = hash >= 0 ? url.left(hash) : url;
    const qsizetype question = rest.indexOf(u'?');
    if (question < 0) return url;
    QStringList kept;
    for (const QString& item : rest.mid(question + 1).split(u'&')) {
        if (item.isEmpty()) continue;
        const qsizetype eq = item.indexOf(u'=');
        // A malformed escape ("%zz") stays literal text of the name.
        const QString name = decodeKodikQueryComponent(eq >= 0 ? item.left(eq) : item);
        if (!sameKey(name, key)) kept << item;
    }
    QString out = rest.left(question);
    if (!kept.isEmpty()) out += u'?' + kept.join(u'&');
    return out + fragment;
}

QString KodikPlayerUrlRules::setQueryParam(const QString& url, const QString& rawKey, const QString& value) {
    const QString key = rawKey.trimmed();
    if (key.isEmpty()) return url;
    if (const std::optional<QUrl> parsed = parsedWithHost(url)) {
        QueryParams params(*parsed);
        params.set(key, value);
        return params.text();
    }
    const QString removed = removeQueryParam(url, key);
    const qsizetype hash = removed.indexOf(u'#');
    const QString fragment = hash >= 0 ? removed.mid(hash) : QString();
    QString out = hash >= 0 ? removed.left(hash) : removed;
    out += out.contains(u'?') ? u'&' : u'?';
    out += encodeKodikQueryComponent(key) + u'=' + encodeKodikQueryComponent(value);
    return out + fragment;
}

std::optional<KodikPlaylistItem> KodikPlayerUrlRules::playlistEntryFor(std::optional<qint64> episode,
                                                                       std::optional<qint64> season) const {
    if (!episode || *episode < 1) return std::nullopt;
    for (const KodikPlaylistItem& item : playlist_) {
        if (item.holds(*episode) && (orZero(season) < 1 || item.season == *season)) return item;
    }
    return std::nullopt;
}

std::optional<KodikPlaylistItem> KodikPlayerUrlRules::nearestPlaylistEntry(std::optional<qint64> episode,
                                                                           std::optional<qint64> season) const {
    if (playlist_.isEmpty()) return std::nullopt;
    const qint64 s = orZero(season);
    const qint64 n = orZero(episode);
    if (n < 1) {
        if (s < 1) return std::nullopt;
        for (const KodikPlaylistItem& item : playlist_) {
            if (item.season == s) return item;
        }
        return std::nullopt;
    }
    // The item holding n, else the last one ending before it, else the first
    // one starting after it.
    const auto nearestAmong = [n](const QList<const KodikPlaylistItem*>& items) -> const KodikPlaylistItem* {
        const KodikPlaylistItem* before = nullptr;
        const KodikPlaylistItem* after = nullptr;
        for (const KodikPlaylistItem* item : items) {
            if (item->holds(n)) return item;
            if (item->episode.end() < n) before = item;
            if (!after && item->episode.number > n) after = item;
        }
        return before ? before : after;
    };
    if (s >= 1) {
        QList<const KodikPlaylistItem*> ofSeason;
        for (const KodikPlaylistItem& item : playlist_) {
            if (item.season == s) ofSeason << &item;
        }
        if (const KodikPlaylistItem* found = nearestAmong(ofSeason)) return *found;
    }
    QList<const KodikPlaylistItem*> all;
    for (const KodikPlaylistItem& item : playlist_) all << &item;
    if (const KodikPlaylistItem* found = nearestAmong(all)) return *found;
    return playlist_.first();
}

QString KodikPlayerUrlRules::partnerUid() const {
    const QString uid = kodikLinkUid(arguments_.playerUrl);
    return uid.isEmpty() ? kodikPartnerId() : uid;
}

QString KodikPlayerUrlRules::composeEpisodeUrl(const KodikPlaylistItem& item, qint64 episode,
                                               qint64 startPositionSeconds, const QString& extraLink) const {
    if (!arguments_.translation) return {};
    const KodikTranslation& translation = *arguments_.translation;
    return buildKodikPlayerUrl({item.episode.playerUrl, item.episode.link, translation.apiOrBaseLink(),
                                translation.apiBaseLink, translation.baseLink, translation.playerUrl,
                                arguments_.playerUrl, arguments_.sourceLink, extraLink},
                               item.holds(episode) ? episode : item.episode.number, item.season, translation.id,
                               partnerUid(), startPositionSeconds)
        .trimmed();
}

QString KodikPlayerUrlRules::buildPlayerUrl(const std::optional<QString>& explicitLink,
                                            std::optional<qint64> episode, std::optional<qint64> season) const {
    const QString fallback = cleanPlayerLink(arguments_.playerUrl);
    const std::optional<qint64> wanted = episode ? episode : (episode_ ? episode_ : arguments_.episode);
    if (arguments_.translation && orZero(wanted) >= 1) {
        const std::optional<qint64> wantedSeason = season ? season : (season_ ? season_ : arguments_.season);
        std::optional<KodikPlaylistItem> entry = playlistEntryFor(wanted, wantedSeason);
        if (!entry) entry = nearestPlaylistEntry(wanted, wantedSeason);
        if (entry) {
            const QString composed = composeEpisodeUrl(*entry, *wanted, 0, explicitLink.value_or(QString()));
            if (!composed.isEmpty()) return composed;
        }
    }
    if (explicitLink) {
        if (const std::optional<QUrl> url = parseKodikLinkUri(*explicitLink)) {
            const QString host = url->host().toLower();
            const QString family = kodikLinkHostKey(fallback).value_or(QString());
            // Whole host labels, not a fragment anywhere in the name: a
            // host that merely contains the service's name is not the service.
            const bool known = (!family.isEmpty() && isSameHostFamily(host, family)) || isKodikPlayerHost(host);
            if (known && isPlayerLinkPath(url->path())) return cleanPlayerLink(url->toString(QUrl::FullyEncoded));
        }
    }
    return fallback;
}

QString KodikPlayerUrlRules::initialPlayerUrl(const QString& link) const {
    const qint64 requestedEpisode = orZero(arguments_.episode);
    const qint64 requestedSeason = orZero(arguments_.season);
    const bool lock = arguments_.lockTranslation;

    const QString cleaned = normalizeKodikLink(link);
    const QString linkUid = kodikLinkUid(cleaned);
    const QString partner = linkUid.isEmpty() ? kodikPartnerId() : linkUid;

    std::optional<KodikPlaylistItem> entry;
    if (arguments_.translation && requestedEpisode >= 1) {
        entry = nearestPlaylistEntry(requestedEpisode, requestedSeason);
    }
    const bool movedAway =
        entry && (!entry->holds(requestedEpisode) || (requestedSeason >= 1 && entry->season != requestedSeason));
    const qint64 episode =
        entry ? (entry->holds(requestedEpisode) ? requestedEpisode : entry->episode.number) : requestedEpisode;
    const qint64 season = entry ? entry->season : requestedSeason;
    std::optional<qint64> numeric = arguments_.translation ? arguments_.translation->numericId() : std::nullopt;
    const qint64 translationId = numeric ? *numeric : orZero(arguments_.translationId);
    const qint64 plainId = orZero(arguments_.translationId);
    const qint64 start =
        !arguments_.startFromBeginning && !movedAway ? orZero(arguments_.startPositionSeconds) : 0;

    const auto number = [](qint64 n) { return QString::number(n); };
    const QString yes = QStringLiteral("true");
    const QString no = QStringLiteral("false");

    QString edited;
    if (const std::optional<QUrl> url = parsedWithHost(cleaned)) {
        QueryParams params(*url);
        params.removeAll(kodikResumeParamKeys());
        if (!lock) params.removeAll(kTranslationChoiceKeys);
        if (episode >= 1) params.set("episode", number(episode));
        if (season >= 1) params.set("season", number(season));
        if (plainId >= 1) {
            params.set("prioritize_translations", number(plainId));
            params.set("unprioritize_translations", "0");
            if (lock) {
                params.set("only_translations", number(plainId));
                params.set("translations", no);
                params.set("hide_selectors", yes);
                params.removeAll(kPreferenceKeys);
            }
        }
        if (arguments_.translation) {
            if (episode >= 1) {
                params.set("episode", number(episode));
                params.set("only_episode", yes);
            }
            if (season >= 1) params.set("season", number(season));
            if (translationId >= 1) params.set("only_translations", number(translationId));
            params.set("translations", no);
            params.set("hide_selectors", yes);
            params.set("hide_resume_button", yes);
            params.remove("only_season");
            params.removeAll(kPreferenceKeys);
        }
        if (start > 2) params.set("start_from", number(start));
        params.set("uid", partner);
        edited = params.text();
    } else {
        // Text form: the resume keys stay.
        edited = cleaned;
        if (!edited.contains(QLatin1String("uid="))) {
            edited += (edited.contains(u'?') ? QStringLiteral("&uid=") : QStringLiteral("?uid=")) + partner;
        }
        if (!lock) edited = removeQueryParam(edited, "only_translations");
        for (const QString& key : kPreferenceKeys) edited = removeQueryParam(edited, key);
        if (episode >= 1) edited = setQueryParam(edited, "episode", number(episode));
        if (season >= 1) edited = setQueryParam(edited, "season", number(season));
        if (plainId >= 1) {
            if (!lock) {
                edited = setQueryParam(edited, "prioritize_translations", number(plainId));
                edited = setQueryParam(edited, "unprioritize_translations", "0");
            } else {
                edited = setQueryParam(edited, "only_translations", number(plainId));
                edited = setQueryParam(edited, "translations", no);
                edited = setQueryParam(edited, "hide_selectors", yes);
            }
        }
        if (arguments_.translation) {
            if (episode >= 1) {
                edited = setQueryParam(edited, "episode", number(episode));
                edited = setQueryParam(edited, "only_episode", yes);
            }
            if (season >= 1) edited = setQueryParam(edited, "season", number(season));
            if (translationId >= 1) edited = setQueryParam(edited, "only_translations", number(translationId));
            edited = setQueryParam(edited, "translations", no);
            edited = setQueryParam(edited, "hide_selectors", yes);
            edited = setQueryParam(edited, "hide_resume_button", yes);
            edited = removeQueryParam(edited, "only_season");
            for (const QString& key : kPreferenceKeys) edited = removeQueryParam(edited, key);
        }
        if (start > 2) edited = setQueryParam(edited, "start_from", number(start));
    }

    if (entry) {
        edited = setQueryParam(edited, "episode",
                               number(entry->holds(requestedEpisode) ? requestedEpisode : entry->episode.number));
        edited = setQueryParam(edited, "season", number(entry->season));
        edited = setQueryParam(edited, "only_episode", yes);
        edited = setQueryParam(edited, "translations", no);
        edited = setQueryParam(edited, "hide_selectors", yes);
        edited = setQueryParam(edited, "hide_resume_button", yes);
        if (translationId >= 1) edited = setQueryParam(edited, "only_translations", number(translationId));
    }
    edited = setQueryParam(edited, "hide_share", yes);
    edited = setQueryParam(edited, "hide_share_button", yes);
    edited = setQueryParam(edited, "share", no);
    if (isTv_) {
        edited = setQueryParam(edited, "hide_controls", yes);
        edited = setQueryParam(edited, "controls", no);
        edited = setQueryParam(edited, "player_controls", no);
        edited = setQueryParam(edited, "hide_buttons", yes);
        edited = setQueryParam(edited, "hide_play_button", yes);
        edited = setQueryParam(edited, "play_button", no);
        edited = setQueryParam(edited, "overlay", no);
        edited = setQueryParam(edited, "hide_selectors", yes);
        edited = setQueryParam(edited, "translations", no);
    }
    return withKodikPartnerUid(edited, partner);
}

}  // namespace quorvinel
