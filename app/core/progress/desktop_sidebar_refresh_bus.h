#pragma once

#include "core/enums/app_enums.h"

#include <QObject>

namespace quorvinel {

// One request to reload part of the wide dashboard column.
struct DesktopSidebarRefreshRequest {
    DesktopSidebarRefreshTarget target = DesktopSidebarRefreshTarget::All;
};

// The process-wide broadcast of refresh requests for the wide dashboard
// column: the progress stores and the daily wheel send, the root screen and
// the catalog listen. A request reaches the listeners connected at that
// moment; one sent while nobody listens is dropped.
//
// UI thread only.
class DesktopSidebarRefreshBus : public QObject {
    Q_OBJECT

public:
    static DesktopSidebarRefreshBus& instance();

    void request(DesktopSidebarRefreshRequest request) { emit requested(request); }

signals:
    void requested(quorvinel::DesktopSidebarRefreshRequest request);

private:
    DesktopSidebarRefreshBus() = default;
};

// Sends a request for the recently watched lists.
void requestRecentWatchingRefresh();

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::DesktopSidebarRefreshRequest)
