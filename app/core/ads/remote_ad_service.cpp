#include "core/ads/remote_ad_service.h"

#include "core/ads/remote_ad_rotation.h"
#include "core/api/http_exchange.h"
#include "core/async/clock.h"
#include "core/auth/current_profile_refresher.h"
#include "core/net/site_url_normalisation.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/ui/form_factor_context.h"

#include <QQuickItem>
#include <QStringDecoder>

#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

const ServiceReset adsReset([] { RemoteAdService::resetForTesting(); });

std::unique_ptr<RemoteAdService>& serviceSlot() {
    static std::unique_ptr<RemoteAdService> service;
    return service;
}

// Across instances, so a load left over from a replaced service never
// matches a newer entry.
quint64 nextLoadSerial = 0;

// Outlives test resets: the ad pages' area sets it once at start-up.
AdPageFactory& registeredPageFactory() {
    static AdPageFactory factory;
    return factory;
}

QQuickItem* itemOf(QObject* owner) {
    if (!owner) return nullptr;
    if (auto* item = qobject_cast<QQuickItem*>(owner)) return item;
    return owner->property("view").value<QQuickItem*>();
}

// The body in the charset its content type names (UTF-8 when none or unknown).
QString decodedBody(const HttpResponse& response) {
    const QByteArray type = response.header("content-type").toLower();
    const qsizetype at = type.indexOf("charset=");
    if (at >= 0) {
        QByteArray name = type.mid(at + 8);
        if (const qsizetype end = name.indexOf(';'); end >= 0) name.truncate(end);
        name = name.trimmed();
        if (name.size() > 1 && name.startsWith('"') && name.endsWith('"')) name = name.mid(1, name.size() - 2);
        QStringDecoder decoder(name.constData());
        if (decoder.isValid()) return decoder.decode(response.body);
    }
    return response.bodyText();
}

QString placementName(RemoteAdPlacement placement) { return enums::remoteAdPlacementKey(placement); }

}  // namespace

AdBreakContext AdBreakContext::of(QObject* owner) {
    AdBreakContext context;
    context.owner = owner;
    return context;
}

bool AdBreakContext::isMounted() const {
    if (!owner) return false;
    if (mounted) return mounted();
    const QQuickItem* item = itemOf(owner);
    return !item || item->window();
}

FormFactorContext AdBreakContext::formFactorNow() const {
    if (formFactor) return formFactor();
    return FormFactorContext::of(itemOf(owner));
}

RemoteAdService& RemoteAdService::instance() {
    if (!serviceSlot()) serviceSlot().reset(new RemoteAdService);
    return *serviceSlot();
}

void RemoteAdService::resetForTesting() { serviceSlot().reset(); }

Task<void> RemoteAdService::ensureInitialized() {
    if (initialized_) return Task<void>::ready();
    // Set first: a first start that fails is not repeated.
    initialized_ = true;
    // Not awaited: the boot goes on while the configuration loads.
    launch([this]() -> Task<void> { co_await _loadConfigShared(RemoteAdPlacement::Desktop, true); });
    return Task<void>::ready();
}

bool RemoteAdService::adsApplyToUser() {
    const UserSession& session = UserSession::instance();
    if (!session.isSignedIn()) return true;
    return session.current()->groupId.value_or(0) != 1;
}

QStringList RemoteAdService::configUrls(RemoteAdPlacement placement) {
    return remoteAdConfigUrls(placement, defaultApiBaseUrl());
}

std::chrono::seconds RemoteAdService::cacheLifetime(RemoteAdPlacement placement, bool hasConfig) {
    if (!hasConfig) return 30s;
    return placement == RemoteAdPlacement::Tv ? 240s : 600s;
}

std::chrono::milliseconds RemoteAdService::fetchDeadline(RemoteAdPlacement placement) {
    return placement == RemoteAdPlacement::Tv ? 4s : 8s;
}

const std::optional<RemoteAdConfig>& RemoteAdService::cachedConfig(RemoteAdPlacement placement) const {
    return slots_[size_t(placement)].config;
}

Task<std::shared_ptr<PreferencesStore>> RemoteAdService::preferences() const {
    if (preferences_) return preferences_();
    return PreferencesStore::instance();
}

Task<std::optional<RemoteAdConfig>> RemoteAdService::configFor(RemoteAdPlacement placement) {
    if (const auto& cached = slotOf(placement).config) {
        const RemoteAdConfig config = *cached;
        // Refreshes an old one behind the ad that opens now.
        launch([this, placement]() -> Task<void> { co_await _loadConfigShared(placement); });
        co_return config;
    }
    co_return co_await _loadConfigShared(placement);
}

