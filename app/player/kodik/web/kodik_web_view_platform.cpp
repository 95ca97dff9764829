#include "player/kodik/web/kodik_web_view_platform.h"

#include "core/async/clock.h"

#include <QPointer>

#include <memory>

namespace quorvinel {

void KodikWebViewPlatform::retireHostLater(KodikWebHost* host, Task<void> lastWork, std::chrono::milliseconds grace) {
    if (!host) return;
    QPointer<KodikWebHost> guard(host);
    auto gone = std::make_shared<bool>(false);
    auto finish = [guard, gone] {
        if (std::exchange(*gone, true)) return;
        if (guard) guard->deleteLater();
    };
    clock::singleShot(grace, host, finish);
    launch([lastWork, finish]() -> Task<void> {
        try {
            co_await lastWork;
        } catch (...) {
        }
        finish();
    });
}

}  // namespace quorvinel
