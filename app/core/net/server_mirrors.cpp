#include "core/net/server_mirrors.h"

#include "core/api/api_failure_texts.h"
#include "core/build_settings.h"
#include "core/service_reset.h"
#include "core/values/ecma_regex.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <mutex>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

const ServiceReset registryReset([] { ServerMirrors::instance().resetForTesting(); });

// Enough for both mirror tables; texts decoded beyond it are not kept.
constexpr qsizetype kDecodedKept = 64;

const char* const kApiLabels[] = {"primary-api", "api-fallback-1", "api-fallback-2", "api-fallback-3"};
const char* const kPlayerLabels[] = {"player-primary", "player-fallback-1", "player-fallback-2"};

const QString& failoverAction() {
    static const QString action = QStringLiteral("связаться с сервером");
    return action;
}

}  // namespace

QStringList uniqueNonEmptyTrimmed(const QStringList& items) {
    QStringList result;
    QSet<QString> seen;
    for (const QString& item : items) {
        const QString trimmed = trimmedText(item);
        if (trimmed.isEmpty() || seen.contains(trimmed)) continue;
        seen.insert(trimmed);
        result << trimmed;
    }
    return result;
}

ServerMirrors& ServerMirrors::instance() {
    static ServerMirrors registry;
    return registry;
}

QString ServerMirrors::decodeBase64Text(const QString& base64) {
    // The mirror table's few entries are decoded for every link: each once.
    static std::mutex lock;
    static QHash<QString, QString> decoded;
    {
        const std::lock_guard<std::mutex> guard(lock);
        const auto held = decoded.constFind(base64);
        if (held != decoded.constEnd()) return *held;
    }
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || base64.size() % 4 != 0) throw FormatException(QStringLiteral("Invalid base64 text"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(*bytes);
    if (utf8.hasError()) throw FormatException(QStringLiteral("Invalid UTF-8 in base64 text"));
    const std::lock_guard<std::mutex> guard(lock);
    if (decoded.size() < kDecodedKept) decoded.insert(base64, text);
    return text;
}

ApiMirror ServerMirrors::apiMirror(int index) {
    index = std::clamp(index, 0, kApiMirrorCount - 1);
    return ApiMirror{decodeBase64Text(BuildSettings::apiMirrorsBase64().value(index)),
                     QString::fromLatin1(kApiLabels[index])};
}

QList<ApiMirror> ServerMirrors::apiMirrors() {
    QList<ApiMirror> mirrors;
    for (int i = 0; i < kApiMirrorCount; ++i) mirrors << apiMirror(i);
    return mirrors;
}

PlayerMirror ServerMirrors::playerMirror(int index) {
    index = std::clamp(index, 0, kPlayerMirrorCount - 1);
    return PlayerMirror{decodeBase64Text(BuildSettings::playerMirrorsBase64().value(index)),
                        QString::fromLatin1(kPlayerLabels[index])};
}

QList<PlayerMirror> ServerMirrors::playerMirrors() {
    QList<PlayerMirror> mirrors;
    for (int i = 0; i < kPlayerMirrorCount; ++i) mirrors << playerMirror(i);
    return mirrors;
}

QString ServerMirrors::primaryApiBase() { return apiMirror(0).base; }

QStringList ServerMirrors::updateManifestUrls() {
    QStringList bases{primaryApiBase()};
    for (const PlayerMirror& mirror : playerMirrors()) bases << mirror.base;
    for (const ApiMirror& mirror : apiMirrors()) bases << mirror.base;
    QStringList urls;
    for (const QString& base : bases) {
        urls << base + QStringLiteral("/app_update.json") << base + QStringLiteral("/versions.json");
    }
    return uniqueNonEmptyTrimmed(urls);
}

QString ServerMirrors::defaultBaseUrl() { return primaryApiBase(); }

QStringList ServerMirrors::knownBaseUrls() {
    QStringList bases{defaultBaseUrl()};
    for (const PlayerMirror& mirror : playerMirrors()) bases << mirror.base;
    for (const ApiMirror& mirror : apiMirrors()) bases << mirror.base;
    return uniqueNonEmptyTrimmed(bases);
}

QStringList ServerMirrors::mirrorVariants(const QString& address) { return mirrorVariants(address, knownBaseUrls()); }

QStringList ServerMirrors::mirrorVariants(const QString& address, const QStringList& bases) {
    QString text = address.trimmed();
    if (text.isEmpty()) return {};
    if (text.startsWith(u"//")) text.prepend(QStringLiteral("https:"));
    const QUrl url(text);
    if (!url.isValid()) return {text};
    QStringList variants;
    if (!url.scheme().isEmpty() && !url.host().isEmpty()) {
        variants << url.toString();
        for (const QString& baseText : bases) {
            QUrl base(baseText.trimmed());
            if (!base.isValid() || base.host().isEmpty()) continue;
            base.setPath(url.path().isEmpty() ? QStringLiteral("/") : url.path());
            if (url.hasQuery()) base.setQuery(url.query());
            if (url.hasFragment()) base.setFragment(url.fragment());
            variants << base.toString();
        }
    } else {
        for (const QString& baseText : bases) {
            const QUrl base(baseText.trimmed() + u'/');
            if (base.isValid()) variants << base.resolved(url).toString();
        }
    }
    return uniqueNonEmptyTrimmed(variants);
}

QString ServerMirrors::originKey(const QString& base) {
    const QUrl url(trimmedText(base));
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return trimmedText(base);
    QString key = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() != -1) key += QLatin1Char(':') + QString::number(url.port());
    if (key.endsWith(QLatin1Char('/'))) key.chop(1);
    return key;
}

