#pragma once

// Rectangle and screen tests behind the on-screen test of media views.
// "Global" coordinates are those of the window's content (the scene), in
// logical pixels: the space the screen size below is measured in.

#include <QRectF>
#include <QSizeF>

#include <optional>

class QQuickItem;

namespace quorvinel {

// `rect`, in the item's coordinates, mapped to global coordinates.
QRectF globalRectOf(const QQuickItem* item, const QRectF& rect);

// The size the on-screen test measures against, the first usable of: the
// layout scope's unscaled size, the app's first window's logical size, the
// item's own window's size. None when nothing usable is known.
std::optional<QSizeF> visibilityScreenSize(const QQuickItem* item);

// left < right, top < bottom, both sides greater than `minimumSide`, and all
// four edges finite.
bool isUsableRect(const QRectF& rect, double minimumSide = 0);

// Whether any part of the item, enlarged by `margin` (not finite or negative
// counts as 0), can be seen: its global rectangle cut by the clip of every
// clipping ancestor (each enlarged by the margin) and by the screen
// (enlarged too) keeps both sides above 0.5. An item that is not shown in a
// window, or has no usable size, is not visible; without a known screen
// size it counts as visible.
bool isVisibleOnScreen(const QQuickItem* item, double margin);

}  // namespace quorvinel
