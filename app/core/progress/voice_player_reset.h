#pragma once

#include <QString>

namespace quorvinel {

// The mark that makes the voice-over player start a title from the
// beginning on its next opening ("kodik_player_reset_on_next_open_<id>").
inline QString voicePlayerResetKey(qint64 animeId) {
    return QStringLiteral("kodik_player_reset_on_next_open_") + QString::number(animeId);
}

}  // namespace quorvinel
