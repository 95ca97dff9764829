#include "player/kodik/web/engine/kodik_web_engine_platform.h"

#include "desktop/desktop_webview_warmup_service.h"
#include "player/kodik/web/engine/kodik_web_engine_host.h"

#include <QQmlEngine>

namespace quorvinel {

KodikWebEnginePlatform::KodikWebEnginePlatform(QQmlEngine* engine) : QObject(engine), engine_(engine) {}

KodikWebEnginePlatform* KodikWebEnginePlatform::of(QQmlEngine* engine) {
    if (!engine) return nullptr;
    if (auto* existing = engine->findChild<KodikWebEnginePlatform*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new KodikWebEnginePlatform(engine);
}

std::optional<QString> KodikWebEnginePlatform::webViewVersion() {
    return DesktopWebViewWarmupService::instance().webViewVersion();
}

Task<void> KodikWebEnginePlatform::ensureEnvironment() { return DesktopWebViewWarmupService::instance().ensureEnvironment(); }

KodikWebHost* KodikWebEnginePlatform::createHost() {
    return new KodikWebEngineHost(engine_, DesktopWebViewWarmupService::instance().profile());
}

}  // namespace quorvinel

#include "moc_kodik_web_engine_platform.cpp"