void ServerMirrors::noteApiSuccess(const ApiMirror& mirror) {
    const QString key = originKey(mirror.base);
    failureCounts_.remove(key);
    cooldowns_.remove(key);
}

void ServerMirrors::noteApiFailure(const ApiMirror& mirror, std::exception_ptr error) {
    if (!isRetryableMirrorError(error)) return;
    const QString key = originKey(mirror.base);
    const int failures = failureCounts_.value(key, 0) + 1;
    failureCounts_.insert(key, failures);
    cooldowns_.insert(key, clock::steadyNow() + cooldownFor(failures));
}

std::chrono::seconds ServerMirrors::cooldownFor(int failures) {
    // 8 s doubling per failure, at most 45 s; the shift is bounded so it
    // cannot overflow however long a mirror stays down.
    const int exponent = std::clamp(failures - 1, 0, 8);
    const std::chrono::seconds cooldown = std::min<std::chrono::seconds>(45s, 8s * (1 << exponent));
    return std::max<std::chrono::seconds>(cooldown, 1s);
}

bool ServerMirrors::isCoolingDown(const ApiMirror& mirror) {
    const QString key = originKey(mirror.base);
    const auto it = cooldowns_.find(key);
    if (it == cooldowns_.end()) return false;
    if (*it > clock::steadyNow()) return true;
    cooldowns_.erase(it);
    return false;
}

QList<int> ServerMirrors::apiCandidateOrder(const QList<ApiMirror>& mirrors) {
    QList<int> ready;
    QList<int> cooling;
    for (int i = 0; i < mirrors.size(); ++i) (isCoolingDown(mirrors[i]) ? cooling : ready) << i;
    if (ready.isEmpty()) return cooling;  // every mirror cooling: table order
    return ready + cooling;
}

QString ServerMirrors::capabilityKey(const ApiMirror& mirror, const QString& capability) const {
    return originKey(mirror.base) + QLatin1Char('|') + trimmedText(capability).toLower();
}

void ServerMirrors::rememberCapabilityMiss(const ApiMirror& mirror, const QString& capability) {
    const QString key = capabilityKey(mirror, capability);
    capabilityMisses_.removeIf([&key](const auto& entry) { return entry.first == key; });
    capabilityMisses_.append({key, clock::steadyNow() + kCapabilityMissTtl});
    while (capabilityMisses_.size() > kMaxCapabilityMisses) capabilityMisses_.removeFirst();
}

