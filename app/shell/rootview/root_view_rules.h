#pragma once

// What the root view computes in C++: the interface scale of the window,
// the picture cache limits of the form factor, the process-wide navigator,
// the republishing of the navigation state after route changes and whether
// start-up's first frame is drawn. QML reads it as the singleton
// RootViewRules.

#include "core/ui/form_factor_context.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

// The page transition of a platform group: "zoom" for Windows and Linux,
// "fadeUpwards" for Android and Fuchsia, "slide" for iOS and macOS.
QString pageTransitionFor(TargetPlatform platform);

class RootViewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The app's root navigator (a StackView), once the root view has set it.
    Q_PROPERTY(QQuickItem* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    // pageTransitionFor this build's platform.
    Q_PROPERTY(QString pageTransition READ pageTransition CONSTANT)
    // Whether start-up's first frame is drawn, or a start that draws none
    // has come that far (FirstFrameGate is open); true outside start-up.
    Q_PROPERTY(bool firstFrameDrawn READ firstFrameDrawn NOTIFY firstFrameDrawnChanged)

public:
    static RootViewRules& instance();
    static RootViewRules* create(QQmlEngine*, QJSEngine*);

    // computeInterfaceScale for the window's real size and the settings;
    // `phone` is the phone layout or the mobile interface mode.
    Q_INVOKABLE double interfaceScale(double width, double height, double requested, bool tv, bool mediaFullscreen,
                                      bool phone, bool tablet) const;
    Q_INVOKABLE bool isScaled(double scale) const;
    QString pageTransition() const { return pageTransitionFor(currentTargetPlatform()); }
    // Sets the picture cache limits when the TV flag differs from the last
    // one set (the first call always sets them).
    Q_INVOKABLE void applyImageCacheProfile(bool tv);
    // Republishes DesktopNavigationController's state after `item`'s
    // window draws its next frame (at once without a window).
    Q_INVOKABLE void publishNavigationAfterFrame(QQuickItem* item);
    // How `page` leaves when the navigator goes back from it: its
    // "backFadeMs" (0: at once, above 0: a fade of that length), or -1 for
    // the platform's page transition.
    Q_INVOKABLE static int backFadeOf(QObject* page);

    QQuickItem* navigator() const { return navigator_; }
    void setNavigator(QQuickItem* navigator);
    bool firstFrameDrawn();

    std::optional<bool> imageCacheProfile() const { return imageCacheTv_; }
    void resetForTesting();

signals:
    void navigatorChanged();
    void firstFrameDrawnChanged();

private:
    explicit RootViewRules(QObject* parent = nullptr) : QObject(parent) {}

    QPointer<QQuickItem> navigator_;
    std::optional<bool> imageCacheTv_;
    bool awaitingFirstFrame_ = false;
};

}  // namespace quorvinel
