#pragma once

// What the landing page's featured tournament card shows, derived from the
// record when the card is built: the pills, the metrics, the action row, the
// notification toggle's texts and the leader block. Texts come translated.

#include "games/tournaments/tournament_records.h"

#include <QString>
#include <QVariantMap>

namespace quorvinel {

// "Раунд —" below round 1, "Раунд {c}" without a total, else "Раунд {c}/{t}".
QString tournamentFeaturedRoundValue(const Tournament& t);
// The narrow action row's label: a finished-looking label ("Смотреть
// результаты") reads on two lines, its first space made a line break.
QString tournamentFeaturedNarrowLabel(const QString& translated, bool active);
// Keys: id, title, active, canSubscribe, finished, pills [{label, active}],
// entriesValue, roundValue, thirdLabel, mainLabel, narrowLabel, mainIcon,
// mainSemantic, toggleOnTip, toggleOffTip, toggleOffSemantic… (see the .cpp).
QVariantMap tournamentFeaturedModel(const Tournament& t, const QString& languageCode);
// The landing page's colours by role: light, surface, card, border, text,
// mutedText, accent, shadow, backdropWash, page.
QVariantMap tournamentLandingPalette(bool dark);

}  // namespace quorvinel
