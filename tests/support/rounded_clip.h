#pragma once

// Whether a picture's corners are cut round: an item's own `clip` cuts only
// its bounding box, so what reaches a rounded edge must lie in the app's
// rounded clip.

#include <QQuickItem>

namespace quorvinel::test {

// The radius of the nearest rounded clip that holds `item`, looked for up to
// (not including) `stopAt`; 0 when none does.
inline double roundClipRadius(const QQuickItem* item, const QQuickItem* stopAt = nullptr) {
    for (const QQuickItem* at = item; at && at != stopAt; at = at->parentItem())
        if (at->objectName() == u"roundedClipContent" && at->parentItem())
            return at->parentItem()->property("radius").toDouble();
    return 0;
}

}  // namespace quorvinel::test
