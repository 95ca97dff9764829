#include "messages/shared/positioned_list_adapter.h"

#include "core/async/async.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QPropertyAnimation>
#include <QQmlContext>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorvinel {
namespace {

double number(const QObject* object, const char* name) {
    bool ok = false;
    const double value = object->property(name).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// The index of a delegate: its own property, else its context's.
std::optional<int> indexOf(QQuickItem* item) {
    const QVariant own = item->property("index");
    if (own.isValid()) return own.toInt();
    if (QQmlContext* context = qmlContext(item)) {
        const QVariant value = context->contextProperty(QStringLiteral("index"));
        if (value.isValid()) return value.toInt();
    }
    return std::nullopt;
}

QQuickItem* contentItemOf(QQuickItem* view) { return view ? view->property("contentItem").value<QQuickItem*>() : nullptr; }

// The index of a child the view lays out as that index: a delegate the
// view keeps aside for reuse stays a visible child with the index it had.
std::optional<int> laidOutIndexOf(QQuickItem* view, QQuickItem* child) {
    const std::optional<int> index = child->isVisible() ? indexOf(child) : std::nullopt;
    if (!index || *index < 0) return std::nullopt;
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, *index));
    return item == child ? index : std::nullopt;
}

}  // namespace

std::optional<ListItemPosition> farthestItem(const QList<ListItemPosition>& items) {
    std::optional<ListItemPosition> best;
    for (const ListItemPosition& p : items) {
        if (!best || p.trailing > best->trailing) best = p;
    }
    return best;
}

bool dayHeaderShown(const QList<ListItemPosition>& items, int headerIndex) {
    for (const ListItemPosition& p : items) {
        if (p.index == headerIndex) return isItemVisible(p) && 1.0 - p.trailing >= -kDayHeaderOverhang;
    }
    return false;
}

bool isItemVisible(const ListItemPosition& item) { return item.trailing > 0 && item.leading < 1; }

std::optional<ListItemPosition> itemEdges(int index, double itemY, double itemHeight, double contentY,
                                          double viewportHeight, bool reversed) {
    if (!std::isfinite(itemY) || !std::isfinite(itemHeight) || !std::isfinite(contentY) ||
        !std::isfinite(viewportHeight) || viewportHeight <= 0 || itemHeight < 0) {
        return std::nullopt;
    }
    if (reversed) {
        const double bottom = contentY + viewportHeight;
        return ListItemPosition{index, (bottom - (itemY + itemHeight)) / viewportHeight, (bottom - itemY) / viewportHeight};
    }
    return ListItemPosition{index, (itemY - contentY) / viewportHeight, (itemY + itemHeight - contentY) / viewportHeight};
}

double alignedContentY(double itemY, double itemHeight, double viewportHeight, double alignment, bool reversed,
                       double minY, double maxY) {
    const double a = std::isfinite(alignment) ? std::clamp(alignment, 0.0, 1.0) : 0.0;
    const double h = std::isfinite(viewportHeight) ? std::max(0.0, viewportHeight) : 0.0;
    double target = reversed ? itemY + itemHeight - h + a * h : itemY - a * h;
    if (!std::isfinite(target)) target = minY;
    if (!(maxY >= minY)) maxY = minY;
    return std::clamp(target, minY, maxY);
}

QEasingCurve cubicEase(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

PositionedListAdapter::PositionedListAdapter(QObject* parent) : QObject(parent) {}

void PositionedListAdapter::setView(QQuickItem* view) {
    if (view == view_) return;
    for (const QMetaObject::Connection& c : watches_) disconnect(c);
    watches_.clear();
    view_ = view;
    if (view) {
        for (const char* signal : {SIGNAL(contentYChanged()), SIGNAL(heightChanged()), SIGNAL(countChanged()),
                                   SIGNAL(contentHeightChanged())}) {
            watches_ << connect(view, signal, this, SIGNAL(positionsChanged()));
        }
        // Where the list stands is taken while the user moves it and when a
        // scroll of its own ends, not from every move: the list moves itself
        // too, when rows it had only estimated are laid out.
        watches_ << connect(view, SIGNAL(movingChanged()), this, SLOT(noteWhereTheListStands()));
        watches_ << connect(view, SIGNAL(contentYChanged()), this, SLOT(followTheHand()));
        for (const char* signal : {SIGNAL(contentHeightChanged()), SIGNAL(originYChanged()), SIGNAL(heightChanged())})
            watches_ << connect(view, signal, this, SLOT(keepLeadingEdge()));
    }
    standsAtLeadingEdge_ = true;
    emit viewChanged();
    emit positionsChanged();
}

void PositionedListAdapter::setHoldsLeadingEdge(bool on) {
    if (on == holdsLeadingEdge_) return;
    holdsLeadingEdge_ = on;
    emit holdsLeadingEdgeChanged();
}

std::optional<double> PositionedListAdapter::leadingEdgeContentY() const {
    // Read from the index-0 row itself: the list only estimates its extent.
    QQuickItem* first = nullptr;
    QMetaObject::invokeMethod(view_, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 0));
    if (!first) return std::nullopt;
    const double edge = reversed() ? first->y() + first->height() - view_->height() : first->y();
    return std::isfinite(edge) ? std::optional(edge) : std::nullopt;
}

