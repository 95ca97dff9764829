#include "core/decorations/profile_decor_refresher.h"

#include "core/decorations/profile_decor_catalog.h"

#include <QPointer>

namespace quorvinel {

namespace {

std::optional<ProfileDecorRefresher>& refresherOverride() {
    static std::optional<ProfileDecorRefresher> refresher;
    return refresher;
}

}  // namespace

ProfileDecorRefresher ProfileDecorRefresher::defaults() {
    return {[] { return ProfileDecorCatalog::isFresh(); }, [] { return ProfileDecorCatalog::refresh(); }};
}

ProfileDecorRefresher ProfileDecorRefresher::current() { return refresherOverride().value_or(defaults()); }

void ProfileDecorRefresher::setForTesting(std::optional<ProfileDecorRefresher> refresher) {
    refresherOverride() = std::move(refresher);
}

void refreshDecorCatalogThen(QObject* context, std::function<void()> whenDone) {
    Task<void> load = ProfileDecorRefresher::current().refresh();
    launch([context = QPointer(context), load, whenDone = std::move(whenDone)]() -> Task<void> {
        try {
            co_await load;
        } catch (...) {
        }
        if (context && whenDone) whenDone();
    });
}

}  // namespace quorvinel
