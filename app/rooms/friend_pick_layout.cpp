#include "rooms/friend_pick_layout.h"

#include <cmath>

namespace quorvinel {

QList<QList<int>> friendPickColumns(int count, std::optional<double> width) {
    if (count <= 0) return {};
    const double w = width && std::isfinite(*width) ? *width : 360.0;
    int columns = 1;
    if (count >= 3 && w >= 760)
        columns = 3;
    else if (count >= 2 && w >= 420)
        columns = 2;
    const int perColumn = (count + columns - 1) / columns;
    QList<QList<int>> out;
    for (int start = 0; start < count; start += perColumn) {
        QList<int> column;
        for (int i = start; i < std::min(count, start + perColumn); ++i) column << i;
        out << column;
    }
    return out;
}

}  // namespace quorvinel
