#pragma once

// One pinned favourite title of a profile, as the older pinned list gives it.

#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

struct PinnedFavoriteEntry {
    qint64 postId = 0;
    QString title;      // trimmed; "Без названия" when empty
    QString posterUrl;  // absolute, or empty
    QString listTypeLabel;
    std::optional<qint64> epWatched;
    std::optional<qint64> epTotal;

    static PinnedFavoriteEntry fromJson(const Json& map);
    PinnedFavoriteEntry withPoster(const QString& poster) const;
    bool needsPoster() const { return posterUrl.trimmed().isEmpty() && postId >= 1; }
    bool operator==(const PinnedFavoriteEntry&) const = default;

    static inline const QString kUntitled = QStringLiteral("Без названия");
};

// A title card of any of the server's shapes with its canonical keys set
// ("postId", "title", "posterUrl", "listTypeLabel", "epWatched", "epTotal").
Json normalizePostCardJson(const Json& map);

// A poster link made absolute on the current site; "" for nothing usable
// (mailto: links and bare e-mail addresses too).
QString normalizePosterLink(const QString& text);

}  // namespace quorvinel
