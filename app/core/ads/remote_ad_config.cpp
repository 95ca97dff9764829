#include "core/ads/remote_ad_config.h"

#include "core/net/server_mirrors.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using Keys = std::initializer_list<std::string_view>;

const Keys kEnabledKeys = {"isEnabled", "enabled", "active", "show"};
const Keys kSkipKeys = {"skipDelaySeconds", "skip_delay_seconds", "skip_delay", "skip"};

QString textOf(const Json& object, Keys keys) { return readJsonString(firstNonNullValue(object, keys)); }
QString lowerTextOf(const Json& object, Keys keys) { return textOf(object, keys).toLower(); }
QString linkOf(const Json& object, Keys keys) { return normalizeRemoteAdLink(firstNonNullValue(object, keys)); }
bool flagOf(const Json& object, Keys keys, bool fallback) { return readRemoteAdFlag(firstNonNullValue(object, keys), fallback); }

// A number as an integer, a text as a decimal integer; none when it does not parse.
std::optional<qint64> integerOf(const Json& object, Keys keys) {
    const Json& value = firstNonNullValue(object, keys);
    if (value.is_null()) return std::nullopt;
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > 9.0e18) return std::nullopt;
        return qint64(number);
    }
    bool ok = false;
    const qint64 parsed = readJsonString(value).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

int limited(qint64 value, int low, int high) { return int(std::clamp<qint64>(value, low, high)); }

int maxItemsOf(const Json& object, Keys keys, int fallback) { return limited(integerOf(object, keys).value_or(fallback), 1, 6); }

const Json& listOf(const Json& object, Keys keys) {
    static const Json empty = Json::array();
    const Json& value = firstNonNullValue(object, keys);
    return value.is_array() ? value : empty;
}

bool nonEmptyTextAt(const Json& object, std::string_view key) { return !readJsonString(jsonValueAt(object, key)).isEmpty(); }

}  // namespace

bool readRemoteAdFlag(const Json& value, bool fallback) {
    if (value.is_null()) return fallback;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    const QString text = readJsonString(value).toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes") ||
           text == QLatin1String("on");
}

QString normalizeRemoteAdLink(const Json& value) {
    const QString text = readJsonString(value);
    if (text.isEmpty()) return text;
    const QUrl url(text);
    if (!url.isValid()) return {};
    const QString scheme = url.scheme().toLower();
    // An ad page opens links and shows images: a scheme other than http(s)
    // could run script, read local files or reach into the app.
    if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    const QString normalized = ServerMirrors::instance().normalizeSiteUrl(text);
    const QString normalizedScheme = QUrl(normalized).scheme().toLower();
    if (normalizedScheme != QLatin1String("http") && normalizedScheme != QLatin1String("https")) return {};
    return normalized;
}

RemoteAdVariantType parseRemoteAdVariantType(const QString& text, std::optional<RemoteAdVariantType> defaultType,
                                             bool hasItems, bool hasWebContent) {
    const auto is = [&text](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&text](const char* name) { return text == QLatin1String(name); });
    };
    if (is({"tv", "tv_native", "native_tv"})) return RemoteAdVariantType::TvNative;
    if (is({"game", "game_teaser", "game_promo", "playable"})) return RemoteAdVariantType::GameTeaser;
    if (is({"teaser", "native", "native_teaser", "promo", "native_promo"})) return RemoteAdVariantType::NativeTeaser;
    if (is({"web", "webview", "page", "html"})) return RemoteAdVariantType::Webview;
    if (defaultType) return *defaultType;
    return hasItems && !hasWebContent ? RemoteAdVariantType::NativeTeaser : RemoteAdVariantType::Webview;
}

