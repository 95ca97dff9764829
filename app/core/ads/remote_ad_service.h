#pragma once

#include "core/ads/remote_ad_config.h"
#include "core/async/task.h"
#include "core/enums/app_enums.h"

#include <QDateTime>
#include <QPointer>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QObject;

namespace quorvinel {

class FormFactorContext;
class PreferencesStore;
struct HttpResponse;

using enums::RemoteAdPlacement;

// Where an ad break is asked for: the caller's object, whether it still
// shows, and its form factor.
struct AdBreakContext {
    QPointer<QObject> owner;
    // None: the owner is alive and, when it is (or has as "view") an item, in a window.
    std::function<bool()> mounted;
    // None: FormFactorContext::of the owner's item.
    std::function<FormFactorContext()> formFactor;

    static AdBreakContext of(QObject* owner);
    bool isMounted() const;
    FormFactorContext formFactorNow() const;
};

enum class AdPageKind { NativePromo, GameTeaser, WebInterstitial };

// What an ad page shows: the chosen variant, the picked cards and, for the
// web page, whether it runs on TV.
struct AdPageRequest {
    AdPageKind kind = AdPageKind::NativePromo;
    RemoteAdVariant variant;
    QList<RemoteAdItem> items;
    bool tv = false;
};

// Opens one ad page over the context and completes with the value it closed
// with (none: closed without one). The ad pages' area fills it at start-up.
using AdPageFactory = std::function<Task<std::optional<bool>>(QObject* context, AdPageRequest request)>;

// The process-wide service of the ads shown before an episode: the
// placements' configurations downloaded and cached in memory, the variant and
// card rotation, and the ad break that opens one ad page and waits for it.
class RemoteAdService {
public:
    // A test stand-in of a load: after it the cached configuration is returned.
    using ConfigLoader = std::function<Task<void>(RemoteAdPlacement placement, bool force)>;
    using PreferencesSource = std::function<Task<std::shared_ptr<PreferencesStore>>()>;

    static RemoteAdService& instance();

    // The start-up's "ad service initialization" step: the first call starts
    // a forced load of the desktop placement without waiting; completes at
    // once. Later calls do nothing.
    Task<void> ensureInitialized();
    bool isInitialized() const { return initialized_; }

    // Nobody signed in, or an account outside group 1.
    static bool adsApplyToUser();

    // The ad break before an episode: false when no ad shows; else the page's
    // close value (none: false). `beforeShow` runs once, right before the
    // page opens. Preference failures reach the caller.
    Task<bool> showAdBreak(AdBreakContext context, std::function<Task<void>()> beforeShow = {});
    // The same for an object (see AdBreakContext::of); `onStarted` as beforeShow.
    Task<bool> showAdBreak(QObject* context, std::function<void()> onStarted);

    // The cached configuration (refreshed in the background when old), else
    // the result of a load.
    Task<std::optional<RemoteAdConfig>> configFor(RemoteAdPlacement placement);
    // One load in flight per placement, forgotten again when it ends.
    Task<std::optional<RemoteAdConfig>> _loadConfigShared(RemoteAdPlacement placement, bool force = false);
    Task<std::optional<RemoteAdConfig>> _loadConfig(bool force, RemoteAdPlacement placement);
    // The placement's files in order; a 404 or a failure moves to the next;
    // all within 4 s (TV) or 8 s.
    Task<std::optional<HttpResponse>> _fetchConfigResponse(RemoteAdPlacement placement);
    // How many cards the variant's page gets on this screen.
    static int _itemCountFor(const FormFactorContext& context, const RemoteAdVariant& variant);

    static QStringList configUrls(RemoteAdPlacement placement);
    static std::chrono::seconds cacheLifetime(RemoteAdPlacement placement, bool hasConfig);
    static std::chrono::milliseconds fetchDeadline(RemoteAdPlacement placement);

    const std::optional<RemoteAdConfig>& cachedConfig(RemoteAdPlacement placement) const;
    bool isLoading(RemoteAdPlacement placement) const { return inFlight_.count(placement) != 0; }

    // Set once by the ad pages' area; kept across test resets.
    static void setPageFactory(AdPageFactory factory);
    static bool hasPageFactory();
    // Opens one page through the factory outside an ad break (the wheel's
    // rewarded ad); none when no factory is set.
    static Task<std::optional<bool>> presentPage(QObject* context, AdPageRequest request);
    void setConfigLoader(ConfigLoader loader) { loader_ = std::move(loader); }
    // Test seam: the placement's cached configuration, loaded now.
    void setCachedConfigForTesting(RemoteAdPlacement placement, std::optional<RemoteAdConfig> config);
    void setPreferencesSourceForTesting(PreferencesSource source) { preferences_ = std::move(source); }
    // Stands in for the whole ad break of the object form.
    using AdBreak = std::function<Task<bool>(QObject* context, std::function<void()> onStarted)>;
    void setAdBreakForTesting(AdBreak adBreak) { adBreak_ = std::move(adBreak); }
    // Test seam: a fresh service (not started, nothing cached or in flight).
    // The page factory stays: it is the wiring of the app.
    static void resetForTesting();

private:
    struct Slot {
        std::optional<RemoteAdConfig> config;
        std::optional<QDateTime> loadedAt;
    };
    struct Load {
        quint64 serial = 0;
        Task<std::optional<RemoteAdConfig>> task;
    };

    RemoteAdService() = default;
    Task<std::optional<RemoteAdConfig>> runLoad(RemoteAdPlacement placement, bool force, quint64 serial);
    Task<std::shared_ptr<PreferencesStore>> preferences() const;
    Slot& slotOf(RemoteAdPlacement placement) { return slots_[size_t(placement)]; }

    bool initialized_ = false;
    std::array<Slot, 3> slots_;
    std::map<RemoteAdPlacement, Load> inFlight_;
    ConfigLoader loader_;
    AdBreak adBreak_;
    // Loads of a replaced service store nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    PreferencesSource preferences_;
};

}  // namespace quorvinel