Task<std::optional<RemoteAdConfig>> RemoteAdService::_loadConfigShared(RemoteAdPlacement placement, bool force) {
    if (const auto it = inFlight_.find(placement); it != inFlight_.end()) return it->second.task;
    const quint64 serial = ++nextLoadSerial;
    Task<std::optional<RemoteAdConfig>> load = runLoad(placement, force, serial);
    // A load that ended before its first suspension has nothing to share.
    if (!load.isReady()) inFlight_[placement] = Load{serial, load};
    return load;
}

Task<std::optional<RemoteAdConfig>> RemoteAdService::runLoad(RemoteAdPlacement placement, bool force, quint64 serial) {
    // The service outlives every load (a reset in tests replaces it), so the
    // entry is looked up through the instance, not through `this`.
    std::exception_ptr failure;
    std::optional<RemoteAdConfig> result;
    try {
        if (loader_) {
            co_await loader_(placement, force);
            if (serviceSlot()) result = serviceSlot()->cachedConfig(placement);
        } else {
            result = co_await _loadConfig(force, placement);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (serviceSlot()) {
        auto& loads = serviceSlot()->inFlight_;
        if (const auto it = loads.find(placement); it != loads.end() && it->second.serial == serial) loads.erase(it);
    }
    if (failure) std::rethrow_exception(failure);
    co_return result;
}

Task<std::optional<RemoteAdConfig>> RemoteAdService::_loadConfig(bool force, RemoteAdPlacement placement) {
    const QDateTime loadTime = clock::localNow();
    {
        const Slot& slot = slotOf(placement);
        const auto lifetime = cacheLifetime(placement, slot.config.has_value());
        if (!force && slot.loadedAt && slot.loadedAt->msecsTo(loadTime) < qint64(lifetime.count()) * 1000)
            co_return slot.config;
    }
    RemoteAdService* const self = this;
    const std::weak_ptr<bool> alive = alive_;
    // Stores into this service only while it lives.
    const auto store = [self, alive, placement, loadTime](std::optional<RemoteAdConfig> config) -> std::optional<RemoteAdConfig> {
        if (alive.expired()) return config;
        Slot& slot = self->slotOf(placement);
        if (config) slot.config = std::move(config);
        slot.loadedAt = loadTime;
        return slot.config;
    };
    try {
        const std::optional<HttpResponse> response = co_await _fetchConfigResponse(placement);
        if (response && response->statusCode == 200) {
            const QString body = decodedBody(*response).trimmed();
            if (!body.isEmpty()) {
                // A body that is not JSON throws and is printed below.
                const Json value = Json::parse(body.toStdString());
                if (value.is_object()) {
                    const std::optional<RemoteAdVariantType> defaultType =
                        placement == RemoteAdPlacement::Tv ? std::optional(RemoteAdVariantType::TvNative) : std::nullopt;
                    co_return store(RemoteAdConfig::fromJson(value, defaultType));
                }
            }
        }
        co_return store(std::nullopt);
    } catch (const std::exception& failure) {
        qDebug().noquote() << QStringLiteral("Remote ad config failed to load (%1): %2")
                                  .arg(placementName(placement), QString::fromUtf8(failure.what()));
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Remote ad config failed to load (%1): unknown error").arg(placementName(placement));
    }
    co_return store(std::nullopt);
}

Task<std::optional<HttpResponse>> RemoteAdService::_fetchConfigResponse(RemoteAdPlacement placement) {
    const QStringList urls = configUrls(placement);
    const auto deadline = clock::steadyNow() + fetchDeadline(placement);
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const bool last = i + 1 == urls.size();
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - clock::steadyNow());
        if (left < 1us) co_return std::nullopt;
        // Whole milliseconds, rounded up so a sliver still gets its try.
        const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(left);
        const QUrl url(urls.at(i));
        try {
            Task<HttpResponse> exchange =
                runWithFreshHttpClient([url](HttpClient& client) { return client.get(url); }, timeout);
            // The deadline on the app's clock too, so it holds under a test clock.
            const HttpResponse response = co_await clock::withTimeout(
                exchange, timeout, QStringLiteral("Remote ad config request timed out"));
            if (response.statusCode == 404 && !last) continue;
            co_return response;
        } catch (const std::exception&) {
            if (last) co_return std::nullopt;
        }
    }
    co_return std::nullopt;
}

