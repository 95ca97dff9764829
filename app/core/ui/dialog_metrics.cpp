#include "core/ui/dialog_metrics.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

double adaptiveDialogWidth(double screenWidth) {
    const double w = std::isfinite(screenWidth) ? screenWidth : 0;
    const double x = w >= 796 ? 700 : w - 48;
    return std::clamp(x, 280.0, 700.0);
}

}  // namespace quorvinel

#include "moc_dialog_metrics.cpp"
