// The leader's episode switching: the next episode, a chosen one, in a
// voice room (a new Kodik link with the voice-over of that episode) and in
// an internal room (the episode's stream with this member's quality, after
// the episode's ad break).

#include "core/async/clock.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "core/voiceover/kodik_links.h"
#include "rooms/kodik/watch_room_kodik_url.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_room_quality_variants.h"
#include "rooms/watch_room_roles.h"
#include "rooms/watch_room_source_rules.h"
#include "rooms/watch_room_voice_options.h"

#include <algorithm>

namespace quorvinel {

const std::optional<AnimeDetails>& WatchRoomScreenState::titleRecordOf() const { return internalPlayer_->titleRecord(); }

int WatchRoomScreenState::episodeCount(const WatchRoom& room) const {
    const std::optional<AnimeDetails>& title = titleRecordOf();
    if (title && !title->episodes().isEmpty()) return int(title->episodes().size());
    if (room.playerType != WatchRoomPlayerType::Voice) return 0;
    qint64 count = room.episodeIndex + 1;
    for (const WatchRoomTranslationOption& option :
         voiceOptions_->cachedOptions(WatchRoomVoiceOptions::voiceOptionsKey(room))) {
        count = std::max({count, option.episode, option.episodeCount});
    }
    return int(std::max<qint64>(0, count));
}

QString WatchRoomScreenState::roomKodikLink(const WatchRoom& room, qint64 episodeIndex) const {
    QString base = baseRoomLink(room);
    if (base.isEmpty() && titleRecordOf() && titleRecordOf()->kodikUrl()) base = trimmedText(*titleRecordOf()->kodikUrl());
    if (base.isEmpty()) return {};
    return buildRoomKodikLink(base, episodeIndex, room.qualityLabel, roomVoiceTranslationId(room));
}

void WatchRoomScreenState::playNextEpisode(bool keepPlaying) {
    launch([self = QPointer<WatchRoomScreenState>(this), keepPlaying]() -> Task<void> {
        if (self) co_await self->nextEpisodeSwitch(keepPlaying);
    });
}

Task<void> WatchRoomScreenState::nextEpisodeSwitch(bool keepPlaying) {
    if (!userLeads() || !room_ || episodeSwitching) co_return;
    const int count = episodeCount(*room_);
    const qint64 next = room_->episodeIndex + 1;
    if (count <= 0 || next >= count) co_return;
    QPointer<WatchRoomScreenState> self(this);
    episodeSwitching = true;
    // Down 4 s after the switch, whatever its outcome.
    const auto settle = [this] {
        clock::singleShot(kSwitchSettle, this, [this] { episodeSwitching = false; });
    };
    try {
        co_await switchEpisode(next, keepPlaying);
    } catch (...) {
        if (self) settle();
        throw;
    }
    if (self) settle();
}

Task<void> WatchRoomScreenState::switchEpisode(qint64 index, bool keepPlaying) {
    if (!userLeads() || !room_) co_return;
    QPointer<WatchRoomScreenState> self(this);
    const WatchRoom room = *room_;
    const bool voice = room.playerType == WatchRoomPlayerType::Voice;
    const std::optional<AnimeDetails> title = titleRecordOf();
    const QList<AnimeEpisodeLink> episodes = title ? title->episodes() : QList<AnimeEpisodeLink>{};
    const int count = episodes.isEmpty() ? episodeCount(room) : int(episodes.size());
    if ((!voice && episodes.isEmpty()) || index < 0 || (count >= 1 && index >= count)) co_return;
    const std::optional<AnimeEpisodeLink> entry =
        index < episodes.size() ? std::optional<AnimeEpisodeLink>(episodes[index]) : std::nullopt;

    QString qualityLabel = trimmedText(room.qualityLabel);
    if (qualityLabel.isEmpty()) qualityLabel = QStringLiteral("Авто");
    QString voiceId = roomVoiceTranslationId(room);
    QString voiceTitle = room.voiceTranslationTitle;
    QString episodeTitle = entry ? trimmedText(entry->title) : QString();
    if (episodeTitle.isEmpty()) {
        episodeTitle =
            translateTextWith(QStringLiteral("{number} серия"), {{QStringLiteral("number"), QString::number(index + 1)}});
    }

    QString link;
    if (voice) {
        const std::optional<WatchRoomTranslationOption> option = co_await voiceOptions_->voiceOptionFor(room, index);
        if (!self) co_return;
        const QString sourceUrl = option ? trimmedText(option->sourceUrl) : QString();
        if (option) {
            if (!trimmedText(option->translationId).isEmpty()) voiceId = trimmedText(option->translationId);
            if (!option->displayLabel().isEmpty()) voiceTitle = option->displayLabel();
        }
        link = sourceUrl.isEmpty() ? roomKodikLink(room, index)
                                   : buildRoomKodikLink(sourceUrl, index, qualityLabel, voiceId);
        if (!link.isEmpty() && voiceId.isEmpty()) voiceId = onlyTranslationsOf(link);
    } else {
        if (!entry || trimmedText(entry->link).isEmpty()) co_return;
        link = trimmedText(entry->link);
        const QString chosen = quality_->currentQualityLabel(room);
        if (trimmedText(chosen).toLower() != u"авто") {
            const WatchRoomQualityVariant variant = co_await quality_->resolveQualityVariant(link, chosen);
            if (!self) co_return;
            quality_->setChosenQuality(
                {room.id, trimmedText(variant.label), variant.url.isEmpty() ? link : variant.url, link});
        }
        qualityLabel = QStringLiteral("Авто");
    }
    if (link.isEmpty()) co_return;

    if (!voice) {
        const QString key = episodeKey(room, index, link);
        // Every switch the leader makes shows the break, an episode seen before too.
        co_await internalPlayer_->runAdBreakOnce();
        if (!self) co_return;
        currentEpisodeKey = key;
        // The server echoes this switch back: it reloads nothing.
        internalPlayer_->setOwnSourceSwitchKey(roomSourceKey(room, index, link));
        co_await internalPlayer_->disposeInternalPlayer();
        if (!self) co_return;
    } else {
        clearAdHold();
        kodikPosition = 0;
        maxKodikPosition = 0;
        kodikDuration = 0;
        setKodikPlayRequested(keepPlaying);
        if (!keepPlaying) (void)kodikPause();
        voiceSwitchAt = clock::steadyNow();
        voiceSwitchIndex = index;
    }

    WatchRoomControlValues values;
    values.playerType = room.playerType;
    values.episodeIndex = index;
    values.episodeTitle = episodeTitle;
    values.episodeUrl = voice ? room.episodeUrl : link;
    values.kodikUrl = voice ? link : (title && title->kodikUrl() ? *title->kodikUrl() : room.kodikUrl);
    values.sourceUrl = link;
    values.qualityLabel = qualityLabel;
    values.qualityUrl = link;
    values.voiceTranslationId = voiceId;
    values.voiceTranslationTitle = voiceTitle;
    values.autoNextEnabled = room.autoNextEnabled;
    values.position = 0.0;
    values.duration = 0.0;
    values.isPlaying = keepPlaying;
    co_await sendRoomControl(keepPlaying ? QStringLiteral("next_episode") : QStringLiteral("episode"), std::move(values));
}

}  // namespace quorvinel
