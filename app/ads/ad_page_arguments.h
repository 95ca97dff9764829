#pragma once

// What an ad page is given, as the properties of its QML page: the variant's
// texts and pictures, the skip delay and the picked cards as maps.

#include "core/ads/remote_ad_config.h"
#include "core/ads/remote_ad_service.h"

#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace quorvinel {

QVariantMap adItemToMap(const RemoteAdItem& item);
RemoteAdItem adItemFromMap(const QVariantMap& map);
QList<RemoteAdItem> adItemsFromList(const QVariantList& list);

// The page's QML file and its initial properties.
QUrl adPageSource(AdPageKind kind);
QVariantMap adPageProperties(const AdPageRequest& request);

}  // namespace quorvinel
