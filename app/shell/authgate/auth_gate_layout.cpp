#include "shell/authgate/auth_gate_layout.h"

#include <algorithm>

namespace quorvinel {

AuthGateLayout authGateLayout(const AuthGateLayoutInput& in) {
    AuthGateLayout l;
    const double w = in.screen.width();
    const double h = in.screen.height();
    l.compactProfile = in.kind == AuthGateKind::Profile && in.formFactor == AppFormFactor::Phone && !(w > h);
    l.wide = !l.compactProfile && (in.formFactor == AppFormFactor::Tablet || in.formFactor == AppFormFactor::Desktop ||
                                   w >= 720 || w > h);
    l.twoColumns = l.wide || (l.compactProfile && w >= 520);
    l.buttonsInHero = l.wide || l.compactProfile;
    l.separateActionRow = !l.wide && !l.compactProfile;
    l.actionRowIndex = in.featureCount + 2;
    // Never wider than the panel inside its padding: beside a side menu the
    // screen's width less 32 ran past both edges of the panel.
    const double available = std::max(0.0, in.availableWidth);
    l.contentWidth = l.wide ? std::min(std::clamp(w - 32, 0.0, 980.0), available) : available;
    l.alignTop = l.compactProfile;
    const double clearance = in.navBar.visible ? in.navBar.contentBottomPadding + 54 : in.navBar.bottomInset + 28;
    l.outer = QMarginsF(in.padding.left(), in.padding.top(), in.padding.right(), std::max(in.padding.bottom(), clearance));
    return l;
}

}  // namespace quorvinel
