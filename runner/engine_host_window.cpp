#include "engine_host_window.h"

#include "desktop/x11/icon_file.h"
#include "desktop/x11/x11_window_hints.h"
#include "wheel_sound_player.h"
#include "window_safety.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>

namespace quorvinel::runner {

std::optional<bool> portalPrefersDark(const QVariant& reply) {
    QVariant value = reply;
    // Settings.Read wraps the value in a variant; some portals twice.
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok || value.userType() == QMetaType::QString) return std::nullopt;
    if (scheme == 1) return true;
    if (scheme == 0 || scheme == 2) return false;
    return std::nullopt;
}

EngineHostWindow::EngineHostWindow(QWindow* parent) : QQuickView(parent) {
    setTitle(QStringLiteral("Quorvinel"));
    setIcon(quorvinel::iconFromImageFile(QStringLiteral(":/runner/assets/logo/logo.png")));
    setColor(QColor(0x0e, 0x10, 0x14));
    setPosition(10, 10);
    resize(1280, 720);
    registerWindowSafetyChannel(this);
    registerWheelSoundChannel();
    WheelSoundPlayer::instance().preloadTickSample();
}

EngineHostWindow::~EngineHostWindow() {
    unregisterWheelSoundChannel();
    WheelSoundPlayer::destroyInstance();
    unregisterWindowSafetyChannel();
}

bool EngineHostWindow::createNativeWindow() {
    if (!QGuiApplication::primaryScreen()) return false;
    create();
    if (!handle() || !engine()) return false;
    if (x11::isX11()) followColourScheme(QDBusConnection::sessionBus());
    return true;
}

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColourScheme = QStringLiteral("color-scheme");

}  // namespace

void EngineHostWindow::followColourScheme(QDBusConnection bus) {
    if (!bus.isConnected()) return;
    // The desktop's scheme may change while the program runs: the title bar follows it.
    bus.connect(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
                SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings,
                                                       QStringLiteral("Read"));
    read << kAppearance << kColourScheme;
    // The answer comes later and changes only the title bar.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    QPointer<EngineHostWindow> self(this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [self](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (!self || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
        // A change signalled meanwhile is newer than this answer.
        if (!self->titleBarDark_) self->applyColourScheme(reply.arguments().constFirst());
    });
}

void EngineHostWindow::onPortalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group == kAppearance && key == kColourScheme) applyColourScheme(QVariant::fromValue(value));
}

void EngineHostWindow::applyColourScheme(const QVariant& value) {
    const std::optional<bool> dark = portalPrefersDark(value);
    if (!dark) return;
    titleBarDark_ = dark;
    x11::setThemeVariant(this, *dark);
}

namespace {
const Qt::WindowStates kKeptWhileHidden = Qt::WindowMaximized | Qt::WindowFullScreen;
}

void EngineHostWindow::hideEvent(QHideEvent* event) {
    hiddenStates_ = windowStates() & kKeptWhileHidden;
    QQuickView::hideEvent(event);
}

void EngineHostWindow::raiseHostWindow() {
    x11::setNetWmState(this, "_NET_WM_STATE_SKIP_TASKBAR", false);
    const bool wasVisible = isVisible();
    if (windowStates() & Qt::WindowMinimized) setWindowStates(windowStates() & ~Qt::WindowMinimized);
    // The window manager drops a withdrawn window's state, and the window
    // may have taken that from it meanwhile: it comes back as it was hidden.
    if (!wasVisible && hiddenStates_) setWindowStates((windowStates() & ~kKeptWhileHidden) | hiddenStates_);
    // In its current state: QWindow::show() would be showNormal().
    setVisible(true);
    // Mapping lets the window manager set the state afresh: ask again.
    if (!wasVisible) x11::askWindowStates(this);
    clampWindowToWorkArea(this);
    raise();
    requestActivate();
}

void EngineHostWindow::onFirstFrameReady() {
    // The app shows the window itself (a start-hidden window must never
    // flash up on its first frame); this only records the moment.
    if (firstFrameSeen_) return;
    firstFrameSeen_ = true;
    emit firstFrameShown();
}

}  // namespace quorvinel::runner
