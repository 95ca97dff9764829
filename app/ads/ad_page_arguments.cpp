#include "ads/ad_page_arguments.h"

namespace quorvinel {

QVariantMap adItemToMap(const RemoteAdItem& item) {
    return {
        {QStringLiteral("kind"), item.kind},
        {QStringLiteral("action"), item.action},
        {QStringLiteral("badge"), item.badge},
        {QStringLiteral("imageUrl"), item.imageUrl},
        {QStringLiteral("title"), item.title},
        {QStringLiteral("description"), item.description},
        {QStringLiteral("dialogText"), item.dialogText},
        {QStringLiteral("buttonText"), item.buttonText},
        {QStringLiteral("link"), item.link},
    };
}

RemoteAdItem adItemFromMap(const QVariantMap& map) {
    RemoteAdItem item;
    const auto text = [&map](const char* key) { return map.value(QLatin1String(key)).toString(); };
    item.kind = text("kind").toLower();
    item.action = text("action").toLower();
    item.badge = text("badge");
    item.imageUrl = text("imageUrl");
    item.title = text("title");
    item.description = text("description");
    item.dialogText = text("dialogText");
    item.buttonText = text("buttonText");
    item.link = text("link");
    return item;
}

QList<RemoteAdItem> adItemsFromList(const QVariantList& list) {
    QList<RemoteAdItem> items;
    for (const QVariant& value : list) items.append(adItemFromMap(value.toMap()));
    return items;
}

QUrl adPageSource(AdPageKind kind) {
    switch (kind) {
    case AdPageKind::NativePromo: return QUrl(QStringLiteral("qrc:/Quorvinel/Ads/NativePromoScreen.qml"));
    case AdPageKind::GameTeaser: return QUrl(QStringLiteral("qrc:/Quorvinel/Ads/GameTeaserAdScreen.qml"));
    case AdPageKind::WebInterstitial: return QUrl(QStringLiteral("qrc:/Quorvinel/Ads/AppWebInterstitialScreen.qml"));
    }
    return {};
}

QVariantMap adPageProperties(const AdPageRequest& request) {
    const RemoteAdVariant& variant = request.variant;
    if (request.kind == AdPageKind::WebInterstitial) {
        return {
            {QStringLiteral("url"), variant.url},
            {QStringLiteral("html"), variant.html},
            {QStringLiteral("skipDelaySeconds"), variant.skipDelaySeconds},
            {QStringLiteral("tv"), request.tv},
            {QStringLiteral("preferChrome"), variant.preferChrome},
        };
    }
    QVariantList items;
    for (const RemoteAdItem& item : request.items) items.append(adItemToMap(item));
    return {
        {QStringLiteral("title"), variant.title},
        {QStringLiteral("description"), variant.description},
        {QStringLiteral("badgeText"), variant.badgeText},
        {QStringLiteral("footerText"), variant.footerText},
        {QStringLiteral("backgroundUrl"), variant.backgroundUrl},
        {QStringLiteral("heroImageUrl"), variant.heroImageUrl},
        {QStringLiteral("skipDelaySeconds"), variant.skipDelaySeconds},
        {QStringLiteral("items"), items},
    };
}

}  // namespace quorvinel
