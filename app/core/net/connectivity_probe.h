#pragma once

// Whether the service can be reached. AppReachability holds the one app-wide
// value (unknown until first decided); ConnectivityProbe decides it by asking
// the API mirrors, damped so that one lost request does not flip a working
// app into offline mode; every good server reply marks it online as well.

#include "core/async/task.h"
#include "core/enums/app_enums.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

// The app-wide reachability value; listeners hear only real changes.
class AppReachability : public QObject {
    Q_OBJECT
    Q_PROPERTY(quorvinel::enums::AppReachabilityStatus status READ status NOTIFY statusChanged)
public:
    static AppReachability& instance();

    AppReachabilityStatus status() const { return status_; }
    void publish(AppReachabilityStatus status);

    // Back to unknown without notifying.
    void resetForTesting() { status_ = AppReachabilityStatus::Unknown; }

signals:
    void statusChanged(quorvinel::enums::AppReachabilityStatus status);

private:
    AppReachabilityStatus status_ = AppReachabilityStatus::Unknown;
};

// Sets the app-wide value when it differs.
void publishReachability(AppReachabilityStatus status);

struct ConnectivityCheckOptions {
    bool force = false;
    std::chrono::milliseconds timeout{3500};
};

class ConnectivityProbe {
public:
    // A result this fresh is reused unless the check is forced.
    static constexpr std::chrono::seconds kReuseWindow{8};
    // A working app reports offline only after this many failed checks
    // spread over at least kOfflineAfter.
    static constexpr int kOnlineFailureLimit = 6;
    static constexpr std::chrono::seconds kOfflineAfter{14};
    // An app not yet online reports offline on this failed check.
    static constexpr int kFreshFailureLimit = 3;

    static ConnectivityProbe& instance();

    // Decides reachability, publishing changes; concurrent checks share the
    // check in flight and its outcome. Network failures never fail it: they
    // count as unreachable.
    Task<bool> check(ConnectivityCheckOptions options = {});
    // A good reply arrived: reachable now.
    void markOnline();

    // The last decided result; none before the first.
    std::optional<bool> lastResult() const { return lastResult_; }
    bool isProbing() const { return inFlight_.has_value(); }

    void resetForTesting();
    void setLastResultForTesting(std::optional<bool> result) { lastResult_ = result; }

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    Task<bool> runCheck(std::chrono::milliseconds timeout);
    static Task<bool> probeAll(std::chrono::milliseconds timeout);
    static Task<bool> probeOne(QString base, std::chrono::milliseconds timeout);

    std::optional<TimePoint> lastCheck_;
    std::optional<bool> lastResult_;
    std::optional<Task<bool>> inFlight_;
    quint64 probeSerial_ = 0;
    int failures_ = 0;
    std::optional<TimePoint> firstFailure_;
};

// What a load that needs the service asks first: the app-wide value is
// offline, or the last decided check found the service unreachable.
bool appLooksOffline();

}  // namespace quorvinel
