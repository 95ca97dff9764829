#include "core/ui/app_layout_scope.h"

namespace quorvinel {
namespace {

AppLayoutScopeLookup& lookupSlot() {
    static AppLayoutScopeLookup lookup;
    return lookup;
}

}  // namespace

void setAppLayoutScopeLookup(AppLayoutScopeLookup lookup) {
    lookupSlot() = std::move(lookup);
    emit AppLayoutScopeSignals::instance().changed();
}

std::optional<AppLayoutScopeData> layoutScopeOf(const QQuickItem* item) {
    const AppLayoutScopeLookup& lookup = lookupSlot();
    if (!lookup || !item) return std::nullopt;
    return lookup(item);
}

AppLayoutScopeSignals& AppLayoutScopeSignals::instance() {
    // Never destroyed: listeners may hold it until exit.
    static AppLayoutScopeSignals* const object = new AppLayoutScopeSignals;
    return *object;
}

}  // namespace quorvinel
