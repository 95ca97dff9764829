#pragma once

#include <functional>

namespace quorvinel {

// The one test seam of the process-wide services. A service that keeps state
// across a test registers how it goes back to its state before first use;
// resetServicesForTesting() runs every registration.
//
// A reset changes state in place and announces it through the service's own
// signals: connections stay, so the app's own wiring (the app language
// following the settings, for one) keeps working for the rest of the process.
// Tests connect their listeners with a context object of their own scope.
//
//     const ServiceReset reset(&AppSettings::resetToDefaults);  // in the service's .cpp
void resetServicesForTesting();

class ServiceReset {
public:
    explicit ServiceReset(std::function<void()> reset);
};

}  // namespace quorvinel
