#pragma once

// How the inline player names an episode: "Серия {number}" in the app
// language, and the episode's own title after " • " only when that title
// says more than its number (titles on the service often just repeat it:
// 7, Серия 7, 7 серия, Episode 7).

#include "core/titles/anime_details.h"

#include <QString>

#include <optional>

namespace quorvinel::watch {

// Both texts normalise to the same non-empty text.
bool sameNormalizedText(const QString& a, const QString& b);
// Lower-cased, the episode words replaced by a space, then everything but
// digits and Latin and Cyrillic letters dropped: "Эпизод 7" gives "эпизод7".
QString captionLetters(const QString& text);
// The numbers of the text, "," read as ".", joined by "|": "Серии 12, 13"
// gives "12|13"; a text without digits gives "".
QString captionNumbers(const QString& text);

// "Серия {number}" for an index in range, else "Серия пока не выбрана".
QString episodeNumberCaption(const AnimeDetails& anime, int index);
// The number caption and, when it adds something, the episode's title;
// the title's name for an index out of range.
QString episodeCaptionAt(const AnimeDetails& anime, int index);
// The caption of the current episode for the controls overlay.
QString playerCaption(const AnimeDetails& anime, const std::optional<AnimeEpisodeLink>& current, int currentIndex);

}  // namespace quorvinel::watch