RemoteAdItem RemoteAdItem::fromJson(const Json& object, int index) {
    RemoteAdItem item;
    item.index = index;
    item.kind = lowerTextOf(object, {"type", "kind", "variant", "cardType"});
    item.action = lowerTextOf(object, {"actionType", "action_type", "internalAction", "internal_action", "action"});
    item.badge = textOf(object, {"badge", "label", "tag"});
    item.imageUrl = linkOf(object, {"imageUrl", "image_url", "image", "bannerUrl", "banner_url", "banner", "poster", "picture"});
    item.title = textOf(object, {"title", "name", "headline"});
    item.description = textOf(object, {"description", "subtitle", "text", "body"});
    item.dialogText = textOf(object, {"dialogText", "dialog_text", "dialog", "speech", "quote", "message", "heroDialog",
                                      "hero_dialog"});
    item.buttonText = textOf(object, {"buttonText", "button_text", "buttonLabel", "button_label", "buttonName",
                                      "button_name", "ctaText", "cta_text"});
    if (item.buttonText.isEmpty()) {
        item.buttonText = translateText(item.kind.contains(QLatin1String("game")) ? QStringLiteral("Играть")
                                                                                   : QStringLiteral("Открыть"));
    }
    item.link = linkOf(object, {"buttonUrl", "button_url", "link", "url", "actionUrl", "action_url"});
    item.requiresAuth = flagOf(object, {"requiresAuth", "requires_auth", "authOnly", "auth_only"}, false);
    item.guestsOnly = flagOf(object, {"guestsOnly", "guests_only", "guestOnly", "guest_only"}, false);
    return item;
}

bool RemoteAdItem::hasContent() const {
    return !imageUrl.isEmpty() || !title.isEmpty() || !description.isEmpty() || !link.isEmpty() || !action.isEmpty();
}

bool RemoteAdItem::isVisibleForViewer() const { return isVisibleFor(UserSession::instance().isSignedIn()); }

bool RemoteAdItem::isVisibleFor(bool signedIn) const {
    if (guestsOnly && signedIn) return false;
    if (requiresAuth && !signedIn) return false;
    return hasContent();
}

RemoteAdVariant RemoteAdVariant::fromJson(const Json& object, int configSkipDelaySeconds,
                                          std::optional<RemoteAdVariantType> defaultType, int index) {
    RemoteAdVariant variant;
    variant.index = index;
    variant.id = textOf(object, {"id"});
    if (variant.id.isEmpty()) variant.id = QStringLiteral("variant_%1").arg(index);
    variant.enabled = flagOf(object, kEnabledKeys, true);
    variant.title = textOf(object, {"title", "screenTitle", "screen_title", "adTitle"});
    variant.description = textOf(object, {"description", "subtitle", "screenDescription", "screen_description", "text"});
    variant.backgroundUrl = linkOf(object, {"backgroundUrl", "background_url", "background", "bgUrl", "bg_url", "bg"});
    variant.heroImageUrl = linkOf(object, {"heroImageUrl", "hero_image_url", "characterImageUrl", "character_image_url",
                                           "heroImage", "hero_image", "character", "hero"});
    variant.url = linkOf(object, {"url", "webUrl", "web_url", "pageUrl", "page_url"});
    variant.html = textOf(object, {"html"});
    variant.badgeText = textOf(object, {"badgeText", "badge_text", "eyebrowText", "eyebrow_text", "badge", "label", "tag"});
    variant.footerText = textOf(object, {"footerText", "footer_text", "note", "hintText", "hint_text"});
    variant.skipDelaySeconds = limited(integerOf(object, kSkipKeys).value_or(configSkipDelaySeconds), 0, 60);
    variant.preferChrome =
        flagOf(object, {"preferChrome", "prefer_chrome", "preferChromeBrowser", "prefer_chrome_browser"}, true);
    variant.randomItemRotation =
        lowerTextOf(object, {"itemRotationMode", "item_rotation_mode", "itemsRotation"}) == QLatin1String("random");
    variant.portraitMaxItems = maxItemsOf(object, {"portraitMaxItems", "portrait_max_items", "maxItemsPortrait"}, 1);
    variant.landscapeMaxItems = maxItemsOf(object, {"landscapeMaxItems", "landscape_max_items", "maxItemsLandscape"}, 2);
    variant.wideMaxItems = maxItemsOf(object, {"wideMaxItems", "wide_max_items", "maxItemsWide"}, 3);
    int itemIndex = 0;
    for (const Json& element : listOf(object, {"items", "cards", "banners", "blocks"})) {
        const int position = itemIndex++;
        if (!element.is_object()) continue;
        RemoteAdItem item = RemoteAdItem::fromJson(element, position);
        if (item.hasContent()) variant.items.append(std::move(item));
    }
    // For the type only "url" and "html" count as web content, not the
    // other spellings of the url.
    const bool typeWebContent = nonEmptyTextAt(object, "url") || nonEmptyTextAt(object, "html");
    variant.type = parseRemoteAdVariantType(lowerTextOf(object, {"type", "variantType", "variant_type", "mode"}),
                                            defaultType, !variant.items.isEmpty(), typeWebContent);
    return variant;
}

