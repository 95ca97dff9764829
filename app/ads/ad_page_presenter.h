#pragma once

// Opens the ad pages for the remote ad service: the page of the request's
// kind pushed on the app's navigator, its close value awaited.

#include "core/ads/remote_ad_service.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QQuickItem;

namespace quorvinel {

// Pushes `source` with `properties` on `navigator` (a StackView) and
// completes with the page's closed(result) value; none when the page goes
// without one or cannot be made.
Task<std::optional<bool>> pushAdPage(QQuickItem* navigator, QUrl source, QVariantMap properties);

// The factory the service gets at start-up.
Task<std::optional<bool>> presentAdPage(QObject* context, AdPageRequest request);

// Takes a page's closed(result): a QML signal reaches only slots by signature.
class AdPageResultCatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void(const QVariant&)> onResult;
public slots:
    void take(const QVariant& result) {
        if (onResult) onResult(result);
    }
};

}  // namespace quorvinel
