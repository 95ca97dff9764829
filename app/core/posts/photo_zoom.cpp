#include "core/posts/photo_zoom.h"

#include <cmath>

namespace quorvinel {

bool isIdentityTransform(const QList<double>& matrix) {
    if (matrix.size() != 16) return false;
    for (int i = 0; i < 16; ++i) {
        const double identity = i % 5 == 0 ? 1.0 : 0.0;
        // A NaN entry is no identity either.
        if (!(std::abs(matrix[i] - identity) <= 0.0001)) return false;
    }
    return true;
}

}  // namespace quorvinel
