#pragma once

// What the voice-over player screen is opened with; fixed for its life.

#include "core/voiceover/kodik_catalog.h"

#include <QString>

#include <optional>

namespace quorvinel {

struct KodikPlayerScreenArguments {
    // The player link the screen starts from.
    QString playerUrl;
    QString title;
    qint64 animeId = 0;  // polling and saving only above 0
    // A stored position of the title is not applied at start.
    bool startFromBeginning = false;
    std::optional<qint64> startPositionSeconds;
    std::optional<qint64> episode;
    std::optional<qint64> season;
    std::optional<qint64> translationId;
    QString translationTitle;
    // The frame's web storage as JSON text, handed to the page host.
    QString storageSnapshot;
    // The screen's own translation wins over the one the page reports.
    bool lockTranslation = false;
    // Its seasons make the playlist; without it there is none.
    std::optional<KodikTranslation> translation;
    QString episodeTitle;
    QString screenshotUrl;
    QString posterUrl;
    // The title's raw voice-over link.
    QString sourceLink;
};

}  // namespace quorvinel
