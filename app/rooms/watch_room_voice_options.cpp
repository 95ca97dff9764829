#include "rooms/watch_room_voice_options.h"

#include "core/async/clock.h"
#include "core/values/ecma_regex.h"
#include "rooms/watch_room_roles.h"
#include "rooms/watch_rooms_api.h"

#include <QPointer>

namespace quorvinel {

using namespace std::chrono_literals;

const std::array<std::chrono::milliseconds, 5> WatchRoomVoiceOptions::kRetryDelays{900ms, 3s, 7s, 14s, 28s};

WatchRoomVoiceOptions::WatchRoomVoiceOptions(Host host, QObject* parent) : QObject(parent), host_(std::move(host)) {
    if (!host_.request) host_.request = WatchRoomsApi::getWatchRoomVoiceOptions;
}

QString WatchRoomVoiceOptions::voiceOptionsKey(const WatchRoom& room) {
    return room.id + QLatin1Char(':') + QString::number(room.postId) + QStringLiteral(":voice-options");
}

bool WatchRoomVoiceOptions::holdsFinalList(const WatchRoom& room, const QString& key) const {
    return cachedKey_ == key && !cached_.isEmpty() && !voiceOptionsIncomplete(room, cached_);
}

bool WatchRoomVoiceOptions::hasCompleteVoiceOptions(const WatchRoom& room) const {
    return holdsFinalList(room, voiceOptionsKey(room));
}

void WatchRoomVoiceOptions::prefetchVoiceOptions(const WatchRoom& room) {
    const qint64 userId = host_.userId ? host_.userId() : 0;
    if (userId <= 0 || room.playerType != WatchRoomPlayerType::Voice || choiceLoading_) return;
    if (hasCompleteVoiceOptions(room)) return;
    if (cachedKey_ == voiceOptionsKey(room) && !cached_.isEmpty() && lastRequestAt_ &&
        clock::steadyNow() - *lastRequestAt_ < kPrefetchSpacing)
        return;
    launch([self = QPointer<WatchRoomVoiceOptions>(this), room, userId]() -> Task<void> {
        try {
            if (self) co_await self->fetchVoiceOptions(room, userId, false);
        } catch (...) {
            // Asked again with the next room state or the leader's voice choice.
        }
    });
}

Task<WatchRoomVoiceOptions::Options> WatchRoomVoiceOptions::fetchVoiceOptions(WatchRoom room, qint64 userId, bool force,
                                                                              std::optional<qint64> episodeIndex) {
    const QString key = voiceOptionsKey(room);
    if (!force && holdsFinalList(room, key)) co_return cached_;
    if (!force && inFlight_ && inFlightKey_ == key) {
        const Task<Options> shared = *inFlight_;
        co_return co_await shared;
    }
    const quint64 serial = ++inFlightSerial_;
    const Task<Options> request =
        requestOptions(room, userId, force, episodeIndex.value_or(room.episodeIndex), key, serial);
    if (!request.isReady()) {
        inFlightKey_ = key;
        inFlight_ = request;
    }
    co_return co_await request;
}

Task<WatchRoomVoiceOptions::Options> WatchRoomVoiceOptions::requestOptions(WatchRoom room, qint64 userId, bool force,
                                                                           qint64 episodeIndex, QString key,
                                                                           quint64 serial) {
    QPointer<WatchRoomVoiceOptions> self(this);
    const bool hadComplete = holdsFinalList(room, key);
    lastRequestAt_ = clock::steadyNow();
    Options list;
    std::exception_ptr failure;
    try {
        list = co_await host_.request(episodeIndex, force, room.id, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && inFlightSerial_ == serial) {
        inFlight_.reset();
        inFlightKey_.clear();
    }
    if (failure) std::rethrow_exception(failure);
    if (!self) co_return list;
    if (list.isEmpty()) list = {roomVoiceOption(room)};
    if (voiceOptionsIncomplete(room, list)) {
        // Every incomplete answer starts the steps over: the server may
        // finish collecting the list at any time while the room is shown.
        scheduleVoiceOptionsRetry(userId, 0, key);
        // A complete list kept for the room is not given up for a placeholder.
        if (hadComplete || holdsFinalList(room, key)) co_return cached_;
    } else {
        cancelVoiceOptionsRetry();
    }
    cachedKey_ = key;
    cached_ = list;
    emit changed();
    co_return list;
}

WatchRoomTranslationOption WatchRoomVoiceOptions::roomVoiceOption(const WatchRoom& room) const {
    WatchRoomTranslationOption option;
    option.translationId = roomVoiceTranslationId(room);
    option.title = room.voiceTranslationTitle.isEmpty() ? QStringLiteral("Kodik") : room.voiceTranslationTitle;
    option.translationType = QStringLiteral("voice");
    option.episode = room.episodeIndex + 1;
    option.episodeCount = room.episodeIndex + 1;
    option.sourceUrl = host_.kodikLink ? host_.kodikLink(room) : room.sourceUrl;
    option.qualityLabel = host_.viewerQuality ? host_.viewerQuality(room) : shownQualityLabel(room.qualityLabel);
    option.isCurrent = true;
    option.isProvisional = false;
    return option;
}

std::optional<WatchRoomTranslationOption> WatchRoomVoiceOptions::matchRoomVoiceOption(const WatchRoom& room,
                                                                                      const Options& list) const {
    if (const QString key = currentVoiceOptionKey(room, list); !key.isEmpty()) {
        for (const auto& option : list) {
            if (option.selectionKey() == key) return option;
        }
    }
    const QString id = roomVoiceTranslationId(room);
    for (const auto& option : list) {
        if (!id.isEmpty() && trimmedText(option.translationId) == id) return option;
    }
    const QString title = normalizeTranslationLabel(room.voiceTranslationTitle);
    for (const auto& option : list) {
        if (!title.isEmpty() && normalizeTranslationLabel(option.title) == title) return option;
    }
    return std::nullopt;
}

std::optional<WatchRoomTranslationOption> WatchRoomVoiceOptions::currentVoiceOption(const WatchRoom& room,
                                                                                    const Options& list) {
    if (list.isEmpty()) return std::nullopt;
    if (const QString key = currentVoiceOptionKey(room, list); !key.isEmpty()) {
        for (const auto& option : list) {
            if (option.selectionKey() == key) return option;
        }
    }
    return list.first();
}

bool WatchRoomVoiceOptions::isCurrentVoiceOption(const WatchRoom& room, const WatchRoomTranslationOption& option,
                                                 const Options& list) {
    const QString key = currentVoiceOptionKey(room, list);
    return !key.isEmpty() && key == option.selectionKey();
}

bool WatchRoomVoiceOptions::areVoiceOptionsProvisional(const WatchRoom& room, const Options& list) {
    if (list.size() != 1) return false;
    const WatchRoomTranslationOption& only = list.first();
    if (only.isProvisional) return true;
    if (!only.isCurrent) return false;
    const QString title = normalizeTranslationLabel(only.title);
    const QString label = normalizeTranslationLabel(only.displayLabel());
    const QString roomTitle = normalizeTranslationLabel(room.voiceTranslationTitle);
    return trimmedText(only.translationId).isEmpty() || title == u"kodik" || label == u"kodik" ||
           (!roomTitle.isEmpty() && (roomTitle == title || roomTitle == label));
}

bool WatchRoomVoiceOptions::voiceOptionsIncomplete(const WatchRoom& room, const Options& list) const {
    if (areVoiceOptionsProvisional(room, list)) return true;
    if (list.size() != 1 || room.playerType != WatchRoomPlayerType::Voice) return false;
    if (cachedKey_ == voiceOptionsKey(room) && cached_.size() >= 2) return false;
    const WatchRoomTranslationOption& only = list.first();
    const QString title = normalizeTranslationLabel(only.title);
    return !trimmedText(only.translationId).isEmpty() && !title.isEmpty() && title != u"kodik" &&
           normalizeTranslationLabel(only.displayLabel()) != u"kodik" &&
           only.episodeCount >= std::max<qint64>(1, room.episodeIndex + 1);
}

Task<std::optional<WatchRoomTranslationOption>> WatchRoomVoiceOptions::voiceOptionFor(WatchRoom room,
                                                                                      qint64 episodeIndex) {
    const qint64 userId = host_.userId ? host_.userId() : 0;
    if (userId <= 0) co_return std::nullopt;
    QPointer<WatchRoomVoiceOptions> self(this);
    try {
        Options list = co_await fetchVoiceOptions(room, userId, false, episodeIndex);
        if (!self) co_return std::nullopt;
        if (auto option = matchRoomVoiceOption(room, list)) co_return option;
        if (!voiceOptionsIncomplete(room, list)) co_return std::nullopt;
        list = co_await fetchVoiceOptions(room, userId, true, episodeIndex);
        if (!self) co_return std::nullopt;
        co_return matchRoomVoiceOption(room, list);
    } catch (...) {
        co_return std::nullopt;
    }
}

void WatchRoomVoiceOptions::scheduleVoiceOptionsRetry(qint64 userId, int attempt, QString optionsKey) {
    if (attempt < 0 || attempt >= int(kRetryDelays.size())) return;
    const quint64 generation = ++retryGeneration_;
    retryPending_ = true;
    clock::singleShot(kRetryDelays[size_t(attempt)], this, [this, generation, userId, attempt, optionsKey] {
        if (generation != retryGeneration_) return;
        retryPending_ = false;
        launch([self = QPointer<WatchRoomVoiceOptions>(this), userId, attempt, optionsKey]() -> Task<void> {
            if (self) co_await self->retryVoiceOptions(userId, attempt, optionsKey);
        });
    });
}

void WatchRoomVoiceOptions::cancelVoiceOptionsRetry() {
    ++retryGeneration_;
    retryPending_ = false;
}

Task<void> WatchRoomVoiceOptions::retryVoiceOptions(qint64 userId, int attempt, QString optionsKey) {
    const std::optional<WatchRoom> room = host_.currentRoom ? host_.currentRoom() : std::nullopt;
    if (!room || voiceOptionsKey(*room) != optionsKey) co_return;
    if (holdsFinalList(*room, optionsKey)) co_return;
    QPointer<WatchRoomVoiceOptions> self(this);
    Options list;
    try {
        list = co_await fetchVoiceOptions(*room, userId, true);
    } catch (...) {
        // A failure counts as an empty answer, which ends the retries.
        co_return;
    }
    if (!self) co_return;
    const std::optional<WatchRoom> now = host_.currentRoom ? host_.currentRoom() : std::nullopt;
    if (!now || voiceOptionsKey(*now) != optionsKey) co_return;
    if (voiceOptionsIncomplete(*now, list) && attempt < 4) scheduleVoiceOptionsRetry(userId, attempt + 1, optionsKey);
}

}  // namespace quorvinel

#include "moc_watch_room_voice_options.cpp"
