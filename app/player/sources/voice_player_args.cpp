#include "player/sources/voice_player_args.h"

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/values/ecma_regex.h"
#include "player/kodik/kodik_resume_entry.h"

namespace quorvinel::player {
namespace {

VoicePlayerLauncher& launcherSlot() {
    static VoicePlayerLauncher launcher;
    return launcher;
}

QString firstNonEmpty(std::initializer_list<QString> texts) {
    for (const QString& text : texts) {
        const QString trimmed = trimmedText(text);
        if (!trimmed.isEmpty()) return trimmed;
    }
    return {};
}

}  // namespace

const KodikEpisode* voiceEpisodeOf(const std::optional<KodikTranslation>& translation, std::optional<qint64> season,
                                   std::optional<qint64> episode) {
    if (!translation || !episode) return nullptr;
    const KodikSeason* found = translation->seasonNumbered(season.value_or(1));
    return found ? found->episodeContaining(*episode) : nullptr;
}

QString firstEpisodeScreenshot(const KodikEpisode* episode) {
    if (!episode) return {};
    for (const QString& address : episode->screenshots) {
        const QString trimmed = trimmedText(address);
        if (!trimmed.isEmpty()) return trimmed;
    }
    return {};
}

QString voicePlayerLinkOf(const VoicePlayerRequest& request) {
    return firstNonEmpty({request.playerUrl, request.kodikUrl});
}

VoicePlayerArgs buildVoicePlayerArgs(const VoicePlayerRequest& request, bool resetMarked) {
    // An entry short of the resume minimum gives nothing: no position, link or voice-over.
    std::optional<KodikWatchProgress> resume = request.resumeEntry;
    if (resume && resume->positionSeconds < kVoiceResumeMinSeconds) resume.reset();
    VoicePlayerArgs args;
    args.playerUrl = firstNonEmpty({request.playerUrl, resume ? resume->iframeUrl : QString(), request.kodikUrl});
    args.title = request.title;
    args.animeId = request.animeId;
    args.posterUrl = request.posterUrl;
    args.startFromBeginning = resetMarked || request.startOver;
    args.startPositionSeconds = !args.startFromBeginning && resume ? resume->positionSeconds : 0;
    if (request.storedEntry) args.storageSnapshot = request.storedEntry->windowsStorageSnapshot;
    else if (resume) args.storageSnapshot = resume->windowsStorageSnapshot;
    args.episode = request.episode;
    args.season = request.season;
    std::optional<qint64> translationId = request.translation ? request.translation->numericId() : std::nullopt;
    if (!translationId && resume) translationId = resume->translationId;
    args.translationId = translationId;
    args.translationTitle = firstNonEmpty({request.translation ? request.translation->displayTitle() : QString(),
                                           resume ? resume->translationTitle : QString()});
    // The viewer chose this voice-over: the page keeps it.
    args.lockTranslation = true;
    args.translation = request.translation;
    args.sourceLink = firstNonEmpty({request.sourceLink, request.kodikUrl});
    const KodikEpisode* entry = voiceEpisodeOf(request.translation, args.season, args.episode);
    args.episodeTitle = entry ? entry->label() : QString();
    args.screenshotUrl = firstEpisodeScreenshot(entry);
    return args;
}

Task<bool> consumeVoicePlayerResetMark(qint64 animeId) {
    if (animeId < 1) co_return false;
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const QString key = voicePlayerResetKey(animeId);
    bool marked = false;
    try {
        marked = store->getBool(key).value_or(false);
    } catch (const std::exception&) {
        // A value of another type is no mark.
        marked = false;
    }
    if (!marked) co_return false;
    co_await store->remove(key);
    co_await KodikWatchProgressStore::instance().clearTitleProgress(animeId);
    co_return true;
}

Task<VoicePlayerArgs> prepareVoicePlayerArgs(VoicePlayerRequest request) {
    // Read before a reset clears the store: the screen gets the title's page storage either way.
    request.storedEntry = co_await readLatestTitleProgress(request.animeId);
    const bool reset = co_await consumeVoicePlayerResetMark(request.animeId);
    // Starting an episode over forgets where it was left.
    if (!reset && request.startOver && request.episode.value_or(0) > 0) {
        co_await KodikWatchProgressStore::instance().forgetEpisodeProgress(request.animeId, *request.episode,
                                                                           request.season);
    }
    co_return buildVoicePlayerArgs(request, reset);
}

void setVoicePlayerLauncher(VoicePlayerLauncher launcher) { launcherSlot() = std::move(launcher); }

bool hasVoicePlayerLauncher() { return bool(launcherSlot()); }

Task<void> launchVoicePlayer(VoicePlayerArgs args, VoicePlayerPresence presence) {
    const VoicePlayerLauncher launcher = launcherSlot();
    if (!launcher) throw StateException(QStringLiteral("no voice-over player launcher"));
    if (presence.start) presence.start();
    std::exception_ptr failure;
    try {
        co_await launcher(std::move(args));
    } catch (...) {
        failure = std::current_exception();
    }
    if (presence.stop) presence.stop();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace quorvinel::player
