// The voice-over picker of a voice room (the leader's quick menu and the
// Kodik sheet, the options once they have settled, the choice sent to the
// room), a member's own stream quality in an internal room, and the
// values of the header's widgets.

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "rooms/kodik/watch_room_kodik_url.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/screen/watch_room_widget_rules.h"
#include "rooms/watch_room_playback_rules.h"
#include "rooms/watch_room_quality_variants.h"
#include "rooms/watch_room_roles.h"
#include "rooms/watch_room_source_rules.h"
#include "rooms/watch_room_voice_options.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

using namespace std::chrono_literals;

const std::array<std::chrono::milliseconds, 5> WatchRoomScreenState::kVoiceSettleDelays{550ms, 950ms, 1550ms, 2600ms,
                                                                                       3900ms};

namespace {

bool isVoiceRoomPlayer(const WatchRoom& room) { return room.playerType == WatchRoomPlayerType::Voice; }

double finitePosition(double position) {
    return std::isfinite(position) ? std::clamp(position, 0.0, 86400.0) : 0.0;
}

}  // namespace

bool WatchRoomScreenState::voiceOptionsLoading() const { return voiceOptions_->choiceLoading(); }

QVariantList WatchRoomScreenState::voiceOptionRows(const WatchRoom& room, const VoiceOptionList& options) {
    QVariantList rows;
    const QString currentKey = currentVoiceOptionKey(room, options);
    const QString episode = room_widgets::episodeLabelOf(room);
    for (int i = 0; i < int(options.size()); ++i) {
        const WatchRoomTranslationOption& option = options[i];
        // Server titles are shown as plain text and never translated.
        rows << QVariantMap{{QStringLiteral("index"), i},
                            {QStringLiteral("label"), option.displayLabel()},
                            {QStringLiteral("subLine"), room_widgets::voiceOptionSubLine(episode, option)},
                            {QStringLiteral("subtitles"), option.isSubtitles()},
                            {QStringLiteral("selected"), !currentKey.isEmpty() && currentKey == option.selectionKey()}};
    }
    return rows;
}

Task<WatchRoomScreenState::VoiceOptionList> WatchRoomScreenState::loadSettledVoiceOptions(WatchRoom room,
                                                                                          qint64 userId) {
    QPointer<WatchRoomScreenState> self(this);
    const QString key = WatchRoomVoiceOptions::voiceOptionsKey(room);
    const auto provisional = [](const WatchRoom& r, const VoiceOptionList& list) {
        return WatchRoomVoiceOptions::areVoiceOptionsProvisional(r, list);
    };
    const VoiceOptionList cached = voiceOptions_->cachedOptions(key);
    VoiceOptionList last =
        co_await voiceOptions_->fetchVoiceOptions(room, userId, !cached.isEmpty() && provisional(room, cached));
    if (!self) co_return last;
    if (!provisional(room, last)) co_return last;
    const VoiceOptionList kept = self->voiceOptions_->cachedOptions(key);
    if (!kept.isEmpty() && !provisional(room, kept)) co_return kept;
    for (const std::chrono::milliseconds wait : kVoiceSettleDelays) {
        co_await clock::delay(wait);
        if (!self || self->disposed_ || !self->room_ || WatchRoomVoiceOptions::voiceOptionsKey(*self->room_) != key)
            co_return last;
        const WatchRoom current = *self->room_;
        last = co_await self->voiceOptions_->fetchVoiceOptions(current, userId, true);
        if (!self) co_return last;
        if (!provisional(current, last)) co_return last;
    }
    // The background steps take it from here (one round per key).
    if (!self->voiceOptions_->retryScheduled()) self->voiceOptions_->scheduleVoiceOptionsRetry(userId, 0, key);
    co_return last;
}

void WatchRoomScreenState::retryVoiceOptions() {
    if (!room_ || !isVoiceRoomPlayer(*room_) || userId() <= 0) return;
    const QString key = WatchRoomVoiceOptions::voiceOptionsKey(*room_);
    launch([self = QPointer<WatchRoomScreenState>(this), user = userId(), key]() -> Task<void> {
        if (self) co_await self->voiceOptions_->retryVoiceOptions(user, 0, key);
    });
}

