#include "core/progress/desktop_sidebar_refresh_bus.h"

namespace quorvinel {

DesktopSidebarRefreshBus& DesktopSidebarRefreshBus::instance() {
    // Lives until exit, as its listeners may.
    static DesktopSidebarRefreshBus* bus = new DesktopSidebarRefreshBus();
    return *bus;
}

void requestRecentWatchingRefresh() {
    DesktopSidebarRefreshBus::instance().request({DesktopSidebarRefreshTarget::RecentWatching});
}

}  // namespace quorvinel

#include "moc_desktop_sidebar_refresh_bus.cpp"
