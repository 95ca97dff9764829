#pragma once

// The voice-overs and subtitles a voice room offers for an episode. One list
// is kept per room and title, one request for it is shared while in flight,
// and a list that is still the server's placeholder is asked for again on a
// schedule until the full one arrives.

#include "core/async/task.h"
#include "rooms/watch_room.h"
#include "rooms/watch_room_translation_option.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

class WatchRoomVoiceOptions : public QObject {
    Q_OBJECT

public:
    using Options = QList<WatchRoomTranslationOption>;

    // What the room screen lends: every member may be left empty.
    struct Host {
        // The room shown now; none: no room yet.
        std::function<std::optional<WatchRoom>()> currentRoom;
        // The signed-in user's id, 0 for nobody.
        std::function<qint64()> userId;
        // The room's Kodik link for its current episode; none: its source.
        std::function<QString(const WatchRoom&)> kodikLink;
        // The Kodik quality in force for the viewer; none: the room's label.
        std::function<QString(const WatchRoom&)> viewerQuality;
        // The server call; none: WatchRoomsApi::getWatchRoomVoiceOptions.
        std::function<Task<Options>(qint64 episodeIndex, bool forceRefresh, QString roomId, qint64 userId)> request;
    };

    // The retry delays of the attempts 0 to 4.
    static const std::array<std::chrono::milliseconds, 5> kRetryDelays;

    explicit WatchRoomVoiceOptions(Host host = {}, QObject* parent = nullptr);

    // "<room id>:<post id>:voice-options".
    static QString voiceOptionsKey(const WatchRoom& room);

    // The options of the room's episode (`episodeIndex`, none: the room's):
    // unless forced, the kept complete list of the key, else the request in
    // flight; else a new one. An empty answer becomes the room's own option
    // alone; an incomplete one does not replace a complete list kept.
    Task<Options> fetchVoiceOptions(WatchRoom room, qint64 userId, bool force,
                                    std::optional<qint64> episodeIndex = std::nullopt);
    // The room's own voice as a single option (for an empty answer).
    WatchRoomTranslationOption roomVoiceOption(const WatchRoom& room) const;
    std::optional<WatchRoomTranslationOption> matchRoomVoiceOption(const WatchRoom& room, const Options& list) const;
    // The room's current option: by its key, else the list's first; none for
    // an empty list.
    static std::optional<WatchRoomTranslationOption> currentVoiceOption(const WatchRoom& room, const Options& list);
    static bool isCurrentVoiceOption(const WatchRoom& room, const WatchRoomTranslationOption& option,
                                     const Options& list);
    // One option that only stands in: flagged provisional, or the current
    // one without an id, named "Kodik" or named as the room's own voice.
    static bool areVoiceOptionsProvisional(const WatchRoom& room, const Options& list);
    // A placeholder, or one named option of a voice room that may be only
    // the first of more (while no fuller list of the room is kept).
    bool voiceOptionsIncomplete(const WatchRoom& room, const Options& list) const;
    bool hasCompleteVoiceOptions(const WatchRoom& room) const;
    // After each room state: loads unless the kept list is complete, or is
    // the room's and less than 12 s old, or the leader's voice choice is
    // loading it. Never fails.
    void prefetchVoiceOptions(const WatchRoom& room);
    void setChoiceLoading(bool loading) { choiceLoading_ = loading; }
    bool choiceLoading() const { return choiceLoading_; }
    // The option of the room's voice-over for `episodeIndex`; none when
    // nobody is signed in or nothing fits. Never fails.
    Task<std::optional<WatchRoomTranslationOption>> voiceOptionFor(WatchRoom room, qint64 episodeIndex);

    // Replaces the retry timer; `attempt` 0..4 waits kRetryDelays[attempt].
    // Every incomplete answer of a load starts attempt 0, so the steps run
    // in cycles while the room shown keeps an incomplete list.
    void scheduleVoiceOptionsRetry(qint64 userId, int attempt, QString optionsKey);
    static constexpr std::chrono::seconds kPrefetchSpacing{12};
    void cancelVoiceOptionsRetry();
    bool retryScheduled() const { return retryPending_; }
    Task<void> retryVoiceOptions(qint64 userId, int attempt, QString optionsKey);

    // The list kept for `key`, empty for another key.
    Options cachedOptions(const QString& key) const { return key == cachedKey_ ? cached_ : Options{}; }

signals:
    void changed();

private:
    bool holdsFinalList(const WatchRoom& room, const QString& key) const;
    Task<Options> requestOptions(WatchRoom room, qint64 userId, bool force, qint64 episodeIndex, QString key,
                                 quint64 serial);

    Host host_;
    QString cachedKey_;
    Options cached_;
    QString inFlightKey_;
    std::optional<Task<Options>> inFlight_;
    quint64 inFlightSerial_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastRequestAt_;
    quint64 retryGeneration_ = 0;
    bool retryPending_ = false;
    bool choiceLoading_ = false;
};

}  // namespace quorvinel
