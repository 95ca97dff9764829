#pragma once

// The watch-presence heartbeat of one watch tab: tells the server that this
// user is watching the title ("touchAnimeWatchPresence"). An active report
// when presence starts, the same every 18 s while it lasts, and one inactive
// report when it stops. Reports of one tab reach the server in the order
// they were made: an inactive report waits for an active one still in
// flight, so it can never be overtaken and leave the user shown as watching.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/json.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel::watch {

class WatchPresence {
public:
    static constexpr std::chrono::milliseconds kHeartbeat{18000};
    // The fixed first part of every token of this client kind.
    static inline const QString kClientTag = QStringLiteral("quorvinel-desktop");

    using Sender = std::function<Task<Json>(Json map)>;

    struct Host {
        std::function<qint64()> animeId;
        // 0 for a guest.
        std::function<qint64()> userId;
        std::function<bool()> isMounted;
        // Internal playback is active (plays or buffers).
        std::function<bool()> playbackActive;
    };

    explicit WatchPresence(Host host);
    ~WatchPresence();
    WatchPresence(const WatchPresence&) = delete;
    WatchPresence& operator=(const WatchPresence&) = delete;

    // "{tag}:{title id}:{user id}:{date and time}:{identity}", made once.
    static QString makeToken(qint64 animeId, qint64 userId, const QString& when, quintptr identity);
    void setToken(QString token) { token_ = std::move(token); }
    const QString& token() const { return token_; }

    // The request map of one report; none when nothing may be sent (a title
    // id of 0 or less, a blank token).
    static std::optional<Json> reportMap(qint64 animeId, const QString& token, bool active, qint64 userId);

    // _updateWatchPresence, _startWatchPresence, _stopWatchPresence.
    void update();
    void start(bool keepWanted);
    void stop();
    // _reportWatchPresence: an active report is skipped while another
    // active one is in flight; an inactive one always goes, after those
    // before it.
    void report(bool active);

    bool isActive() const { return active_; }
    bool isWanted() const { return wanted_; }
    bool isReportInFlight() const { return activeInFlight_; }
    bool isHeartbeatRunning() const { return timer_.isActive(); }
    // The chain of reports sent so far (tests wait for it).
    Task<void> lastReport() const { return tail_ ? *tail_ : Task<void>::ready(); }

    // Replaces ApiClient::requestRest (tests).
    void setSender(Sender sender) { sender_ = std::move(sender); }

private:
    Host host_;
    Sender sender_;
    QString token_;
    bool active_ = false;
    bool wanted_ = false;
    bool activeInFlight_ = false;
    PeriodicTimer timer_;
    std::optional<Task<void>> tail_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace quorvinel::watch
