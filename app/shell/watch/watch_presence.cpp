#include "shell/watch/watch_presence.h"

#include "core/apiclient/api_client.h"

namespace quorvinel::watch {

WatchPresence::WatchPresence(Host host) : host_(std::move(host)) {}

WatchPresence::~WatchPresence() = default;

QString WatchPresence::makeToken(qint64 animeId, qint64 userId, const QString& when, quintptr identity) {
    return QStringList{kClientTag, QString::number(animeId), QString::number(userId), when,
                       QString::number(identity)}
        .join(u':');
}

std::optional<Json> WatchPresence::reportMap(qint64 animeId, const QString& token, bool active, qint64 userId) {
    const QString trimmed = token.trimmed();
    if (animeId <= 0 || trimmed.isEmpty()) return std::nullopt;
    Json map = Json::object();
    map["method"] = "touchAnimeWatchPresence";
    map["post_id"] = animeId;
    map["token"] = trimmed.toStdString();
    map["active"] = active ? 1 : 0;
    if (userId > 0) map["user_id"] = userId;
    return map;
}

void WatchPresence::update() {
    const bool playing = host_.playbackActive && host_.playbackActive();
    if (!wanted_ && !playing) {
        stop();
        return;
    }
    start(false);
}

void WatchPresence::start(bool keepWanted) {
    if (keepWanted) wanted_ = true;
    if (!active_) {
        active_ = true;
        report(true);
    }
    if (!timer_.isActive()) {
        timer_.start(kHeartbeat, [this] {
            const bool mounted = !host_.isMounted || host_.isMounted();
            const bool playing = host_.playbackActive && host_.playbackActive();
            if (mounted && (wanted_ || playing)) report(true);
            else stop();
        });
    }
}

void WatchPresence::stop() {
    timer_.stop();
    wanted_ = false;
    if (!active_) return;
    active_ = false;
    report(false);
}

void WatchPresence::report(bool active) {
    if (active && activeInFlight_) return;
    const qint64 animeId = host_.animeId ? host_.animeId() : 0;
    const qint64 userId = host_.userId ? host_.userId() : 0;
    const std::optional<Json> map = reportMap(animeId, token_, active, userId);
    if (!map) return;
    if (active) activeInFlight_ = true;
    // Each report goes after the one before it has been answered (or failed).
    std::optional<Task<void>> before = tail_;
    Sender send = sender_ ? sender_ : Sender([](Json body) { return ApiClient::requestRest(std::move(body)); });
    std::weak_ptr<int> alive = alive_;
    Task<void> step = [](std::optional<Task<void>> before, Sender send, Json body, bool active,
                         std::weak_ptr<int> alive, WatchPresence* self) -> Task<void> {
        if (before) {
            try {
                co_await *before;
            } catch (...) {
            }
        }
        try {
            (void)co_await send(std::move(body));
        } catch (const std::exception& failure) {
            // The next heartbeat reports again.
            qDebug("Watch presence report failed: %s", failure.what());
        } catch (...) {
        }
        if (active && !alive.expired()) self->activeInFlight_ = false;
    }(std::move(before), std::move(send), *map, active, alive, this);
    tail_ = step;
}

}  // namespace quorvinel::watch
