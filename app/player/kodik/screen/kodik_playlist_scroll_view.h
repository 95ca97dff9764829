#pragma once

// The episode panel's list as the player screen scrolls it: rows that are
// built can be brought into view; otherwise the screen estimates the offset
// of a row from the fixed row extent and spacing.

#include <chrono>
#include <functional>

#include <QString>

namespace quorvinel {

class KodikPlaylistScrollView {
public:
    virtual ~KodikPlaylistScrollView() = default;

    // When the row of `key` is built: brings it into view at `alignment`
    // (0 top, 1 bottom) over `duration` (0: at once), and answers true.
    virtual bool ensureRowVisible(const QString& key, double alignment, std::chrono::milliseconds duration) = 0;
    // Whether the list is laid out and can scroll.
    virtual bool attached() const = 0;
    virtual double maxScrollExtent() const = 0;
    virtual double viewportExtent() const = 0;
    virtual double offset() const = 0;
    virtual void jumpTo(double offset) = 0;
    // `done` runs once the animation is over.
    virtual void animateTo(double offset, std::chrono::milliseconds duration, std::function<void()> done) = 0;
};

// Where the list scrolls so that row `index` stands at 0.38 of the viewport:
// rows of 64 with a spacing of 7 (78 and 9 on TV), clamped to 0..`maxExtent`
// (no upper bound when that is not a number).
double kodikPlaylistScrollTarget(int index, bool tv, double viewportExtent, double maxExtent);

}  // namespace quorvinel
