#pragma once

#include "core/async/task.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace quorvinel {

// The holders of a landscape lock (players that want the screen sideways and
// immersive). The registry queues its platform calls one after another;
// on the desktop they do nothing, so only the bookkeeping is observable.
class LandscapeLockRegistry {
public:
    struct Scope {
        int id = 0;
        QString label;
    };

    // The platform's system UI and orientation calls; `Unchanged` sets the
    // orientation only and leaves the system UI mode as it is.
    enum class Ui { ImmersiveSticky, EdgeToEdge, Unchanged };
    enum class Orientation { LandscapeLeft, All };
    using Platform = std::function<Task<void>(Ui, Orientation)>;

    static LandscapeLockRegistry& instance();

    // Registers a new scope ("landscape" for an empty label) and applies the lock.
    Scope acquire(const QString& label);
    Task<void> reapply(Scope scope);
    Task<void> release(Scope scope);

    bool isHeld(const Scope& scope) const { return scopes_.count(scope.id) > 0; }
    int heldCount() const { return int(scopes_.size()); }

    // Test seam: the platform calls (default: none) and an empty registry.
    void resetForTesting(Platform platform = {});

private:
    // Fixed calls, or none: chosen from the held scopes when the task runs.
    // A step for one scope does nothing once that scope was released.
    Task<void> enqueue(std::optional<std::pair<Ui, Orientation>> fixed, std::optional<int> forScope = std::nullopt);

    std::map<int, QString> scopes_;
    int nextId_ = 1;
    Platform platform_;
    std::optional<Task<void>> tail_;
};

}  // namespace quorvinel
