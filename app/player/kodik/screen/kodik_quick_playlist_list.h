#pragma once

// The episode panel's ListView as the player screen scrolls it: offsets
// count from the list's first scroll position, the list's margins belong to
// the scroll range, and a move with a duration slides there on the
// ease-out cubic curve.

#include "player/kodik/screen/kodik_playlist_scroll_view.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QQuickItem>

#include <memory>

namespace quorvinel {

class KodikQuickPlaylistList final : public KodikPlaylistScrollView {
public:
    explicit KodikQuickPlaylistList(QQuickItem* list);
    ~KodikQuickPlaylistList() override;

    bool ensureRowVisible(const QString& key, double alignment, std::chrono::milliseconds duration) override;
    bool attached() const override;
    double maxScrollExtent() const override;
    double viewportExtent() const override;
    double offset() const override;
    void jumpTo(double offset) override;
    // A newer move or the viewer's own drag ends a running slide; its `done`
    // is then dropped, so a superseded slide never jumps back afterwards.
    void animateTo(double offset, std::chrono::milliseconds duration, std::function<void()> done) override;

    bool animating() const;

private:
    double minOffset() const;
    double clampOffset(double offset) const;
    void stopAnimation();

    QPointer<QQuickItem> list_;
    QPointer<QPropertyAnimation> animation_;
    QMetaObject::Connection movementConnection_;
};

}  // namespace quorvinel
