#include "rooms/kodik/watch_room_kodik_url.h"

#include "core/voiceover/kodik_links.h"
#include "rooms/watch_room_source_rules.h"

#include <QUrl>

namespace quorvinel {

QString buildWatchRoomKodikUrl(const QString& playerLink) {
    const QString normalized = normalizeKodikLink(playerLink);
    QUrl url(normalized);
    if (!url.isValid() || url.scheme().isEmpty()) return normalized;

    KodikQueryPairs pairs = kodikQueryPairs(url);
    setRoomPlayerParams(pairs);
    if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
    return replaceKodikQuery(url, pairs);
}

QString buildRoomKodikLink(const QString& link, qint64 episodeIndex, const QString& qualityLabel,
                           const QString& voiceTranslationId) {
    if (link.trimmed().isEmpty()) return {};
    return roomKodikPageLink(buildWatchRoomKodikUrl(link), episodeIndex, qualityLabel, voiceTranslationId);
}

}  // namespace quorvinel
