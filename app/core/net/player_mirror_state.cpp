// The media half of the mirror registry: which player mirror is preferred,
// how often each failed, how long each rests, and when the primary deserves
// another try. Kept apart from the API mirrors' health.
#include "core/net/server_mirrors.h"

#include "core/values/ecma_regex.h"

#include <QUrl>

#include <algorithm>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

constexpr auto kPrimaryRetryWindow = 30s;

int limitIndex(int index) { return std::clamp(index, 0, ServerMirrors::kPlayerMirrorCount - 1); }

bool isWebScheme(const QString& scheme) {
    const QString lower = scheme.toLower();
    return lower == QLatin1String("http") || lower == QLatin1String("https");
}

// The port a URL reaches: its own, else the scheme's default; -1 when
// neither is known.
int effectivePort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const int fallback = scheme == QLatin1String("http") ? 80 : scheme == QLatin1String("https") ? 443 : -1;
    return url.port(fallback);
}

}  // namespace

QString ServerMirrors::playerMirrorBase(int index) { return playerMirror(limitIndex(index)).base; }

void ServerMirrors::resetPlayerMirrorState() {
    preferredPlayerMirror_ = 0;
    playerFailureCounts_.clear();
    playerCooldowns_.clear();
    primaryRetryAt_.reset();
}

QString ServerMirrors::rewriteForMirror(const QString& link, std::optional<int> mirror) {
    QString text = trimmedText(link);
    if (text.isEmpty()) return text;
    const int index = limitIndex(mirror.value_or(preferredPlayerMirror_));
    if (text.startsWith(QLatin1String("//"))) text.prepend(QLatin1String("https:"));
    const QUrl url(text);
    if (!url.isValid()) return text;
    if (!url.scheme().isEmpty() && !isWebScheme(url.scheme())) return text;
    const QUrl base(playerMirrorBase(index));
    if (url.scheme().isEmpty() || url.host().isEmpty()) return base.resolved(url).toString(QUrl::FullyEncoded);
    QUrl moved = url;
    moved.setScheme(base.scheme());
    moved.setHost(base.host());
    if (base.port() != -1) moved.setPort(base.port());
    return moved.toString(QUrl::FullyEncoded);
}

QList<int> ServerMirrors::probeOrder(const QList<int>& excluded, std::optional<int> requested) {
    constexpr int n = kPlayerMirrorCount;
    const int start = requested ? ((*requested % n) + n) % n : preferredPlayerMirror_;
    const bool retryPending = primaryRetryAt_ && *primaryRetryAt_ > clock::steadyNow();
    const bool startKeepsFirst = requested || start == 0 || isPlayerMirrorCoolingDown(0) || retryPending;

    QList<int> order;
    auto add = [&](int index) {
        if (!excluded.contains(index) && !order.contains(index)) order << index;
    };
    if (startKeepsFirst) {
        add(start);
        if (!requested) add(0);
    } else {
        add(0);
        add(start);
    }
    add((start + 1) % n);
    add((start + 2) % n);

    QList<int> ready;
    QList<int> cooling;
    for (int index : order) (isPlayerMirrorCoolingDown(index) ? cooling : ready) << index;
    if (ready.isEmpty()) return order;
    return ready + cooling;
}

void ServerMirrors::markHealthy(int mirror) {
    mirror = limitIndex(mirror);
    playerFailureCounts_.remove(mirror);
    playerCooldowns_.remove(mirror);
    preferredPlayerMirror_ = mirror;
    if (mirror == 0) primaryRetryAt_.reset();
    else if (!primaryRetryAt_) primaryRetryAt_ = clock::steadyNow() + kPrimaryRetryWindow;
}

void ServerMirrors::markFailed(int mirror) {
    mirror = limitIndex(mirror);
    const int failures = playerFailureCounts_.value(mirror, 0) + 1;
    playerFailureCounts_.insert(mirror, failures);
    const auto now = clock::steadyNow();
    playerCooldowns_.insert(mirror, now + playerMirrorCooldownFor(failures));
    if (mirror == 0) primaryRetryAt_ = now + kPrimaryRetryWindow;
}

std::chrono::seconds ServerMirrors::playerMirrorCooldownFor(int failures) {
    // 30 s doubling per failure, at most 120 s; the shift is bounded so a
    // long outage cannot overflow it.
    const int exponent = std::clamp(failures - 1, 0, 8);
    return std::min<std::chrono::seconds>(120s, 30s * (1 << exponent));
}

bool ServerMirrors::isPlayerMirrorCoolingDown(int mirror) {
    mirror = limitIndex(mirror);
    const auto it = playerCooldowns_.find(mirror);
    if (it == playerCooldowns_.end()) return false;
    if (*it > clock::steadyNow()) return true;
    playerCooldowns_.erase(it);
    return false;
}

int ServerMirrors::playerMirrorFailureCount(int mirror) const {
    return playerFailureCounts_.value(limitIndex(mirror), 0);
}

std::optional<int> ServerMirrors::mirrorIndexOf(const QString& url) {
    const QUrl parsed(trimmedText(url));
    if (!parsed.isValid() || parsed.host().isEmpty()) return std::nullopt;
    const QString host = parsed.host().toLower();
    const int port = effectivePort(parsed);
    for (int i = 0; i < kPlayerMirrorCount; ++i) {
        // Two mirrors on one host differ by their port: a failure of one
        // must not cool the other.
        const QUrl base(playerMirrorBase(i));
        if (base.host().toLower() == host && effectivePort(base) == port) return i;
    }
    return std::nullopt;
}

void ServerMirrors::noteFailureFor(const QString& url) {
    if (const std::optional<int> index = mirrorIndexOf(url)) markFailed(*index);
}

void ServerMirrors::noteSuccessFor(const QString& url) {
    if (const std::optional<int> index = mirrorIndexOf(url)) markHealthy(*index);
}

}  // namespace quorvinel