bool RemoteAdVariant::hasWebContent() const { return !url.isEmpty() || !html.isEmpty(); }

bool RemoteAdVariant::isShowable() const { return isShowableFor(UserSession::instance().isSignedIn()); }

bool RemoteAdVariant::isShowableFor(bool signedIn) const {
    if (type == RemoteAdVariantType::Webview) return hasWebContent();
    return !visibleItemsFor(signedIn).isEmpty();
}

QList<RemoteAdItem> RemoteAdVariant::visibleItems() const { return visibleItemsFor(UserSession::instance().isSignedIn()); }

QList<RemoteAdItem> RemoteAdVariant::visibleItemsFor(bool signedIn) const {
    QList<RemoteAdItem> visible;
    for (const RemoteAdItem& item : items) {
        if (item.isVisibleFor(signedIn)) visible.append(item);
    }
    return visible;
}

RemoteAdConfig RemoteAdConfig::fromJson(const Json& object, std::optional<RemoteAdVariantType> defaultType) {
    RemoteAdConfig config;
    if (!object.is_object()) return config;
    config.skipDelaySeconds = limited(integerOf(object, kSkipKeys).value_or(8), 0, 60);
    config.enabled = flagOf(object, kEnabledKeys, false);
    config.randomRotation = lowerTextOf(object, {"rotationMode", "rotation_mode", "rotation"}) == QLatin1String("random");
    int index = 0;
    for (const Json& element : listOf(object, {"ads", "variants", "placements"})) {
        const int position = index++;
        if (element.is_object())
            config.variants.append(RemoteAdVariant::fromJson(element, config.skipDelaySeconds, defaultType, position));
    }
    if (config.variants.isEmpty()) {
        // A file that is itself one ad.
        RemoteAdVariant single = RemoteAdVariant::fromJson(object, config.skipDelaySeconds, defaultType, 0);
        if (single.enabled && single.isShowable()) config.variants.append(std::move(single));
    }
    return config;
}

QList<RemoteAdVariant> RemoteAdConfig::activeVariants() const { return activeVariantsFor(UserSession::instance().isSignedIn()); }

QList<RemoteAdVariant> RemoteAdConfig::activeVariantsFor(bool signedIn) const {
    QList<RemoteAdVariant> active;
    if (!enabled) return active;
    for (const RemoteAdVariant& variant : variants) {
        if (variant.enabled && variant.isShowableFor(signedIn)) active.append(variant);
    }
    return active;
}

QStringList remoteAdConfigUrls(enums::RemoteAdPlacement placement, const QString& base) {
    switch (placement) {
    case enums::RemoteAdPlacement::Mobile:
        return {base + QStringLiteral("/bannerap-mobile.json"), base + QStringLiteral("/bannerap.json")};
    case enums::RemoteAdPlacement::Desktop:
        return {base + QStringLiteral("/bannerap-desktop.json"), base + QStringLiteral("/bannerap-decktop.json")};
    case enums::RemoteAdPlacement::Tv:
        return {base + QStringLiteral("/bannerap-tv.json")};
    }
    return {};
}

}  // namespace quorvinel
