#pragma once

// Opening a title: AnimeTitleRoute pushed on the app's navigator, awaited
// until it closes. The opener of continue-watching entries is the home
// screen's (shell/home/continue_watching_opener.h).

#include "core/async/task.h"
#include "core/titles/anime_details.h"
#include "core/titles/title_route_args.h"
#include "shell/home/continue_watching_opener.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel {

// Which page the route shows: by the form factor (the TV page on TV), or
// the phone, tablet and desktop page everywhere.
enum class TitleRoutePage { ByFormFactor, DetailsPage };

// Pushes the route on `navigator` (a StackView; null: the app's navigator)
// and completes when the route's page is gone; at once without a navigator.
Task<void> pushAnimeTitleRoute(TitleRouteArgs args, QQuickItem* navigator = nullptr,
                               TitleRoutePage page = TitleRoutePage::ByFormFactor);

// Pushes the QML page at `url` with `properties` the same way.
Task<void> pushPageUntilClosed(QUrl url, QVariantMap properties, QQuickItem* navigator = nullptr);

}  // namespace quorvinel
