#pragma once

// The auth gate's layout, decided on every build from the screen, the form
// factor and the floating navigation bar.

#include "core/enums/app_enums.h"
#include "core/ui/floating_nav_bar_metrics.h"

#include <QMarginsF>
#include <QSizeF>

namespace quorvinel {

struct AuthGateLayoutInput {
    AuthGateKind kind = AuthGateKind::Feed;
    AppFormFactor formFactor = AppFormFactor::Desktop;
    QSizeF screen;
    double availableWidth = 0;  // the panel's width inside the padding
    FloatingNavBarMetrics navBar;
    QMarginsF padding{18, 18, 18, 118};
    int featureCount = 4;
};

struct AuthGateLayout {
    bool compactProfile = false;
    bool wide = false;
    bool twoColumns = false;
    bool buttonsInHero = false;
    // The separate button row after the features, and its entrance index.
    bool separateActionRow = false;
    int actionRowIndex = 6;
    double contentWidth = 0;
    bool alignTop = false;
    QMarginsF outer;

    bool operator==(const AuthGateLayout&) const = default;
};

AuthGateLayout authGateLayout(const AuthGateLayoutInput& in);

}  // namespace quorvinel
