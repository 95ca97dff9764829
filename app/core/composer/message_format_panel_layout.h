#pragma once

// The formatting panel's geometry: how many buttons a page holds, their
// height, the header and footer, and the card's margins, from the screen and
// the largest height the menu gives the panel.

#include <QMarginsF>
#include <QSizeF>

namespace quorvinel {

struct MessageFormatPanelLayout {
    bool veryShort = false;
    bool compact = false;
    int columns = 1;
    int rows = 5;
    double itemHeight = 41;
    double headerHeight = 39;
    double footerHeight = 22;
    int perPage = 5;
    int pages = 3;
    int currentPage = 0;
    double cardHeight = 0;
    QMarginsF margins;

    bool operator==(const MessageFormatPanelLayout&) const = default;
};

// `maxHeight` may be infinite (no limit).
MessageFormatPanelLayout messageFormatPanelLayout(QSizeF screen, double maxHeight, int currentPage, int actionCount = 12);

}  // namespace quorvinel
