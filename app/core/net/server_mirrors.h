#pragma once

// The one registry of the service's server mirrors: the API and player mirror
// tables, which API mirror failed recently and which lacks a capability, and
// the failover that runs one request over the API mirrors in order under an
// overall deadline. It also owns the cache of normalised site links
// (site_url_normalisation.h).

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/async/zone.h"
#include "core/errors.h"
#include "core/net/mirror_exceptions.h"
#include "core/net/request_deadline.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quorvinel {

// One API mirror as a request action gets it.
struct ApiMirror {
    QString base;   // decoded origin, no trailing slash
    QString label;  // "primary-api", "api-fallback-1", ...
    bool operator==(const ApiMirror&) const = default;
};

struct PlayerMirror {
    QString base;
    QString label;  // "player-primary", "player-fallback-1", "player-fallback-2"
    bool operator==(const PlayerMirror&) const = default;
};

struct MirrorRequestOptions {
    bool retryOnOtherMirror = true;
    // The overall deadline from the start of the request; none: no limit
    // beyond an ambient one.
    std::optional<std::chrono::milliseconds> deadline;
    // A capability the mirror must offer (the REST endpoint, for one); a
    // mirror that lacks it fails the attempt with ApiMirrorUnsupportedException.
    QString capability;
    // When set, a retryable failure moves on only when this also allows it
    // (a write that may have reached the server is not sent again).
    std::function<bool(std::exception_ptr)> mayRetryAfter;
};

// Each item trimmed, empty ones dropped, later duplicates dropped.
QStringList uniqueNonEmptyTrimmed(const QStringList& items);

class ServerMirrors {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    static constexpr int kApiMirrorCount = 4;
    static constexpr int kPlayerMirrorCount = 3;
    static constexpr int kMaxCapabilityMisses = 64;
    static constexpr std::chrono::seconds kCapabilityMissTtl{600};
    static constexpr qsizetype kSiteUrlCacheSize = 2048;

    // The process-wide registry, created on first use.
    static ServerMirrors& instance();
    ServerMirrors() = default;
    ServerMirrors(const ServerMirrors&) = delete;
    ServerMirrors& operator=(const ServerMirrors&) = delete;

    // Standard base64 (padded) of UTF-8 bytes; malformed input fails with
    // FormatException.
    static QString decodeBase64Text(const QString& base64);

    // The tables, decoded from their stored form each time a record is built.
    static QList<ApiMirror> apiMirrors();
    static ApiMirror apiMirror(int index);  // index clamped to 0..3
    static QList<PlayerMirror> playerMirrors();
    static PlayerMirror playerMirror(int index);  // index clamped to 0..2
    static QString primaryApiBase();
    // The API mirror in use: always the primary's base.
    QString currentApiBase() const { return primaryApiBase(); }
    // The updater's manifest addresses: primary first, then the player and
    // API mirrors, each base with "/app_update.json" and "/versions.json".
    static QStringList updateManifestUrls();
    // The default server base (the primary API mirror), decoded on each call.
    static QString defaultBaseUrl();
    // The default base, then the player mirrors' and the API mirrors' bases,
    // trimmed, once each.
    static QStringList knownBaseUrls();
    // The same resource on every known base: an absolute address itself
    // (normalised), then its path, query and fragment on each base; a
    // relative one resolved against each base.
    static QStringList mirrorVariants(const QString& address);
    static QStringList mirrorVariants(const QString& address, const QStringList& bases);

    // Scheme, host and port of a base (the port only when it names one); a
    // base that does not parse as an absolute URL is used trimmed.
    static QString originKey(const QString& base);

    // Health of the API mirrors.
    void noteApiSuccess(const ApiMirror& mirror);
    void noteApiFailure(const ApiMirror& mirror, std::exception_ptr error);
    static std::chrono::seconds cooldownFor(int failures);
    bool isCoolingDown(const ApiMirror& mirror);
    // Indices of `mirrors`: those cooling down behind the others, each group
    // in table order; plain table order when all are cooling down.
    QList<int> apiCandidateOrder(const QList<ApiMirror>& mirrors);

