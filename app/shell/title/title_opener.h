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

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel {

// Pushes the route on `navigator` (a StackView; null: the app's navigator)
// and completes when the route's page is gone; at once without a navigator.
Task<void> pushAnimeTitleRoute(TitleRouteArgs args, QQuickItem* navigator = nullptr);

}  // namespace quorvinel
