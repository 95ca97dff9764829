#include "core/webm/windows_webm_controllers.h"

#include "core/async/clock.h"
#include "core/service_reset.h"

namespace quorvinel {
namespace {

std::unique_ptr<SerialTaskQueue>& queueSlot() {
    static std::unique_ptr<SerialTaskQueue> queue;
    return queue;
}

std::unique_ptr<WindowsWebmControllerDisposals>& disposalsSlot() {
    static std::unique_ptr<WindowsWebmControllerDisposals> disposals;
    return disposals;
}

const ServiceReset webmControllersReset([] { WindowsWebmControllerDisposals::resetForTesting(); });

}  // namespace

const char kWebmPauseScript[] =
    "(function(){try{var v=document.querySelector('video');if(v){v.pause();v.removeAttribute('src');v.load();}}"
    "catch(e){}})();";

SerialTaskQueue& windowsWebmControllerQueue() {
    std::unique_ptr<SerialTaskQueue>& queue = queueSlot();
    if (!queue) queue = std::make_unique<SerialTaskQueue>();
    return *queue;
}

WindowsWebmControllerDisposals& WindowsWebmControllerDisposals::instance() {
    std::unique_ptr<WindowsWebmControllerDisposals>& disposals = disposalsSlot();
    if (!disposals) disposals = std::make_unique<WindowsWebmControllerDisposals>();
    return *disposals;
}

void WindowsWebmControllerDisposals::resetForTesting() {
    disposalsSlot().reset();
    // Steps already queued keep running on their own; new ones start fresh.
    queueSlot().reset();
}

void WindowsWebmControllerDisposals::prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        it = it->second.controller.expired() ? entries_.erase(it) : std::next(it);
    }
}

int WindowsWebmControllerDisposals::size() {
    prune();
    return int(entries_.size());
}

Task<void> WindowsWebmControllerDisposals::dispose(const std::shared_ptr<WebmPageController>& controller) {
    if (!controller) return Task<void>::ready();
    prune();
    if (auto it = entries_.find(controller.get()); it != entries_.end() && !it->second.controller.expired()) {
        return it->second.disposal;
    }
    Task<void> disposal = windowsWebmControllerQueue().run([controller]() -> Task<void> {
        try {
            co_await clock::withTimeout(controller->runScript(QString::fromLatin1(kWebmPauseScript)),
                                        kWebmPauseScriptWait, QStringLiteral("webm pause script"));
        } catch (...) {
        }
        try {
            controller->dispose();
        } catch (...) {
        }
    });
    entries_[controller.get()] = Entry{controller, disposal};
    return disposal;
}

}  // namespace quorvinel
