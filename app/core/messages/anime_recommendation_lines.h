#pragma once

// The texts and pictures a recommended title shows with: in message cards and
// in the rows of the title picker. Items come from other users' messages, so
// posters pass only as web addresses the app may load.

#include "core/messages/message_body.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace quorvinel {

inline constexpr int kMaxTitlesPerRecommendation = 5;

// "{count} серия", "{count} серии" or "{count} серий" by the Russian rule.
QString recommendationEpisodeCountTemplate(qint64 count);

// The count's template filled, else the trimmed label, else
// "Серии уточняются"; then " · " and the year when one is set.
QString recommendationEpisodesLine(const AnimeRecommendationItem& item);

// The poster to load: http(s) only, after the media normalisation; a
// loopback host only when it is the API's own. Empty for anything else.
QString recommendationPosterUrl(const QString& raw);

// The number of episodes a free label names ("12 серий", "Серия 7"), the
// last one found; 0 when none.
int episodeCountFromLabel(const QString& label);

// One row for a view: postId, title, posterUrl (safe), episodesLine.
QVariantMap recommendationRowForView(const AnimeRecommendationItem& item);

// What a message card shows of an attachment's items: at most 5 distinct
// valid titles as rows, with the header texts; "titles" is empty when
// nothing is left, and the card then shows nothing.
QVariantMap recommendationCardForView(const QList<AnimeRecommendationItem>& items);

}  // namespace quorvinel