void WatchRoomScreenState::openVoiceMenu() {
    if (!room_ || !isVoiceRoomPlayer(*room_) || userId() <= 0) return;
    if (!userLeads()) {
        openVoiceSheet();
        return;
    }
    revealControls(false);
    if (voiceOptions_->choiceLoading()) return;
    voiceOptions_->setChoiceLoading(true);
    emit voicePickerChanged();
    rebuild();
    launch([self = QPointer<WatchRoomScreenState>(this), room = *room_, user = userId()]() -> Task<void> {
        VoiceOptionList options;
        try {
            options = co_await self->loadSettledVoiceOptions(room, user);
        } catch (...) {
            if (!self) co_return;
            self->toast(cleanErrorText(std::current_exception()));
            options = {self->voiceOptions_->roomVoiceOption(room)};
        }
        if (!self) co_return;
        self->voiceOptions_->setChoiceLoading(false);
        emit self->voicePickerChanged();
        self->rebuild();
        if (self->disposed_) co_return;
        if (WatchRoomVoiceOptions::areVoiceOptionsProvisional(room, options) && options.size() < 2) {
            self->openVoiceSheet();
            co_return;
        }
        self->voiceMenuRoom_ = room;
        self->voiceMenuOptions_ = options;
        self->voiceMenuRows_ = voiceOptionRows(room, options);
        emit self->voicePickerChanged();
        emit self->voiceMenuRequested();
    });
}

void WatchRoomScreenState::chooseVoiceMenuOption(int index) {
    if (disposed_ || !voiceMenuRoom_ || index < 0 || index >= voiceMenuOptions_.size()) return;
    applyVoiceOption(voiceMenuOptions_[index], *voiceMenuRoom_);
    revealControls(false);
}

void WatchRoomScreenState::openVoiceSheet() {
    if (!room_ || !isVoiceRoomPlayer(*room_) || userId() <= 0) return;
    revealControls(false);
    const quint64 generation = ++voiceSheet_.generation;
    voiceSheet_.open = true;
    voiceSheet_.loading = true;
    voiceSheet_.canChoose = userLeads();
    voiceSheet_.room = *room_;
    voiceSheet_.options.clear();
    emit voicePickerChanged();
    emit kodikSettingsRequested();
    launch([self = QPointer<WatchRoomScreenState>(this), room = *room_, user = userId(), generation]() -> Task<void> {
        VoiceOptionList options;
        try {
            options = co_await self->loadSettledVoiceOptions(room, user);
        } catch (...) {
            // The sheet shows a failed load as an empty list.
        }
        if (!self || self->voiceSheet_.generation != generation) co_return;
        self->voiceSheet_.loading = false;
        self->voiceSheet_.options = options;
        emit self->voicePickerChanged();
    });
}

void WatchRoomScreenState::chooseVoiceSheetOption(int index) {
    if (!voiceSheet_.room || index < 0 || index >= voiceSheet_.options.size()) return;
    const WatchRoomTranslationOption option = voiceSheet_.options[index];
    const WatchRoom room = *voiceSheet_.room;
    closeVoiceSheet();
    // The opener applies it only for a member who still leads.
    if (!disposed_ && userLeads()) applyVoiceOption(option, room);
}

void WatchRoomScreenState::closeVoiceSheet() {
    if (!voiceSheet_.open) return;
    voiceSheet_.open = false;
    ++voiceSheet_.generation;
    emit voicePickerChanged();
}

QVariantMap WatchRoomScreenState::voiceSheet() const {
    QVariantMap sheet{{QStringLiteral("open"), voiceSheet_.open},
                      {QStringLiteral("loading"), voiceSheet_.loading},
                      {QStringLiteral("canChoose"), voiceSheet_.canChoose}};
    if (!voiceSheet_.room) return sheet;
    const WatchRoom& room = *voiceSheet_.room;
    sheet.insert(QStringLiteral("options"), voiceOptionRows(room, voiceSheet_.options));
    sheet.insert(QStringLiteral("optionCount"), int(voiceSheet_.options.size()));
    sheet.insert(QStringLiteral("roomSpeed"), room.speed);
    sheet.insert(QStringLiteral("currentKodikQuality"), voiceQualityLabel(room));
    sheet.insert(QStringLiteral("personalQualitySet"),
                 personalKodikQualityRoomId == room.id && !trimmedText(personalKodikQualityLabel).isEmpty());
    return sheet;
}

