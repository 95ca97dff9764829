#include "player/kodik/screen/kodik_quick_playlist_list.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

const QString kRowPrefix = QStringLiteral("kodikPlaylistEpisode_");

QEasingCurve easeOutCubic() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return curve;
}

double number(const QQuickItem* item, const char* name) {
    const double value = item->property(name).toDouble();
    return std::isfinite(value) ? value : 0;
}

}  // namespace

KodikQuickPlaylistList::KodikQuickPlaylistList(QQuickItem* list) : list_(list) {}

KodikQuickPlaylistList::~KodikQuickPlaylistList() { stopAnimation(); }

bool KodikQuickPlaylistList::ensureRowVisible(const QString& key, double alignment,
                                              std::chrono::milliseconds duration) {
    if (!attached()) return false;
    QQuickItem* content = list_->property("contentItem").value<QQuickItem*>();
    if (!content) return false;
    const QString name = kRowPrefix + key;
    for (QQuickItem* row : content->childItems()) {
        if (row->objectName() != name || !row->isVisible()) continue;
        const double target = row->y() - minOffset() - alignment * (viewportExtent() - row->height());
        animateTo(target, duration, nullptr);
        return true;
    }
    return false;
}

bool KodikQuickPlaylistList::attached() const { return list_ && list_->height() > 0; }

double KodikQuickPlaylistList::maxScrollExtent() const {
    if (!list_) return 0;
    return number(list_, "contentHeight") + number(list_, "topMargin") + number(list_, "bottomMargin") -
           list_->height();
}

double KodikQuickPlaylistList::viewportExtent() const { return list_ ? list_->height() : 0; }

double KodikQuickPlaylistList::offset() const { return list_ ? number(list_, "contentY") - minOffset() : 0; }

double KodikQuickPlaylistList::minOffset() const {
    return list_ ? number(list_, "originY") - number(list_, "topMargin") : 0;
}

double KodikQuickPlaylistList::clampOffset(double offset) const {
    return std::clamp(offset, 0.0, std::max(0.0, maxScrollExtent()));
}

void KodikQuickPlaylistList::jumpTo(double offset) {
    stopAnimation();
    if (list_ && std::isfinite(offset)) list_->setProperty("contentY", clampOffset(offset) + minOffset());
}

void KodikQuickPlaylistList::animateTo(double offset, std::chrono::milliseconds duration,
                                       std::function<void()> done) {
    if (!list_ || !std::isfinite(offset) || duration.count() <= 0) {
        jumpTo(offset);
        if (done) done();
        return;
    }
    stopAnimation();
    auto* animation = new QPropertyAnimation(list_, "contentY", list_);
    animation->setStartValue(list_->property("contentY").toReal());
    animation->setEndValue(clampOffset(offset) + minOffset());
    animation->setDuration(int(duration.count()));
    animation->setEasingCurve(easeOutCubic());
    animation_ = animation;
    // The viewer's own drag wins over a slide still running.
    movementConnection_ = QObject::connect(list_.data(), SIGNAL(movementStarted()), animation, SLOT(stop()));
    QObject::connect(animation, &QPropertyAnimation::finished, animation, [this, animation, done = std::move(done)] {
        // Only a slide that ran to its end: stop() of a newer move or a drag
        // also finishes it, but with its time short of the duration.
        const bool completed = animation->currentTime() >= animation->duration();
        animation->deleteLater();
        if (animation_ == animation) {
            animation_.clear();
            QObject::disconnect(movementConnection_);
        }
        if (completed && done) done();
    });
    animation->start();
}

bool KodikQuickPlaylistList::animating() const {
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void KodikQuickPlaylistList::stopAnimation() {
    QObject::disconnect(movementConnection_);
    if (QPropertyAnimation* animation = animation_.data()) {
        animation_.clear();
        QObject::disconnect(animation, &QPropertyAnimation::finished, nullptr, nullptr);
        animation->stop();
        animation->deleteLater();
    }
}

}  // namespace quorvinel
