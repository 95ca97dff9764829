#pragma once

// How the voice-over player screen derives the URLs its page loads: the
// first URL, the URL of another episode, the playlist item standing for an
// episode, and query editing. Reads only the inputs it is made with; none of
// it fails. A link that does not parse with a scheme and a host is edited as
// text.

#include "player/kodik/kodik_player_screen_arguments.h"
#include "player/kodik/kodik_playlist_item.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// Whether the page may frame `url`: http or https on a host of the player
// service, plain http only on a "*.localhost" host. Anything else (a
// "javascript:" text, a file, another site) would run beside the bridge in
// the page's own origin.
bool isAllowedKodikFrameUrl(const QString& url);

class KodikPlayerUrlRules {
public:
    // `episode` and `season` are the screen's current marks.
    KodikPlayerUrlRules(KodikPlayerScreenArguments arguments, QList<KodikPlaylistItem> playlist, bool isTv,
                        std::optional<qint64> episode, std::optional<qint64> season);

    const QList<KodikPlaylistItem>& playlistEpisodes() const { return playlist_; }

    // The URL the screen's page loads first.
    QString initialPlayerUrl(const QString& link) const;
    // The URL of another episode or season.
    QString buildPlayerUrl(const std::optional<QString>& explicitLink, std::optional<qint64> episode,
                           std::optional<qint64> season) const;
    // The first item holding the episode (1 or more), of the season when
    // that is 1 or more.
    std::optional<KodikPlaylistItem> playlistEntryFor(std::optional<qint64> episode,
                                                      std::optional<qint64> season) const;
    // The item holding the episode, else the nearest one before it, else
    // after it: in the season first, then over all seasons, else the first
    // item. Without an episode, the season's first item.
    std::optional<KodikPlaylistItem> nearestPlaylistEntry(std::optional<qint64> episode,
                                                          std::optional<qint64> season) const;

    // The partner id of the screen's player link, else the build's.
    QString partnerUid() const;
    // The URL of `episode` (or the item's first one when the item does not
    // hold it) of the item, composed from the item's and the translation's
    // links, then the screen's, then `extraLink`; empty without a
    // translation or a usable link.
    QString composeEpisodeUrl(const KodikPlaylistItem& item, qint64 episode, qint64 startPositionSeconds = 0,
                              const QString& extraLink = QString()) const;

    // The link cleaned, without resume and voice-over preference keys.
    static QString cleanPlayerLink(const QString& link);
    // Parsed URLs keep one value per key (the last one, in the first one's
    // place); other text is edited item by item.
    static QString setQueryParam(const QString& url, const QString& key, const QString& value);
    static QString removeQueryParam(const QString& url, const QString& key);

private:
    KodikPlayerScreenArguments arguments_;
    QList<KodikPlaylistItem> playlist_;
    bool isTv_ = false;
    std::optional<qint64> episode_;
    std::optional<qint64> season_;
};

}  // namespace quorvinel
