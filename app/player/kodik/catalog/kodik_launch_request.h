#pragma once

// What the voice-over catalog hands to the watch tab to open the player.

#include "core/progress/kodik_watch_progress.h"
#include "core/voiceover/kodik_catalog.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace quorvinel {

struct KodikLaunchRequest {
    QString url;   // the player URL, never empty
    QString link;  // the episode's source link
    KodikTranslation translation;
    qint64 season = 1;
    qint64 episode = 1;
    std::optional<KodikWatchProgress> resumeProgress;
    bool startFromBeginning = true;
};

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::KodikLaunchRequest)
