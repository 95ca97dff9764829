#pragma once

// How the TV player names its episodes (the rail's number badge and title,
// the header's subtitle) and finds one by a typed number.

#include "tv/player/tv_episode_rail.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel::tv {

// The short number of rail card i: the display label, else the numbers
// ("12-13"), else its place in the title's list; empty outside the rail.
QString tvEpisodeNumberLabel(const TvEpisodeRail& rail, int i);
// "Серия {number}", "Серии {first}-{last}", or for an episode without numbers
// its own title, its label or "Спецвыпуск".
QString tvEpisodeTitle(const TvEpisodeRail& rail, int i);
// The distinct positive numbers a search may match, in order of appearance.
QList<int> tvEpisodeSearchNumbers(const TvEpisodeRail& rail, int i);
// An exact number first, then a number starting with the digits, then the
// digits anywhere in the card's texts.
std::optional<int> findTvEpisodeBySearch(const TvEpisodeRail& rail, const QString& text);

// The same digit groups and "сер" in one of them, or an empty or equal name.
bool isEpisodeNameRedundant(const QString& name, const QString& title);
// The title of rail index i with the entry's own name after " • " when the
// name adds something; "TV-плеер Quorvinel" outside the rail.
QString tvEpisodeTitleWithName(const TvEpisodeRail& rail, int i);
// The header's second line for the current episode.
QString tvEpisodeSubtitle(const TvEpisodeRail& rail, int currentIndex);

}  // namespace quorvinel::tv