void WatchRoomScreenState::applyVoiceOption(const WatchRoomTranslationOption& option, const WatchRoom& room) {
    if (disposed_ || !userLeads()) return;
    const QString link = trimmedText(option.sourceUrl);
    if (link.isEmpty()) return;
    QString quality = trimmedText(room.qualityLabel);
    if (quality.isEmpty()) quality = trimmedText(option.qualityLabel);
    if (quality.isEmpty()) quality = QStringLiteral("Авто");
    const qint64 episodeIndex = room.episodeIndex;
    const QString address = buildRoomKodikLink(link, episodeIndex, quality, trimmedText(option.translationId));
    if (address.isEmpty()) return;

    const double position = finitePosition(kodikPosition > 0 ? kodikPosition : liveRoomPosition(room));
    kodikPosition = position;
    maxKodikPosition = std::max(maxKodikPosition, position);
    appliedRoomVersion = 0;  // the next snapshot applies in full
    clearAdHold();
    voiceSwitchAt = clock::steadyNow();
    voiceSwitchIndex = episodeIndex;

    QString episodeTitle = trimmedText(room.episodeTitle);
    if (episodeTitle.isEmpty()) {
        episodeTitle = translateTextWith(QStringLiteral("{number} серия"),
                                         {{QStringLiteral("number"), QString::number(episodeIndex + 1)}});
    }
    const bool playing = currentPlayState();
    WatchRoomControlValues values;
    values.playerType = WatchRoomPlayerType::Voice;
    values.episodeIndex = episodeIndex;
    values.episodeTitle = episodeTitle;
    values.kodikUrl = address;
    values.sourceUrl = address;
    values.qualityUrl = address;
    values.qualityLabel = quality;
    values.voiceTranslationId = trimmedText(option.translationId);
    values.voiceTranslationTitle = option.displayLabel();
    values.position = position;
    values.duration = kodikDuration > 0 ? kodikDuration : room.duration;
    values.isPlaying = playing;
    values.speed = room.speed;
    launch([self = QPointer<WatchRoomScreenState>(this), values]() -> Task<void> {
        if (self) co_await self->sendRoomControl(QStringLiteral("voice"), values);
    });
    if (playing && position > 2.5) scheduleVoiceResync(room, position);
}

void WatchRoomScreenState::setStreamQuality(const WatchRoomQualityVariant& variant) {
    if (!room_ || isVoiceRoomPlayer(*room_)) return;
    const WatchRoom room = *room_;
    QString source = trimmedText(room.episodeUrl);
    if (source.isEmpty()) source = trimmedText(room.sourceUrl);
    const QString label = normalizeQualityLabel(variant.label);
    QString stream = source;
    if (!variant.isAuto && label != u"Авто" && !trimmedText(variant.url).isEmpty()) stream = trimmedText(variant.url);

    std::optional<bool> playing = room.isPlaying;
    std::optional<double> rate = clampRoomRate(room.speed);
    std::optional<double> position = finitePosition(liveRoomPosition(room));
    if (const Controller controller = internalController(); controller && controller->value().isInitialized) {
        const player::PlayerValue value = controller->value();
        playing = value.isPlaying;
        rate = value.playbackSpeed;
        position = double(value.position.count()) / 1e6;
    }
    const WatchRoomQualityChoice previous = quality_->chosenQuality();
    rememberPersonalInternalQuality(room.id, label, stream, source);
    launch([self = QPointer<WatchRoomScreenState>(this), room, playing, rate, position, previous]() -> Task<void> {
        if (!self) co_return;
        const bool opened = co_await self->internalPlayer_->switchInternalPlayer(room, playing, rate, position);
        if (!self || opened || !self->internalPlayer_->lastOpenFailure()) co_return;
        // The last good player plays on, so its quality is the one shown.
        if (self->internalPlayer_->player()) {
            self->quality_->setChosenQuality(previous);
            self->rebuild();
        }
        self->toast(*self->internalPlayer_->lastOpenFailure());
    });
    revealControls(false);
}

// ---- the header's widgets ----

QVariantMap WatchRoomScreenState::summaryCard() const {
    if (!room_) return {};
    QVariantList chips;
    for (const auto& [icon, label] : room_widgets::summaryChips(*room_))
        chips << QVariantMap{{QStringLiteral("icon"), icon}, {QStringLiteral("label"), label}};
    return {{QStringLiteral("title"), room_->displayTitle()},
            {QStringLiteral("poster"), trimmedText(room_->poster)},
            {QStringLiteral("chips"), chips}};
}

QVariantMap WatchRoomScreenState::leaderChip() const {
    if (!room_) return {};
    const WatchRoom& room = *room_;
    WatchRoomMember leader;
    bool found = false;
    for (const WatchRoomMember& member : room.members) {
        if ((room.creatorId > 0 && member.userId == room.creatorId) || member.isLeader) {
            leader = member;
            found = true;
            break;
        }
    }
    if (!found) {
        leader.userId = room.creatorId;
        leader.name = room.creatorName;
        leader.avatar = room.creatorAvatar;
    }
    QVariantMap chip = watchRoomMemberPicture(leader);
    chip.insert(QStringLiteral("name"), room_widgets::leaderDisplayName(leader));
    chip.insert(QStringLiteral("initial"), room_widgets::memberInitial(room_widgets::leaderDisplayName(leader)));
    return chip;
}

QVariantMap WatchRoomScreenState::memberStack(int maxShown) const {
    QVariantList members;
    const int total = room_ ? int(room_->members.size()) : 0;
    const int shown = std::clamp(maxShown, 0, total);
    for (int i = 0; i < shown; ++i) members << watchRoomMemberPicture(room_->members[i]);
    const int extra = room_ ? std::max<int>(0, int(std::max<qint64>(room_->membersCount, total)) - shown) : 0;
    return {{QStringLiteral("members"), members}, {QStringLiteral("extraCount"), extra}};
}

}  // namespace quorvinel
