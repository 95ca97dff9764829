#include "core/composer/message_format_panel_layout.h"

#include "core/composer/message_formatting.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

MessageFormatPanelLayout messageFormatPanelLayout(QSizeF screen, double maxHeight, int currentPage, int actionCount) {
    MessageFormatPanelLayout l;
    if (std::isnan(maxHeight)) maxHeight = INFINITY;
    const bool finite = std::isfinite(maxHeight);
    l.veryShort = finite && maxHeight < 170;
    l.compact = isCompactMenuLayout(screen) || maxHeight < 230;
    l.columns = l.compact ? 2 : 1;
    const int maxRows = l.veryShort ? 1 : (l.compact ? 3 : 5);
    l.rows = maxRows;
    const double naturalItem = l.compact ? 33 : (screen.width() >= 360 ? 41 : 38);
    l.itemHeight = naturalItem;
    // The card's own top and bottom margins come off first.
    const double room = finite ? std::max(0.0, maxHeight - (l.compact ? 6 : 10)) : INFINITY;
    l.headerHeight = l.compact ? 32 : 39;
    l.footerHeight = l.compact ? 18 : 22;
    if (finite && room < 92) {
        l.headerHeight = 28;
        l.footerHeight = 10;
    }
    if (finite) {
        const double space = room - l.headerHeight - l.footerHeight;
        const int minRows = l.compact ? 1 : 2;
        const double fit = std::floor(space / naturalItem);
        l.rows = static_cast<int>(std::clamp(std::isfinite(fit) ? fit : 0.0, double(minRows), double(std::max(minRows, maxRows))));
        if (l.rows * l.itemHeight + l.headerHeight + l.footerHeight > room) {
            const double minItem = l.compact ? 24 : 28;
            l.itemHeight = std::clamp(space / l.rows, minItem, std::max(minItem, naturalItem));
            if (l.rows * l.itemHeight + l.headerHeight + l.footerHeight > room)
                l.itemHeight = std::max(18.0, space / l.rows);
        }
    }
    l.perPage = std::max(2, l.rows * l.columns);
    l.pages = std::clamp((std::max(0, actionCount) + l.perPage - 1) / l.perPage, 1, 99);
    if (l.pages == 1) l.footerHeight = l.compact ? 3 : 6;
    l.currentPage = std::clamp(currentPage, 0, l.pages - 1);
    l.cardHeight = l.itemHeight * l.rows + l.headerHeight + l.footerHeight;
    l.margins = l.compact ? QMarginsF(2, 2, 2, 4) : QMarginsF(5, 4, 5, 6);
    return l;
}

}  // namespace quorvinel
