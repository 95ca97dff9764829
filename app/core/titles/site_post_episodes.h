#pragma once

// A site post's episode list ("paluerfull", else a "series_list" map), the
// trailer test, the order episodes are listed in, and its categories given
// as a list, a map or a text.

#include "core/json.h"
#include "core/titles/anime_records.h"

#include <QList>

#include <functional>
#include <optional>

namespace quorvinel {

// The site's player list: "[video=link||title,link||title,...]".
QList<AnimeEpisodeLink> parseEpisodePlayerField(const Json& raw);
bool isTrailerEpisode(const AnimeEpisodeLink& episode);
// A new list in episode order (a stable sort on the labels' readings).
QList<AnimeEpisodeLink> sortEpisodeLinks(const QList<AnimeEpisodeLink>& links);

// Adds a category, or fills the empty name of one already listed.
void addCategory(QList<AnimeCategory>& list, std::optional<qint64> id, const std::optional<QString>& name);
// Calls `add` for every category the post's "category" value names.
void collectCategories(const Json& raw,
                       const std::function<void(std::optional<qint64>, const std::optional<QString>&)>& add);

}  // namespace quorvinel
