#include "games/wheel/screen/daily_wheel_reaction_card_layout.h"

#include "games/wheel/screen/daily_wheel_stage_layout.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

DailyWheelReactionCardLayout::DailyWheelReactionCardLayout(QQuickItem* parent) : QQuickItem(parent) {}

void DailyWheelReactionCardLayout::set(double& field, double v) {
    // Unchanged values lay nothing out again (NaN counts as unchanged too).
    if (field == v || (std::isnan(field) && std::isnan(v))) return;
    field = v;
    emit layoutChanged();
    relayout();
}

double DailyWheelReactionCardLayout::maxCardHeight() const {
    return dailyWheelReactionCardPlacement(left_, width_, top_, margin_, bottom_, width(), 0).maxHeight;
}

void DailyWheelReactionCardLayout::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange && !child_) {
        child_ = data.item;
        connect(child_, &QQuickItem::implicitHeightChanged, this, &DailyWheelReactionCardLayout::relayout);
        relayout();
    } else if (change == ItemChildRemovedChange && data.item == child_) {
        disconnect(child_, nullptr, this, nullptr);
        child_ = nullptr;
    }
}

void DailyWheelReactionCardLayout::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    if (now.width() != before.width()) {
        emit layoutChanged();
        relayout();
    }
}

void DailyWheelReactionCardLayout::relayout() {
    if (!child_) return;
    const DailyWheelReactionCardPlacement p =
        dailyWheelReactionCardPlacement(left_, width_, top_, margin_, bottom_, width(), child_->implicitHeight());
    child_->setWidth(p.width);
    child_->setHeight(p.height);
    child_->setPosition(QPointF(p.x, p.y));
}

}  // namespace quorvinel

#include "moc_daily_wheel_reaction_card_layout.cpp"
