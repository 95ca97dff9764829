#include "shell/rootview/root_view_rules.h"

#include "core/images/app_image_cache.h"
#include "core/service_reset.h"
#include "core/startup/first_frame_gate.h"
#include "core/theme/interface_scale.h"
#include "core/ui/desktop_navigation_controller.h"

#include <QQmlEngine>
#include <QQuickWindow>

#include <utility>

namespace quorvinel {
namespace {

const ServiceReset rootViewReset([] { RootViewRules::instance().resetForTesting(); });

}  // namespace

QString pageTransitionFor(TargetPlatform platform) {
    switch (platform) {
    case TargetPlatform::Android:
    case TargetPlatform::Fuchsia: return QStringLiteral("fadeUpwards");
    case TargetPlatform::Ios:
    case TargetPlatform::MacOs: return QStringLiteral("slide");
    case TargetPlatform::Linux:
    case TargetPlatform::Windows: break;
    }
    return QStringLiteral("zoom");
}

RootViewRules& RootViewRules::instance() {
    // Never destroyed: QML holds it until exit.
    static RootViewRules* const object = new RootViewRules;
    return *object;
}

RootViewRules* RootViewRules::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

double RootViewRules::interfaceScale(double width, double height, double requested, bool tv, bool mediaFullscreen,
                                     bool phone, bool tablet) const {
    InterfaceScaleInput input;
    input.realSize = QSizeF(width, height);
    input.requested = requested;
    input.tv = tv;
    input.mediaFullscreen = mediaFullscreen;
    input.layout = phone ? InterfaceScaleLayout::Phone
                         : (tablet ? InterfaceScaleLayout::Tablet : InterfaceScaleLayout::Other);
    return computeInterfaceScale(input);
}

bool RootViewRules::isScaled(double scale) const { return isInterfaceScaled(scale); }

void RootViewRules::applyImageCacheProfile(bool tv) {
    if (imageCacheTv_ == tv) return;
    imageCacheTv_ = tv;
    const ImageCacheLimits limits = imageCacheLimitsFor(tv);
    AppImageCache::instance().setLimits(limits.maxCount, limits.maxBytes);
}

int RootViewRules::backFadeOf(QObject* page) {
    if (!page) return -1;
    bool ok = false;
    const int ms = page->property("backFadeMs").toInt(&ok);
    return ok && ms >= 0 ? ms : -1;
}

void RootViewRules::publishNavigationAfterFrame(QQuickItem* item) {
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window) {
        DesktopNavigationController::instance().publishState();
        return;
    }
    // Publishing announces only a changed state, so several route changes
    // in one frame cost nothing more.
    connect(
        window, &QQuickWindow::frameSwapped, this, [] { DesktopNavigationController::instance().publishState(); },
        Qt::SingleShotConnection);
    window->update();
}

bool RootViewRules::firstFrameDrawn() {
    if (!FirstFrameGate::isHeld()) return true;
    // Told once the gate opens, to whoever has read it meanwhile.
    if (!std::exchange(awaitingFirstFrame_, true)) {
        FirstFrameGate::whenOpen(this, [this] {
            awaitingFirstFrame_ = false;
            emit firstFrameDrawnChanged();
        });
    }
    return false;
}

void RootViewRules::setNavigator(QQuickItem* navigator) {
    if (navigator_ == navigator) return;
    navigator_ = navigator;
    emit navigatorChanged();
}

void RootViewRules::resetForTesting() {
    imageCacheTv_.reset();
    setNavigator(nullptr);
}

}  // namespace quorvinel

#include "moc_root_view_rules.cpp"