bool PositionedListAdapter::atLeadingEdge() const {
    if (!view_) return false;
    const std::optional<double> edge = leadingEdgeContentY();
    return edge && std::abs(number(view_, "contentY") - *edge) < 1.0;
}

void PositionedListAdapter::noteWhereTheListStands() {
    // Its own correction says nothing new.
    if (keepingLeadingEdge_ || !view_) return;
    standsAtLeadingEdge_ = atLeadingEdge();
    // Elsewhere the row nearest the index-0 side of those in view is the
    // one being read.
    heldRow_ = nullptr;
    if (standsAtLeadingEdge_) return;
    const double contentY = number(view_, "contentY");
    const double height = view_->height();
    const bool rev = reversed();
    std::optional<int> best;
    if (QQuickItem* content = contentItemOf(view_)) {
        for (QQuickItem* child : content->childItems()) {
            const std::optional<int> index = laidOutIndexOf(view_, child);
            if (!index || (best && *index >= *best)) continue;
            const auto edges = itemEdges(*index, child->y(), child->height(), contentY, height, rev);
            if (!edges || !isItemVisible(*edges)) continue;
            best = index;
            heldRow_ = child;
            heldIndex_ = *index;
            heldOffset_ = child->y() - contentY;
        }
    }
}

void PositionedListAdapter::followTheHand() {
    if (view_ && view_->property("moving").toBool()) noteWhereTheListStands();
}

void PositionedListAdapter::keepLeadingEdge() {
    // A scroll under way, or the user's hand, decides where the list goes.
    if (!holdsLeadingEdge_ || keepingLeadingEdge_ || !view_ ||
        (scroll_ && scroll_->state() == QAbstractAnimation::Running) || view_->property("moving").toBool()) {
        return;
    }
    if (!standsAtLeadingEdge_) {
        // The row being read stays where it stood when rows out of view
        // change their heights (the list keeps only their far edges).
        if (!heldRow_ || heldRow_->parentItem() != contentItemOf(view_) ||
            laidOutIndexOf(view_, heldRow_) != heldIndex_) {
            return;
        }
        const double drift = heldRow_->y() - number(view_, "contentY") - heldOffset_;
        if (std::abs(drift) < 0.5 || !std::isfinite(drift)) return;
        keepingLeadingEdge_ = true;
        view_->setProperty("contentY", number(view_, "contentY") + drift);
        keepingLeadingEdge_ = false;
        return;
    }
    keepingLeadingEdge_ = true;
    // Moving the list lays out other rows, which can move the first again.
    for (int pass = 0; pass < 3; ++pass) {
        const std::optional<double> edge = leadingEdgeContentY();
        if (!edge || std::abs(number(view_, "contentY") - *edge) < 0.5) break;
        view_->setProperty("contentY", *edge);
    }
    keepingLeadingEdge_ = false;
}

bool PositionedListAdapter::reversed() const {
    if (!view_) return false;
    // Read by its key: the enum's values are shared with the horizontal
    // directions (BottomToTop is 3, not 1).
    const QMetaObject* meta = view_->metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty("verticalLayoutDirection"));
    const QMetaEnum directions = property.enumerator();
    if (!property.isValid() || !directions.isValid()) return false;
    return qstrcmp(directions.valueToKey(property.read(view_).toInt()), "BottomToTop") == 0;
}

bool PositionedListAdapter::attached() const {
    if (!view_ || !(view_->height() > 0) || view_->property("count").toInt() < 1) return false;
    QQuickItem* content = contentItemOf(view_);
    if (!content) return false;
    const QList<QQuickItem*> children = content->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [this](QQuickItem* c) { return laidOutIndexOf(view_, c).has_value(); });
}

QList<ListItemPosition> PositionedListAdapter::positions() const {
    QList<ListItemPosition> out;
    QQuickItem* content = contentItemOf(view_);
    if (!content) return out;
    const double contentY = number(view_, "contentY");
    const double height = view_->height();
    const bool rev = reversed();
    for (QQuickItem* child : content->childItems()) {
        const std::optional<int> index = laidOutIndexOf(view_, child);
        if (!index) continue;
        if (const auto edges = itemEdges(*index, child->y(), child->height(), contentY, height, rev)) out << *edges;
    }
    std::sort(out.begin(), out.end(), [](const ListItemPosition& a, const ListItemPosition& b) { return a.index < b.index; });
    return out;
}

