#pragma once

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvinel {

// Typed key of an ambient zone value. Keys are compared by address, so each
// one is a single object with static storage (`inline const ZoneKey<T> kFoo{"foo"}`).
template <class T>
class ZoneKey {
public:
    explicit constexpr ZoneKey(const char* name) : name_(name) {}
    ZoneKey(const ZoneKey&) = delete;
    ZoneKey& operator=(const ZoneKey&) = delete;
    const char* name() const { return name_; }

private:
    const char* name_;
};

using ZoneErrorHandler = std::function<void(std::exception_ptr)>;

// An immutable set of ambient values plus an optional error handler, forming a
// chain to the root zone. Everything runs on the UI thread; each thread has its
// own current zone (worker threads stay in the root zone).
//
// Tasks capture the current zone when they start and restore it on every
// resume; `bind` does the same for callbacks handed to Qt (timers, posted
// work, signal connections).
class Zone : public std::enable_shared_from_this<Zone> {
public:
    using Ptr = std::shared_ptr<const Zone>;

    // Values and handler of a child zone.
    class Spec {
    public:
        template <class T>
        Spec& with(const ZoneKey<T>& key, T value) {
            values_.emplace_back(static_cast<const void*>(&key), std::any(std::move(value)));
            return *this;
        }
        Spec& onError(ZoneErrorHandler handler) {
            handler_ = std::move(handler);
            return *this;
        }

    private:
        friend class Zone;
        std::vector<std::pair<const void*, std::any>> values_;
        ZoneErrorHandler handler_;
    };

    static const Ptr& current();
    static const Ptr& root();

    // Makes `zone` current and returns the one it replaced. Prefer `Scope`.
    static Ptr exchangeCurrent(Ptr zone);

    // Sets the current zone for the lifetime of the object.
    class Scope {
    public:
        explicit Scope(Ptr zone) : previous_(exchangeCurrent(std::move(zone))) {}
        ~Scope() { exchangeCurrent(std::move(previous_)); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Ptr previous_;
    };

    Ptr fork(Spec childSpec) const;
    const Ptr& parent() const { return parent_; }

    // The nearest value for `key` in this zone or its ancestors, or null.
    template <class T>
    const T* get(const ZoneKey<T>& key) const {
        for (const Zone* zone = this; zone; zone = zone->parent_.get()) {
            for (const auto& [id, value] : zone->values_) {
                if (id == static_cast<const void*>(&key)) return std::any_cast<T>(&value);
            }
        }
        return nullptr;
    }

    template <class T>
    static const T* lookup(const ZoneKey<T>& key) {
        return current()->get(key);
    }

    // Hands an uncaught failure to the nearest handler of this zone or its
    // ancestors. The handler runs in its zone's parent, so a failure inside
    // the handler goes one level up instead of looping; the root zone prints
    // it. Never throws.
    void handleError(std::exception_ptr error) const noexcept;

    // Runs `fn` in a child of the current zone built from `childSpec`. A coroutine
    // started by `fn` keeps the child zone for its whole life.
    // (Defined in task.h, which keeps a coroutine lambda's closure alive.)
    template <class F>
    static decltype(auto) run(Spec childSpec, F&& fn);

    // Runs `fn` with `zone` current.
    template <class F>
    static decltype(auto) runIn(Ptr zone, F&& fn);

    // Wraps `fn` so that it runs in the zone that is current now, whenever it is
    // called. An exception escaping a callback that returns nothing goes to the
    // zone's handler, never into Qt; a callable returning a task is launched
    // and keeps its closure until that task ends. (Defined in task.h.)
    template <class F>
    static auto bind(F&& fn);

    // Text form of a failure, for logs: the exception's what(), or a fixed text.
    static std::string describe(std::exception_ptr error);

private:
    Zone() = default;

    Ptr parent_;
    std::vector<std::pair<const void*, std::any>> values_;
    ZoneErrorHandler handler_;
};

}  // namespace quorvinel

// Zone::run and Zone::runIn keep a coroutine lambda alive: defined with Task.
#include "core/async/task.h"
