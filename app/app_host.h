#pragma once

#include <QStringList>

#include <functional>

class QQuickView;

#if defined(QUORVINEL_APP_BUILD)
#define QUORVINEL_APP_EXPORT Q_DECL_EXPORT
#else
#define QUORVINEL_APP_EXPORT Q_DECL_IMPORT
#endif

namespace quorvinel {

// What the runner hands to the app: its main window (owned by the runner,
// created hidden) and the command-line arguments after the program name.
struct AppHost {
    QQuickView* window = nullptr;
    QStringList arguments;
    // Called by the app once it has drawn its first frame. The app shows the
    // window itself (its window service decides the first show), so a hidden
    // start never flashes up; it draws no frame and never calls this.
    std::function<void()> firstFrameReady;
};

}  // namespace quorvinel
