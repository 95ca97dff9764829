#include "core/profile/keyed_request_cache.h"

#include "core/api/api_failure_texts.h"
#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/session/user_session.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>

#include <memory>

namespace quorvinel {

namespace {

using WallTime = std::chrono::system_clock::time_point;

struct Flight {
    quint64 id = 0;
    Task<std::any> result;
};

struct CacheMaps {
    QHash<QString, std::any> values;
    QHash<QString, WallTime> storedAt;
    QHash<QString, WallTime> heldBackUntil;
    QHash<QString, Flight> inFlight;
    quint64 lastFlightId = 0;
    // Rises at every clear: a request started before it stores nothing.
    quint64 epoch = 0;
    qint64 viewerId = 0;
    std::unique_ptr<QObject> sessionWatch;
};

CacheMaps& keyedCacheMaps() {
    static CacheMaps cache;
    if (!cache.sessionWatch && QCoreApplication::instance()) {
        cache.sessionWatch = std::make_unique<QObject>();
        UserSession& session = UserSession::instance();
        cache.viewerId = session.currentUserId();
        QObject::connect(&session, &UserSession::revisionChanged, cache.sessionWatch.get(), [] {
            const qint64 viewer = UserSession::instance().currentUserId();
            if (viewer == keyedCacheMaps().viewerId) return;
            KeyedRequestCache::clear();
            keyedCacheMaps().viewerId = viewer;
        });
    }
    return cache;
}

Task<std::any> runKeyedLoad(QString key, KeyedRequestCache::AnyLoader loader, std::optional<std::any> cached,
                            quint64 flightId, quint64 epoch) {
    Task<std::any> load;
    try {
        load = loader();
    } catch (...) {
        load = Task<std::any>::fromError(std::current_exception());
    }
    // A loader that answered at once is still answered on a later turn.
    if (load.isReady()) co_await async::yieldToLoop();

    std::any value;
    std::exception_ptr failure;
    try {
        value = co_await std::move(load);
    } catch (...) {
        failure = std::current_exception();
    }

    CacheMaps& cache = keyedCacheMaps();
    const auto flight = cache.inFlight.constFind(key);
    if (flight != cache.inFlight.constEnd() && flight->id == flightId) cache.inFlight.remove(key);
    const bool current = epoch == cache.epoch;

    if (!failure) {
        if (current) KeyedRequestCache::storeAny(key, value);
        co_return value;
    }
    if (!cached) std::rethrow_exception(failure);
    if (current) cache.heldBackUntil.insert(key, clock::now() + KeyedRequestCache::kHoldBack);
    co_return *cached;
}

Task<std::any> answerLater(std::any value) {
    co_await async::yieldToLoop();
    co_return value;
}

}  // namespace

Task<std::any> KeyedRequestCache::fetchAny(const QString& key, AnyLoader loader, bool force,
                                           std::chrono::milliseconds maxAge, TypeTest isT) {
    CacheMaps& cache = keyedCacheMaps();
    std::optional<std::any> cached;
    if (const auto it = cache.values.constFind(key); it != cache.values.constEnd() && isT(*it)) cached = *it;

    if (!force && cached) {
        const WallTime now = clock::now();
        const auto stored = cache.storedAt.constFind(key);
        if (stored != cache.storedAt.constEnd() && now - *stored < maxAge) return answerLater(*cached);
        const auto held = cache.heldBackUntil.constFind(key);
        if (held != cache.heldBackUntil.constEnd() && now < *held) return answerLater(*cached);
    }

    if (const auto it = cache.inFlight.constFind(key); it != cache.inFlight.constEnd()) return it->result;

    const quint64 id = ++cache.lastFlightId;
    Task<std::any> result = runKeyedLoad(key, std::move(loader), std::move(cached), id, cache.epoch);
    cache.inFlight.insert(key, Flight{id, result});
    return result;
}

void KeyedRequestCache::storeAny(const QString& key, std::any value) {
    CacheMaps& cache = keyedCacheMaps();
    cache.values.insert(key, std::move(value));
    cache.storedAt.insert(key, clock::now());
    cache.heldBackUntil.remove(key);
}

const std::any* KeyedRequestCache::storedValue(const QString& key) {
    CacheMaps& cache = keyedCacheMaps();
    const auto it = cache.values.constFind(key);
    return it == cache.values.constEnd() ? nullptr : &*it;
}

qsizetype KeyedRequestCache::inFlightCount() { return keyedCacheMaps().inFlight.size(); }

QString KeyedRequestCache::keyFor(const QString& block, qint64 userId, const QString& suffix) {
    QString key = block + QLatin1Char(':') + QString::number(userId);
    if (!suffix.isEmpty()) key += QLatin1Char(':') + suffix;
    return key;
}

void KeyedRequestCache::invalidateUser(qint64 userId) {
    CacheMaps& cache = keyedCacheMaps();
    const QString tail = QLatin1Char(':') + QString::number(userId);
    const QString inside = tail + QLatin1Char(':');
    const auto ofUser = [&](const QString& key) { return key.endsWith(tail) || key.contains(inside); };
    cache.storedAt.removeIf([&](const auto& entry) { return ofUser(entry.key()); });
    cache.heldBackUntil.removeIf([&](const auto& entry) { return ofUser(entry.key()); });
}

void KeyedRequestCache::clear() {
    CacheMaps& cache = keyedCacheMaps();
    cache.values.clear();
    cache.storedAt.clear();
    cache.heldBackUntil.clear();
    cache.inFlight.clear();
    ++cache.epoch;
}

void KeyedRequestCache::resetForTesting() {
    clear();
    keyedCacheMaps().viewerId = UserSession::instance().currentUserId();
}

bool isApiMethodUnavailableError(std::exception_ptr error) {
    const QString text = cleanErrorText(error).toLower();
    static const char16_t* const kSigns[] = {
        u"api method not valid", u"method not valid",     u"unknown method",
        u"unsupported method",   u"method does not exist", u"migration_required",
        u"profile_favorites_unavailable", u"метод не найден", u"неизвестный метод",
    };
    for (const char16_t* sign : kSigns)
        if (text.contains(QStringView(sign))) return true;
    return false;
}

}  // namespace quorvinel
