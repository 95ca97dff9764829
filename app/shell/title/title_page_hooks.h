#pragma once

// What the title page embeds from areas built after it, filled at start-up
// by those areas; an empty address leaves the page's own stand-in.

#include <QUrl>

namespace quorvinel {

struct TitlePageHooks {
    // The comments sheet (properties postId, initialCommentCount,
    // composerFocusRequest), inline and in the full-screen sheet.
    QUrl commentsSheetSource;
    // The TV player (properties anime, initialEpisodeIndex,
    // startPositionSeconds, offlineMode) and the TV voice-over screen
    // (property anime); without the latter the voice-over player opens.
    QUrl tvPlayerScreenSource;
    QUrl tvVoiceScreenSource;
    // The "Комнаты" tab (property anime).
    QUrl watchRoomsTabSource;

    static TitlePageHooks& instance();
    static void resetForTesting();
};

}  // namespace quorvinel