int RemoteAdService::_itemCountFor(const FormFactorContext& context, const RemoteAdVariant& variant) {
    const QSizeF size = context.mediaSize();
    const bool wide = context.isDesktop() || (!context.isPhone() && size.width() >= 1100);
    const bool medium = !wide && size.width() > size.height() && size.width() >= 720;
    switch (variant.type) {
    case RemoteAdVariantType::NativeTeaser:
        if (wide) return 4;
        if (medium) return std::clamp(variant.landscapeMaxItems, 2, 4);
        return std::min(variant.portraitMaxItems >= 2 ? variant.portraitMaxItems : 3, 3);
    case RemoteAdVariantType::GameTeaser:
        if (wide) return std::min(variant.wideMaxItems, 4);
        if (medium) return std::min(variant.landscapeMaxItems, 4);
        return 1;
    default:
        if (wide) return variant.wideMaxItems;
        if (medium) return variant.landscapeMaxItems;
        return variant.portraitMaxItems;
    }
}

Task<bool> RemoteAdService::showAdBreak(QObject* context, std::function<void()> onStarted) {
    if (adBreak_) co_return co_await adBreak_(context, std::move(onStarted));
    std::function<Task<void>()> beforeShow;
    if (onStarted) beforeShow = [onStarted]() {
        onStarted();
        return Task<void>::ready();
    };
    co_return co_await showAdBreak(AdBreakContext::of(context), std::move(beforeShow));
}

Task<bool> RemoteAdService::showAdBreak(AdBreakContext context, std::function<Task<void>()> beforeShow) {
    if (!adsApplyToUser()) {
        launch([]() -> Task<void> { co_await CurrentProfileRefresher::instance().refresh(1s); });
        co_return false;
    }
    try {
        co_await clock::withTimeout(CurrentProfileRefresher::instance().refresh(1s), 2s,
                                    QStringLiteral("Profile refresh before an ad timed out"));
    } catch (const TimeoutException&) {
        // A slow refresh never holds the episode back.
    }
    if (!context.isMounted() || !adsApplyToUser()) co_return false;

    const FormFactorContext formFactor = context.formFactorNow();
    const bool tv = formFactor.isTv();
    const RemoteAdPlacement placement =
        tv ? RemoteAdPlacement::Tv : (formFactor.isDesktop() ? RemoteAdPlacement::Desktop : RemoteAdPlacement::Mobile);
    const QString name = placementName(placement);

    // `this` may be replaced by a test reset meanwhile; the instance is asked afresh.
    const std::optional<RemoteAdConfig> config = co_await instance().configFor(placement);
    std::optional<RemoteAdVariant> variant;
    const bool signedIn = UserSession::instance().isSignedIn();
    if (config) {
        std::shared_ptr<PreferencesStore> store = co_await instance().preferences();
        variant = co_await pickRemoteAdVariant(*config, name, store, signedIn);
    }
    if (!context.isMounted() || !variant) co_return false;

    const int count = _itemCountFor(context.formFactorNow(), *variant);
    std::shared_ptr<PreferencesStore> store = co_await instance().preferences();
    const QList<RemoteAdItem> items = co_await pickRemoteAdItems(*variant, count, name, store, signedIn);

    AdPageRequest request;
    request.variant = *variant;
    request.items = items;
    request.tv = tv;
    if (variant->type == RemoteAdVariantType::NativeTeaser && !items.isEmpty()) {
        request.kind = AdPageKind::NativePromo;
    } else if (variant->type == RemoteAdVariantType::GameTeaser && !items.isEmpty()) {
        request.kind = AdPageKind::GameTeaser;
    } else if (!variant->url.isEmpty() || !variant->html.isEmpty()) {
        request.kind = AdPageKind::WebInterstitial;
    } else {
        co_return false;
    }

    const AdPageFactory factory = registeredPageFactory();
    if (!factory || !context.isMounted()) co_return false;
    if (beforeShow) {
        co_await beforeShow();
        if (!context.isMounted()) co_return false;
    }
    const std::optional<bool> closedWith = co_await factory(context.owner.data(), std::move(request));
    co_return closedWith.value_or(false);
}

void RemoteAdService::setCachedConfigForTesting(RemoteAdPlacement placement, std::optional<RemoteAdConfig> config) {
    slotOf(placement).config = std::move(config);
    slotOf(placement).loadedAt = clock::localNow();
}

void RemoteAdService::setPageFactory(AdPageFactory factory) { registeredPageFactory() = std::move(factory); }

bool RemoteAdService::hasPageFactory() { return bool(registeredPageFactory()); }

Task<std::optional<bool>> RemoteAdService::presentPage(QObject* context, AdPageRequest request) {
    const AdPageFactory factory = registeredPageFactory();
    if (!factory) co_return std::nullopt;
    co_return co_await factory(context, std::move(request));
}

}  // namespace quorvinel