namespace {

QVariantList positionMaps(const QList<ListItemPosition>& positions, bool visibleOnly) {
    QVariantList out;
    for (const ListItemPosition& p : positions) {
        if (visibleOnly && !isItemVisible(p)) continue;
        out << QVariantMap{{QStringLiteral("index"), p.index},
                           {QStringLiteral("leading"), p.leading},
                           {QStringLiteral("trailing"), p.trailing}};
    }
    return out;
}

}  // namespace

QVariantList PositionedListAdapter::itemPositions() const { return positionMaps(positions(), false); }

QVariantList PositionedListAdapter::visibleItemPositions() const { return positionMaps(positions(), true); }

namespace {

// Where contentY puts the row `index` at `alignment`, read from the list laid
// out around that row; null when the row cannot be laid out. The list is
// left there.
std::optional<double> targetContentY(QQuickItem* view, int index, double alignment, bool reversed) {
    // Centred, a row has room on both sides to take its alignment; the
    // first row is laid out from its own edge instead (ListView.Beginning),
    // where a centred one lands against an extent the list only estimates.
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, index == 0 ? 0 : 1));
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    if (!item) return std::nullopt;
    const double origin = number(view, "originY");
    const double minY = origin - number(view, "topMargin");
    const double maxY = origin + number(view, "contentHeight") + number(view, "bottomMargin") - view->height();
    return alignedContentY(item->y(), item->height(), view->height(), alignment, reversed, minY, maxY);
}

}  // namespace

Task<void> PositionedListAdapter::animateTo(int index, double alignment, int ms, QEasingCurve curve) {
    QPointer<PositionedListAdapter> self(this);
    const int generation = scrollGeneration_ + 1;
    co_await place(index, alignment, ms, std::move(curve));
    // The last scroll's end says where the list now stands.
    if (self && generation == self->scrollGeneration_) self->noteWhereTheListStands();
}

Task<void> PositionedListAdapter::place(int index, double alignment, int ms, QEasingCurve curve) {
    QPointer<QQuickItem> view = view_;
    QPointer<PositionedListAdapter> self(this);
    if (!attached() || index < 0 || index >= view->property("count").toInt()) co_return;
    // One scroll at a time: the one under way stops where it stands, and
    // does not place its row again once it learns it was stopped.
    const int generation = ++scrollGeneration_;
    if (scroll_) scroll_->stop();
    const auto superseded = [&] { return !self || !view || generation != scrollGeneration_; };
    const double from = number(view, "contentY");
    // Lay the row out, read where it is, and go back to animate from here.
    const std::optional<double> to = targetContentY(view, index, alignment, reversed());
    if (!to) {
        // The row is still being made: a placement at once leaves the list
        // where the row will stand.
        if (ms > 0) view->setProperty("contentY", from);
        co_return;
    }
    if (ms > 0 && std::abs(*to - from) >= 0.5) {
        view->setProperty("contentY", from);
        auto* animation = new QPropertyAnimation(view, "contentY", view);
        animation->setDuration(ms);
        animation->setStartValue(from);
        animation->setEndValue(*to);
        animation->setEasingCurve(curve);
        scroll_ = animation;
        Completer<void> done;
        connect(animation, &QObject::destroyed, animation, [done]() { done.complete(); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        co_await done.task();
        if (superseded() || index >= view->property("count").toInt()) co_return;
        // Moved by someone else meanwhile (the user): theirs stands.
        if (std::abs(number(view, "contentY") - *to) >= 0.5) co_return;
    }
    // Rows of unequal heights: the list only estimates the extent of those it
    // has not laid out, and the way back to `from` and the animation lay out
    // others, which moves its origin. The target read before may then name
    // another row or empty space beyond the rows: the row is placed again
    // from the layout as it now stands, until it holds still.
    for (int pass = 0; pass < 4; ++pass) {
        const double now = number(view, "contentY");
        const std::optional<double> settled = targetContentY(view, index, alignment, reversed());
        if (!settled) {
            view->setProperty("contentY", now);
            co_return;
        }
        view->setProperty("contentY", *settled);
        if (std::abs(*settled - now) < 0.5) break;
    }
}

void PositionedListAdapter::scrollTo(int index, double alignment, int ms, double x1, double y1, double x2, double y2) {
    const QEasingCurve curve = cubicEase(x1, y1, x2, y2);
    launch([self = QPointer(this), index, alignment, ms, curve]() -> Task<void> {
        if (!self) co_return;
        co_await self->animateTo(index, alignment, ms, curve);
        if (self) emit self->scrollFinished();
    });
}

}  // namespace quorvinel

#include "moc_positioned_list_adapter.cpp"
