#include "core/service_reset.h"

#include <vector>

namespace quorvinel {
namespace {

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> registered;
    return registered;
}

}  // namespace

ServiceReset::ServiceReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetServicesForTesting() {
    for (const auto& reset : resets()) reset();
}

}  // namespace quorvinel
