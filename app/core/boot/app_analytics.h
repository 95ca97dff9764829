#pragma once

// The analytics layer: this platform has no analytics service, so events
// are written to the app log (tag BOOT) and go nowhere else.

#include "core/async/task.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

class AppAnalytics {
public:
    // Once per process; never fails.
    static Task<void> ensureInitialized();
    // Waits for ensureInitialized and logs the event; never fails.
    static Task<void> logEvent(QString name, std::optional<QVariantMap> parameters = std::nullopt);

    static bool isInitialized();
    static void resetForTesting();
};

}  // namespace quorvinel
