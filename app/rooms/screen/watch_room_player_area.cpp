#include "rooms/screen/watch_room_player_area.h"

#include "core/texts/translate.h"

namespace quorvinel {

RoomPlayerAreaValues roomPlayerArea(const RoomPlayerAreaInputs& in) {
    RoomPlayerAreaValues v;
    v.adHold = in.voicePlayer && (in.adHoldActive || in.serverHoldFresh);
    if (in.voicePlayer)
        v.playing = in.adHoldActive ? in.adHoldResumePlaying : in.kodikPlayRequested.value_or(in.roomPlaying);
    else
        v.playing = in.roomPlaying;
    v.buttonPlaying = in.voicePlayer ? v.playing : in.controllerPlaying.value_or(in.roomPlaying);
    v.dictatingInHiddenChat = !in.chatVisible && (in.dictationListening || in.sendingDictation);
    if (v.dictatingInHiddenChat)
        v.overlayVisible = true;
    else if (v.adHold || in.composerFocused)
        v.overlayVisible = false;
    else
        v.overlayVisible = in.controlsVisible || !v.playing;
    v.adClickThrough = v.adHold && !v.dictatingInHiddenChat;

    const bool covered = v.adClickThrough;
    v.surfaceTaps = !(in.voicePlayer && covered);
    v.infoChips = !in.userLeads && v.overlayVisible;
    v.centerButton = in.userLeads && v.overlayVisible && !covered;
    // An internal room's press needs a player that can take it: without one
    // the button is shown unavailable rather than dropping the press.
    v.centerEnabled = in.userLeads && !v.adHold && (in.voicePlayer || in.controllerPlaying.has_value());
    v.resyncButton = !covered && in.needsResync;
    v.episodeBar = in.userLeads && !covered;
    v.bubbles = !covered && !in.chatVisible && in.hasBubbles;
    v.dictationButton = !covered && !in.chatVisible;
    v.readyBanner = !covered && !in.chatVisible && v.overlayVisible;
    v.controlBar = !covered;

    v.bannerBottom = v.overlayVisible ? (in.wideLayout ? 86 : 154) : 24;
    v.bubblesBottom = v.overlayVisible ? (in.wideLayout ? 142 : 216) : 24;
    v.resyncBottom = v.overlayVisible ? 98 : 18;

    const bool known = in.episodeCount >= 1;
    v.previousEnabled = known && in.episodeIndex >= 1;
    v.nextEnabled = known && in.episodeIndex < qint64(in.episodeCount) - 1;
    v.episodeListEnabled = in.voicePlayer || known;
    return v;
}

QString roomEpisodeLabel(qint64 episodeIndex) {
    if (episodeIndex < 0) return translateText(QStringLiteral("Серия"));
    return translateTextWith(QStringLiteral("Серия {number}"), {{QStringLiteral("number"), QString::number(episodeIndex + 1)}});
}

}  // namespace quorvinel
