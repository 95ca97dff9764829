#pragma once

// Steps of the TV screens that wait for the next frame: focus moves and
// scrolls run once the new content has been laid out and drawn.

#include <QObject>

#include <functional>

class QQuickItem;

namespace quorvinel::tv {

// Runs `step` after the next frame drawn by `item`'s window, or on a zero
// timer of the app's clock while the item has no shown window; never once
// `guard` is gone.
void runAfterNextFrame(QQuickItem* item, QObject* guard, std::function<void()> step);

}  // namespace quorvinel::tv
