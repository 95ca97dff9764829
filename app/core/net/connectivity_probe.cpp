#include "core/net/connectivity_probe.h"

#include "core/api/http_exchange.h"
#include "core/async/clock.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/server_mirrors.h"
#include "core/service_reset.h"

#include <QUrl>

namespace quorvinel {
namespace {

const ServiceReset reachabilityReset([] {
    ConnectivityProbe::instance().resetForTesting();
    AppReachability::instance().resetForTesting();
});

}  // namespace

AppReachability& AppReachability::instance() {
    static AppReachability* const reachability = new AppReachability;  // lives until exit
    return *reachability;
}

void AppReachability::publish(AppReachabilityStatus status) {
    if (status == status_) return;
    status_ = status;
    emit statusChanged(status);
}

void publishReachability(AppReachabilityStatus status) { AppReachability::instance().publish(status); }

bool appLooksOffline() {
    return AppReachability::instance().status() == AppReachabilityStatus::Offline ||
           ConnectivityProbe::instance().lastResult() == false;
}

ConnectivityProbe& ConnectivityProbe::instance() {
    static ConnectivityProbe probe;
    return probe;
}

void ConnectivityProbe::markOnline() {
    lastCheck_ = clock::steadyNow();
    lastResult_ = true;
    failures_ = 0;
    firstFailure_.reset();
    publishReachability(AppReachabilityStatus::Online);
}

void ConnectivityProbe::resetForTesting() {
    lastCheck_.reset();
    lastResult_.reset();
    inFlight_.reset();
    failures_ = 0;
    firstFailure_.reset();
}

Task<bool> ConnectivityProbe::check(ConnectivityCheckOptions options) {
    const ConnectivityMonitor& monitor = ConnectivityMonitor::instance();
    if (!monitor.isAppResumed() && lastResult_) return Task<bool>::fromValue(*lastResult_);
    if (!options.force && lastCheck_ && lastResult_ && clock::steadyNow() - *lastCheck_ < kReuseWindow) {
        return Task<bool>::fromValue(*lastResult_);
    }
    // Callers that come while a check runs get its decided outcome, so a
    // lost probe reads the same, damped, for all of them.
    if (inFlight_) return *inFlight_;
    Task<bool> check = runCheck(options.timeout);
    if (!check.isReady()) inFlight_ = check;
    return check;
}

Task<bool> ConnectivityProbe::runCheck(std::chrono::milliseconds timeout) {
    const quint64 serial = ++probeSerial_;
    bool reachable = false;
    try {
        reachable = co_await probeAll(timeout);
    } catch (...) {
        if (serial == probeSerial_) inFlight_.reset();
        throw;
    }
    if (serial == probeSerial_) inFlight_.reset();
    const TimePoint now = clock::steadyNow();
    lastCheck_ = now;

    if (reachable) {
        lastResult_ = true;
        failures_ = 0;
        firstFailure_.reset();
        publishReachability(AppReachabilityStatus::Online);
        co_return true;
    }

    const ConnectivityMonitor& monitor = ConnectivityMonitor::instance();
    const AppReachabilityStatus published = AppReachability::instance().status();
    const bool lastWasTrue = lastResult_.value_or(false);
    if (monitor.isAppResumed() &&
        (!monitor.inResumeGrace() || (!lastWasTrue && published != AppReachabilityStatus::Online))) {
        const bool wasOnline = lastWasTrue || published == AppReachabilityStatus::Online;
        ++failures_;
        if (!firstFailure_) firstFailure_ = now;
        if (wasOnline && (failures_ < kOnlineFailureLimit || now - *firstFailure_ < kOfflineAfter)) {
            publishReachability(AppReachabilityStatus::Online);
            co_return true;
        }
        if (!wasOnline && failures_ < kFreshFailureLimit && published == AppReachabilityStatus::Unknown) {
            co_return false;
        }
        lastResult_ = false;
        publishReachability(AppReachabilityStatus::Offline);
        co_return false;
    }
    // In the background, or just resumed while online: a lost probe is not
    // taken as the network being down.
    publishReachability(AppReachabilityStatus::Online);
    co_return lastResult_.value_or(true);
}

Task<bool> ConnectivityProbe::probeAll(std::chrono::milliseconds timeout) {
    ServerMirrors& mirrors = ServerMirrors::instance();
    QStringList bases{mirrors.currentApiBase(), ServerMirrors::primaryApiBase()};
    for (const ApiMirror& mirror : ServerMirrors::apiMirrors()) bases << mirror.base;
    for (const QString& base : uniqueNonEmptyTrimmed(bases)) {
        if (co_await probeOne(base, timeout)) co_return true;
    }
    co_return false;
}

Task<bool> ConnectivityProbe::probeOne(QString base, std::chrono::milliseconds timeout) {
    QUrl url(base);
    url.setPath(QStringLiteral("/rest"));
    try {
        // A plain GET without signing: any answer below 500 means the
        // service is there, even when it rejects the request.
        const HttpResponse response = co_await runWithFreshHttpClient(
            [url](HttpClient& client) { return client.get(url); }, timeout);
        co_return response.statusCode >= 200 && response.statusCode <= 499;
    } catch (...) {
        co_return false;
    }
}

}  // namespace quorvinel

#include "moc_connectivity_probe.cpp"
