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
    // Called by the app once it has drawn its first frame; the runner makes
    // the window visible then. A hidden start draws none and never calls it.
    std::function<void()> firstFrameReady;
};

}  // namespace quorvinel