std::optional<ServerMirrors::TimePoint> ServerMirrors::capabilityMissExpiry(const ApiMirror& mirror,
                                                                           const QString& capability) {
    const QString key = capabilityKey(mirror, capability);
    for (qsizetype i = 0; i < capabilityMisses_.size(); ++i) {
        if (capabilityMisses_[i].first != key) continue;
        if (clock::steadyNow() < capabilityMisses_[i].second) return capabilityMisses_[i].second;
        capabilityMisses_.removeAt(i);
        return std::nullopt;
    }
    return std::nullopt;
}

bool ServerMirrors::isCapabilityMissKnown(const ApiMirror& mirror, const QString& capability) {
    return capabilityMissExpiry(mirror, capability).has_value();
}

void ServerMirrors::clearCapabilityMiss(const ApiMirror& mirror, const QString& capability) {
    const QString key = capabilityKey(mirror, capability);
    capabilityMisses_.removeIf([&key](const auto& entry) { return entry.first == key; });
}

ServerMirrors::FailoverPlan ServerMirrors::planFailover(const QList<ApiMirror>& mirrors, const QString& capability) {
    FailoverPlan plan{trimmedText(capability).toLower(), apiCandidateOrder(mirrors)};
    if (plan.capability.isEmpty()) return plan;
    if (plan.order.isEmpty()) {
        throw ApiMirrorUnsupportedException(QStringLiteral("No API mirror currently supports ") + plan.capability);
    }
    QList<int> supported;
    std::optional<std::pair<int, TimePoint>> soonest;
    for (int index : plan.order) {
        const std::optional<TimePoint> expiry = capabilityMissExpiry(mirrors[index], plan.capability);
        if (!expiry) {
            supported << index;
        } else if (!soonest || *expiry < soonest->second) {
            soonest = std::make_pair(index, *expiry);
        }
    }
    plan.order = supported.isEmpty() ? QList<int>{soonest->first} : supported;
    return plan;
}

std::optional<ServerMirrors::TimePoint> ServerMirrors::effectiveDeadline(
    std::optional<std::chrono::milliseconds> deadline) {
    std::optional<TimePoint> own;
    if (deadline) own = clock::steadyNow() + *deadline;
    const std::optional<RequestDeadline> ambient = currentRequestDeadline();
    if (ambient && (!own || *ambient < *own)) return ambient;
    return own;
}

bool ServerMirrors::isUnsupported(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiMirrorUnsupportedException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::exception_ptr ServerMirrors::finalFailure(std::exception_ptr failure) {
    if (const std::optional<QString> code = apiMissingFeatureCode(failure)) {
        return std::make_exception_ptr(MessageException(*code));
    }
    const QString message = apiErrorMessage(failure, failoverAction());
    QString cause;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        cause = failureTextForm(e);
    } catch (...) {
    }
    const QString lower = cause.toLower();
    if (isTimeoutError(failure) || isConnectionErrorText(lower) || isTimeoutErrorText(lower) ||
        lower.contains(u"connection closed") || lower.contains(u"remote host closed")) {
        return std::make_exception_ptr(TransportFailureException(message, cause));
    }
    // So does a failure the server left unexplained: the method may have a
    // text of its own for it.
    try {
        std::rethrow_exception(failure);
    } catch (const BareFailureReply& e) {
        return std::make_exception_ptr(BareFailureReplyException(message, e.replyText()));
    } catch (...) {
    }
    // The status travels with the user text: callers decide on it.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpStatusException& e) {
        return std::make_exception_ptr(HttpStatusException(message, e.statusCode()));
    } catch (...) {
    }
    return std::make_exception_ptr(MessageException(message));
}

std::exception_ptr ServerMirrors::noCandidateFailure() {
    const MessageException unavailable(QStringLiteral("API source is unavailable"));
    return std::make_exception_ptr(MessageException(apiErrorMessage(unavailable, failoverAction())));
}

void ServerMirrors::reset() {
    failureCounts_.clear();
    cooldowns_.clear();
    capabilityMisses_.clear();
    siteUrlCache_.clear();
    siteUrlIndex_.clear();
    resetPlayerMirrorState();
}

void ServerMirrors::resetForTesting() { reset(); }

}  // namespace quorvinel
