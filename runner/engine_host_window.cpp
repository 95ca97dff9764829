#include "engine_host_window.h"

#include "wheel_sound_player.h"
#include "window_safety.h"

namespace quorvinel::runner {

EngineHostWindow::EngineHostWindow(QWindow* parent) : QQuickView(parent) {
    setTitle(QStringLiteral("Quorvinel"));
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

void EngineHostWindow::onFirstFrameReady() {
    if (firstFrameSeen_) return;
    firstFrameSeen_ = true;
    if (!isVisible()) show();
    emit firstFrameShown();
}

}  // namespace quorvinel::runner