    // Mirrors known to lack a capability (lower case), for 600 s; at most 64
    // remembered, the oldest dropped first.
    void rememberCapabilityMiss(const ApiMirror& mirror, const QString& capability);
    bool isCapabilityMissKnown(const ApiMirror& mirror, const QString& capability);
    void clearCapabilityMiss(const ApiMirror& mirror, const QString& capability);
    qsizetype capabilityMissCount() const { return capabilityMisses_.size(); }

    // Runs `action` (ApiMirror → Task<T>) over the API mirrors. The action
    // takes the mirror by value: after a deadline it may outlive the request.
    template <class Action>
    auto requestWithOptions(Action action, MirrorRequestOptions options = {});

    // Runs `action` on each candidate of `mirrors` in turn until one
    // succeeds, a failure is not worth another mirror, or the deadline has
    // passed. Every failure reaches the caller as a MessageException with
    // the user text (or a missing-feature code), except a capability that
    // no mirror offers, which stays an ApiMirrorUnsupportedException.
    template <class Action>
    auto runWithFailover(QList<ApiMirror> mirrors, Action action, MirrorRequestOptions options = {});

    // The boot step's reset: failure counts, cool-downs and capability
    // misses, and the player mirrors' media state. The site-link cache is kept: its entries depend on the fixed
    // default base alone, never on mirror health.
    void reset();
    // reset() and the site-link cache as well.
    void resetForTesting();

    // Site links (site_url_normalisation.cpp).
    QString normalizeSiteUrl(const QString& text);
    qsizetype siteUrlCacheSize() const { return siteUrlCache_.size(); }
    bool hasCachedSiteUrl(const QString& text) const;

    // Media state of the player mirrors (player_mirror_state.cpp). Every
    // index is limited to 0..2 first.
    static QString playerMirrorBase(int index);
    int preferredPlayerMirror() const { return preferredPlayerMirror_; }
    // The link moved onto `mirror` (none: the preferred one).
    QString rewriteForMirror(const QString& link, std::optional<int> mirror = std::nullopt);
    // The mirrors to try, in order: free ones before cooling ones.
    QList<int> probeOrder(const QList<int>& excluded = {}, std::optional<int> requested = std::nullopt);
    void markHealthy(int mirror);
    void markFailed(int mirror);
    // An expired cool-down is dropped when looked at.
    bool isPlayerMirrorCoolingDown(int mirror);
    static std::chrono::seconds playerMirrorCooldownFor(int failures);
    int playerMirrorFailureCount(int mirror) const;
    // The player mirror serving `url` (same host and effective port), or none.
    static std::optional<int> mirrorIndexOf(const QString& url);
    void noteFailureFor(const QString& url);
    void noteSuccessFor(const QString& url);

private:
    struct FailoverPlan {
        QString capability;  // trimmed, lower case
        QList<int> order;
    };
    FailoverPlan planFailover(const QList<ApiMirror>& mirrors, const QString& capability);
    static std::optional<TimePoint> effectiveDeadline(std::optional<std::chrono::milliseconds> deadline);
    static std::exception_ptr finalFailure(std::exception_ptr failure);
    static std::exception_ptr noCandidateFailure();
    static bool isUnsupported(std::exception_ptr failure);
    QString capabilityKey(const ApiMirror& mirror, const QString& capability) const;
    std::optional<TimePoint> capabilityMissExpiry(const ApiMirror& mirror, const QString& capability);

    template <class T, class Action>
    static Task<T> attempt(std::shared_ptr<Action> action, ApiMirror mirror, std::optional<TimePoint> deadline);
    template <class T, class Action>
    Task<T> failover(QList<ApiMirror> mirrors, std::shared_ptr<Action> action, MirrorRequestOptions options);

