#pragma once

#include "core/voiceover/kodik_catalog.h"

#include <QByteArray>
#include <QtGlobal>

#include <initializer_list>
#include <utility>

namespace quorvinel::test {

inline constexpr char kTestPartner[] = "qv0001";
inline constexpr char kPlayerHost[] = "kodik-player.invalid";

// The player settings the tests expect, whatever the build chose.
inline void useTestKodikSettings() {
    qputenv("QUORVINEL_KODIK_PARTNER_ID", kTestPartner);
    qputenv("QUORVINEL_KODIK_HOST_FRAGMENTS", "kodik-player.invalid,kodik-standin.localhost");
}

inline KodikEpisode entry(qint64 first, qint64 last = 0, QString playerUrl = {}) {
    KodikEpisode episode;
    episode.number = first;
    episode.lastNumber = last;
    episode.playerUrl = std::move(playerUrl);
    return episode;
}

inline KodikSeason season(qint64 number, std::initializer_list<KodikEpisode> episodes) {
    KodikSeason made;
    made.number = number;
    made.episodes = episodes;
    return made;
}

// Voice-over 610: season 1 holds 1..6 and 9..12, season 2 the single
// episodes 1 and 2 (listed out of order, as a server may).
inline KodikTranslation testTranslation() {
    KodikTranslation translation;
    translation.id = QStringLiteral("610");
    translation.title = QStringLiteral("Studio");
    translation.baseLink = QStringLiteral("https://kodik-player.invalid/serial/77/hash/720p");
    translation.seasons = {season(2, {entry(2), entry(1)}), season(1, {entry(9, 12), entry(1, 6)})};
    return translation;
}

}  // namespace quorvinel::test
