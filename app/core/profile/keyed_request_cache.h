#pragma once

// Server replies of the profile blocks by text key ("stats:7",
// "achievements:7:hidden"). A value younger than its life is served without a
// request; loads of one key share one request; a failed refresh serves the
// last good value and holds the key back for 45 s. Process-wide, UI thread.
//
// The whole cache is emptied when the signed-in user changes (sign-out
// included): most keys name only the shown user, so what one viewer was
// allowed to see must not reach the next one.

#include "core/async/task.h"
#include "core/errors.h"

#include <QString>

#include <any>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <typeinfo>

namespace quorvinel {

class KeyedRequestCache {
public:
    static constexpr std::chrono::seconds kDefaultLife{300};
    static constexpr std::chrono::seconds kHoldBack{45};

    using AnyLoader = std::function<Task<std::any>()>;
    using TypeTest = bool (*)(const std::any&);

    // The cached value when it is fresh (or held back after a failure), else
    // the loader's result; a forced fetch still joins a request in flight.
    // Never completes synchronously.
    template <class T>
    static Task<T> fetch(QString key, std::function<Task<T>()> loader, bool force = false,
                         std::chrono::milliseconds maxAge = kDefaultLife) {
        AnyLoader erased = [loader = std::move(loader)]() -> Task<std::any> {
            if (!loader) throw StateException(QStringLiteral("no loader"));
            return erase<T>(loader());
        };
        return narrow<T>(fetchAny(key, std::move(erased), force, maxAge, &holds<T>), key);
    }

    // The stored value when there is one of type T; never loads.
    template <class T>
    static std::optional<T> peek(const QString& key) {
        const std::any* value = storedValue(key);
        if (!value) return std::nullopt;
        if (const T* typed = std::any_cast<T>(value)) return *typed;
        return std::nullopt;
    }

    // Sets the value, stamps it now and lifts the hold-back; a request in
    // flight is left alone.
    template <class T>
    static void store(const QString& key, T value) {
        storeAny(key, std::any(std::move(value)));
    }

    // "block:userId" or "block:userId:suffix".
    static QString keyFor(const QString& block, qint64 userId, const QString& suffix = {});
    // Every key of that user ("…:5" or "…:5:…") becomes stale and not held
    // back; the values stay for display.
    static void invalidateUser(qint64 userId);
    // Forgets everything, requests in flight included (they still answer
    // their own callers but store nothing).
    static void clear();
    static void resetForTesting();

    // Type-erased core of fetch; `isT` tells whether a stored value is usable.
    static Task<std::any> fetchAny(const QString& key, AnyLoader loader, bool force, std::chrono::milliseconds maxAge,
                                   TypeTest isT);
    static void storeAny(const QString& key, std::any value);
    static const std::any* storedValue(const QString& key);
    static qsizetype inFlightCount();

private:
    template <class T>
    static bool holds(const std::any& value) {
        return value.type() == typeid(T);
    }
    template <class T>
    static Task<std::any> erase(Task<T> task) {
        co_return std::any(co_await std::move(task));
    }
    template <class T>
    static Task<T> narrow(Task<std::any> task, QString key) {
        std::any value = co_await std::move(task);
        if (T* typed = std::any_cast<T>(&value)) co_return std::move(*typed);
        throw StateException(QStringLiteral("the cached request for \"%1\" answered a value of another type").arg(key));
    }
};

// Whether a failure says the server does not offer the method.
bool isApiMethodUnavailableError(std::exception_ptr error);

}  // namespace quorvinel
