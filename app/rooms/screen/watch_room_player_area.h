#pragma once

// What the room's player area shows over the video, worked out from the
// screen's fields on every change: which of its layers are there, where the
// bottom ones sit, and what the episode navigator allows.

#include <QString>

#include <optional>

namespace quorvinel {

struct RoomPlayerAreaInputs {
    bool voicePlayer = false;
    bool adHoldActive = false;
    bool serverHoldFresh = false;  // "ad_hold" updated at most 7 s ago
    bool adHoldResumePlaying = false;
    std::optional<bool> kodikPlayRequested;
    bool roomPlaying = false;
    // The internal controller's own state when one is initialised (none
    // while it opens, reopens or has failed).
    std::optional<bool> controllerPlaying;
    bool chatVisible = true;
    bool dictationListening = false;
    bool sendingDictation = false;
    bool composerFocused = false;
    bool controlsVisible = true;
    bool userLeads = false;
    bool needsResync = false;
    bool hasBubbles = false;
    bool wideLayout = false;
    qint64 episodeIndex = 0;
    int episodeCount = 0;
};

struct RoomPlayerAreaValues {
    bool adHold = false;
    bool playing = false;
    bool dictatingInHiddenChat = false;
    bool overlayVisible = false;
    bool adClickThrough = false;
    bool buttonPlaying = false;
    // Layers 2 to 10.
    bool surfaceTaps = false;
    bool infoChips = false;
    bool centerButton = false;
    bool centerEnabled = false;
    bool resyncButton = false;
    bool episodeBar = false;
    bool bubbles = false;
    bool dictationButton = false;
    bool readyBanner = false;
    bool controlBar = false;
    // Distances from the bottom edge (before the safe area).
    int bannerBottom = 24;   // the dictation button and the ready banner
    int bubblesBottom = 24;
    int resyncBottom = 18;
    // The leader's episode navigator.
    bool previousEnabled = false;
    bool nextEnabled = false;
    bool episodeListEnabled = false;
};

RoomPlayerAreaValues roomPlayerArea(const RoomPlayerAreaInputs& in);

// "Серия" below index 0, else "Серия {number}" (translated).
QString roomEpisodeLabel(qint64 episodeIndex);

}  // namespace quorvinel
