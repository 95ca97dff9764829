#pragma once

// The route from the watch tab to the voice-over player: the screen's
// arguments made from the viewer's selection, the title and its stored
// voice-over progress, the one-shot reset mark, and the hook that shows the
// screen.

#include "core/progress/voice_player_reset.h"
#include "core/async/task.h"
#include "core/progress/kodik_watch_progress.h"
#include "core/voiceover/kodik_catalog.h"
#include "player/kodik/kodik_player_screen_arguments.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvinel::player {

// The reset mark's key lives with the progress stores, which clearing sets.
using quorvinel::voicePlayerResetKey;

// The voice-over screen takes exactly these.
using VoicePlayerArgs = KodikPlayerScreenArguments;

// A stored position counts from 3 s on.
inline constexpr qint64 kVoiceResumeMinSeconds = 3;

struct VoicePlayerRequest {
    // The title.
    qint64 animeId = 0;
    QString title;
    QString posterUrl;
    QString kodikUrl;  // the title's own voice-over link
    // The selection.
    QString playerUrl;
    QString sourceLink;
    std::optional<KodikTranslation> translation;
    std::optional<qint64> season;
    std::optional<qint64> episode;
    bool startOver = false;
    // The entry the selection resumes from; none when it chose not to resume.
    std::optional<KodikWatchProgress> resumeEntry;
    // The title's stored entry, whatever its position, as it was before a
    // reset cleared it: its page storage goes to the screen.
    std::optional<KodikWatchProgress> storedEntry;
};

// The link the opening can go on with before any progress is read: the
// selection's, else the title's; empty when the player is unavailable.
QString voicePlayerLinkOf(const VoicePlayerRequest& request);


// The arguments of the screen. `resetMarked`: the reset mark was consumed
// for this opening, so the screen starts over.
VoicePlayerArgs buildVoicePlayerArgs(const VoicePlayerRequest& request, bool resetMarked);

// The entry of `translation`'s season `season` that contains `episode`.
const KodikEpisode* voiceEpisodeOf(const std::optional<KodikTranslation>& translation, std::optional<qint64> season,
                                   std::optional<qint64> episode);
// The first screenshot address of the episode that is not empty after
// trimming; empty without one.
QString firstEpisodeScreenshot(const KodikEpisode* episode);

// Reads the title's reset mark; when it is set, removes it and clears the
// title's stored voice-over progress. False for ids below 1.
Task<bool> consumeVoicePlayerResetMark(qint64 animeId);
// Reads the title's stored entry into the request, then
// consumeVoicePlayerResetMark, then buildVoicePlayerArgs.
Task<VoicePlayerArgs> prepareVoicePlayerArgs(VoicePlayerRequest request);

// Shows the voice-over screen and completes when it has closed. The shell
// registers it at start.
using VoicePlayerLauncher = std::function<Task<void>(VoicePlayerArgs)>;
void setVoicePlayerLauncher(VoicePlayerLauncher launcher);
bool hasVoicePlayerLauncher();

// Runs while the screen is shown: the watch presence of the title.
struct VoicePlayerPresence {
    std::function<void()> start;
    std::function<void()> stop;
};

// Starts the presence, shows the screen through the launcher and stops the
// presence when it has closed, also when showing it failed (the failure
// then propagates). Without a launcher it fails with StateException.
Task<void> launchVoicePlayer(VoicePlayerArgs args, VoicePlayerPresence presence = {});

}  // namespace quorvinel::player
