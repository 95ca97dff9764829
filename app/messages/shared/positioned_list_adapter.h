#pragma once

// A positioned list over a Qt Quick ListView: for every laid-out item its
// index and its leading and trailing edge as fractions of the viewport
// measured from the index-0 side (the bottom of a BottomToTop list), and a
// scroll that brings an index to an alignment within the viewport.

#include "core/async/task.h"

#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

struct ListItemPosition {
    int index = 0;
    double leading = 0;
    double trailing = 0;
    bool operator==(const ListItemPosition&) const = default;
};

// A day header counts as shown while its trailing edge lies at most 0.08
// beyond the viewport's far edge.
inline constexpr double kDayHeaderOverhang = 0.08;

// The item with the highest trailing edge (the first on a tie); none for
// no items.
std::optional<ListItemPosition> farthestItem(const QList<ListItemPosition>& items);
// Whether the header row `headerIndex` is in view and shown enough.
bool dayHeaderShown(const QList<ListItemPosition>& items, int headerIndex);
// Visible: trailing edge above 0 and leading edge below 1.
bool isItemVisible(const ListItemPosition& item);

// The edges of an item at `itemY` (content coordinates, `itemHeight` high)
// in a viewport at `contentY`, `viewportHeight` high; none for a size or
// position that is no finite number, or an empty viewport.
std::optional<ListItemPosition> itemEdges(int index, double itemY, double itemHeight, double contentY,
                                          double viewportHeight, bool reversed);
// A cubic ease given by its two control points (the ends are 0,0 and 1,1).
QEasingCurve cubicEase(double x1, double y1, double x2, double y2);

// The contentY that puts the item's leading edge at `alignment` (0..1 from
// the index-0 side) of the viewport, within [minY, maxY].
double alignedContentY(double itemY, double itemHeight, double viewportHeight, double alignment, bool reversed,
                       double minY, double maxY);

class PositionedListAdapter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool attached READ attached NOTIFY positionsChanged)
    // Standing at the index-0 edge, the list stays there when rows change
    // their heights or the viewport its own: a BottomToTop list keeps each
    // row's top edge, so a newest row growing in place sinks below the
    // viewport's bottom, and a list made shorter cuts it off.
    Q_PROPERTY(bool holdsLeadingEdge READ holdsLeadingEdge WRITE setHoldsLeadingEdge NOTIFY holdsLeadingEdgeChanged)

public:
    explicit PositionedListAdapter(QObject* parent = nullptr);

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool reversed() const;
    bool holdsLeadingEdge() const { return holdsLeadingEdge_; }
    // The index-0 row is laid out with its leading edge at the viewport's.
    bool atLeadingEdge() const;
    void setHoldsLeadingEdge(bool on);
    // Laid out: the list has a size and at least one item built.
    bool attached() const;
    QList<ListItemPosition> positions() const;
    Q_INVOKABLE QVariantList itemPositions() const;
    // Only those in view (trailing edge above 0, leading edge below 1).
    Q_INVOKABLE QVariantList visibleItemPositions() const;

    // Scrolls `index` to `alignment` in `ms` along `curve`; completes when
    // the scroll ends (at once when the list is not laid out: the caller
    // tries again after the frame). A newer scroll ends one still under way
    // where it stands: the newest decides where the list ends up.
    Task<void> animateTo(int index, double alignment, int ms, QEasingCurve curve = QEasingCurve::OutCubic);
    // The view's form: a cubic curve given by its two control points.
    Q_INVOKABLE void scrollTo(int index, double alignment, int ms, double x1, double y1, double x2, double y2);

signals:
    void viewChanged();
    void positionsChanged();
    void scrollFinished();
    void holdsLeadingEdgeChanged();

private Q_SLOTS:
    void noteWhereTheListStands();
    // While the user moves the list, wherever it goes.
    void followTheHand();
    void keepLeadingEdge();

private:
    Task<void> place(int index, double alignment, int ms, QEasingCurve curve);

    QPointer<QQuickItem> view_;
    QList<QMetaObject::Connection> watches_;
    // The contentY that shows the index-0 row's leading edge at the
    // viewport's; none while that row is not laid out.
    std::optional<double> leadingEdgeContentY() const;

    QPointer<QPropertyAnimation> scroll_;
    int scrollGeneration_ = 0;
    bool holdsLeadingEdge_ = false;
    bool standsAtLeadingEdge_ = true;
    bool keepingLeadingEdge_ = false;
    QPointer<QQuickItem> heldRow_;
    int heldIndex_ = -1;
    double heldOffset_ = 0;
};

}  // namespace quorvinel
