#pragma once

// The one-line summary of a title's franchise on the phone page: seasons,
// episodes and years, read from the record's texts.

#include "core/titles/anime_details.h"

#include <QList>
#include <QString>

#include <optional>
#include <set>

namespace quorvinel {

// The largest episode count of the first text that names one above 0.
std::optional<int> maxEpisodeCountIn(const QList<std::optional<QString>>& texts);
// Adds every year 1900..2099 that stands alone in `text`.
void collectYears(const std::optional<QString>& text, std::set<int>& years);
// "{n} сезон…  ·  {n} эпизод…  ·  2019–2023", translated.
QString watchOrderSummary(const AnimeDetails& title);

}  // namespace quorvinel
