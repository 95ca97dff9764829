#pragma once

// Texts of the voice-over catalogs: the range of a translation's episodes
// and a watch position.

#include "core/voiceover/kodik_catalog.h"

#include <QString>

namespace quorvinel {

// "first-last", or "last" alone, or "0" without episodes.
QString episodeRangeLabel(const KodikTranslation& translation);
// "m:ss" below an hour, else "h:mm:ss"; seconds clamped to 0..86400.
QString formatProgressTime(qint64 seconds);

}  // namespace quorvinel