    QHash<QString, int> failureCounts_;
    QHash<QString, TimePoint> cooldowns_;
    // Insertion order is age: the front is the oldest.
    QList<std::pair<QString, TimePoint>> capabilityMisses_;
    // Most recently used at the back.
    std::list<std::pair<QString, QString>> siteUrlCache_;
    QHash<QString, std::list<std::pair<QString, QString>>::iterator> siteUrlIndex_;

    // Player mirrors, by index.
    void resetPlayerMirrorState();
    int preferredPlayerMirror_ = 0;
    QHash<int, int> playerFailureCounts_;
    QHash<int, TimePoint> playerCooldowns_;
    std::optional<TimePoint> primaryRetryAt_;
};

template <class T, class Action>
Task<T> ServerMirrors::attempt(std::shared_ptr<Action> action, ApiMirror mirror, std::optional<TimePoint> deadline) {
    if (!deadline) co_return co_await (*action)(mirror);
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(*deadline - clock::steadyNow());
    if (left < std::chrono::microseconds(1)) throw TimeoutException(QString::fromLatin1(kRequestDeadlineExceeded));
    // The action runs in a zone carrying the deadline; its closure stays
    // alive for as long as its work does, even after the wait gave up.
    Task<T> work = Zone::run(Zone::Spec().with(kRequestDeadlineKey, *deadline),
                             [&action, &mirror] { return (*action)(mirror); });
    work.keepAlive(action);
    co_return co_await clock::withTimeout(std::move(work), std::chrono::ceil<std::chrono::milliseconds>(left),
                                          QString::fromLatin1(kRequestDeadlineExceeded));
}

template <class T, class Action>
Task<T> ServerMirrors::failover(QList<ApiMirror> mirrors, std::shared_ptr<Action> action,
                                MirrorRequestOptions options) {
    const FailoverPlan plan = planFailover(mirrors, options.capability);
    if (plan.order.isEmpty()) std::rethrow_exception(noCandidateFailure());
    const std::optional<TimePoint> deadline = effectiveDeadline(options.deadline);
    std::exception_ptr failure;
    for (qsizetype i = 0; i < plan.order.size(); ++i) {
        const ApiMirror mirror = mirrors[plan.order[i]];
        const bool last = i + 1 == plan.order.size();
        try {
            if constexpr (std::is_void_v<T>) {
                co_await attempt<T>(action, mirror, deadline);
                noteApiSuccess(mirror);
                if (!plan.capability.isEmpty()) clearCapabilityMiss(mirror, plan.capability);
                co_return;
            } else {
                T value = co_await attempt<T>(action, mirror, deadline);
                noteApiSuccess(mirror);
                if (!plan.capability.isEmpty()) clearCapabilityMiss(mirror, plan.capability);
                co_return value;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!plan.capability.isEmpty() && isUnsupported(failure)) {
            rememberCapabilityMiss(mirror, plan.capability);
            if (!options.retryOnOtherMirror || last) std::rethrow_exception(failure);
            continue;
        }
        noteApiFailure(mirror, failure);
        if (options.retryOnOtherMirror && isRetryableMirrorError(failure) &&
            (!options.mayRetryAfter || options.mayRetryAfter(failure))) {
            if (deadline && clock::steadyNow() >= *deadline) break;
            if (!last) continue;
        }
        break;
    }
    std::rethrow_exception(finalFailure(failure));
}

template <class Action>
auto ServerMirrors::runWithFailover(QList<ApiMirror> mirrors, Action action, MirrorRequestOptions options) {
    using T = typename std::invoke_result_t<Action&, ApiMirror>::value_type;
    return failover<T>(std::move(mirrors), std::make_shared<Action>(std::move(action)), std::move(options));
}

template <class Action>
auto ServerMirrors::requestWithOptions(Action action, MirrorRequestOptions options) {
    return runWithFailover(apiMirrors(), std::move(action), std::move(options));
}

}  // namespace quorvinel
