#pragma once

#include "core/async/task.h"
#include "player/kodik/web/kodik_web_host.h"

#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

// Where the screen's web view comes from: the web engine's presence and
// environment, and new views. The app's is the web engine's
// (KodikWebEnginePlatform); tests give fakes.
class KodikWebViewPlatform {
public:
    virtual ~KodikWebViewPlatform() = default;
    // None when no web engine is there.
    virtual std::optional<QString> webViewVersion() = 0;
    virtual Task<void> ensureEnvironment() = 0;
    // A new host with its view, black, pop-ups refused, the cache on; owned
    // by the caller.
    virtual KodikWebHost* createHost() = 0;
    // Gives a host back when it is no longer shown: it goes once `lastWork`
    // is done or `grace` has passed, whichever comes first.
    virtual void retireHost(KodikWebHost* host, Task<void> lastWork, std::chrono::milliseconds grace) {
        retireHostLater(host, std::move(lastWork), grace);
    }
    static void retireHostLater(KodikWebHost* host, Task<void> lastWork, std::chrono::milliseconds grace);
};

}  // namespace quorvinel
