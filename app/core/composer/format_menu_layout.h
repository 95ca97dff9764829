#pragma once

// Where the composer's format menu goes over the window and how big it is:
// the field and composer boxes it keeps clear of, the room left above an
// on-screen keyboard, the placement over or under the selection, and the
// widths of the panel and its rows. All values in the overlay's logical
// pixels.

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class QQuickItem;

namespace quorvinel {

struct MessageFormatContextMenuLayout {
    QSizeF overlay;
    QPointF anchorAbove;
    QPointF anchorBelow;
    QMarginsF safePadding;
    QMarginsF keyboardInsets;
    std::optional<QRectF> fieldRect;
    std::optional<QRectF> composerRect;

    bool operator==(const MessageFormatContextMenuLayout&) const = default;
};

// The anchors as the field reports them, moved off the selection; each
// keyboard inset the larger of the two.
MessageFormatContextMenuLayout formatMenuLayoutInputs(QSizeF overlay, QPointF primaryAnchor,
                                                      std::optional<QPointF> secondaryAnchor, QMarginsF safePadding,
                                                      QMarginsF inheritedInsets, QMarginsF windowInsets,
                                                      std::optional<QRectF> fieldRect,
                                                      std::optional<QRectF> composerRect);

struct FormatMenuConstraints {
    double bottomLimit = 0;
    std::optional<double> leftEdge;  // from the field, landscape only
    double maxWidth = 0;
    double maxHeight = 0;

    bool operator==(const FormatMenuConstraints&) const = default;
};

FormatMenuConstraints formatMenuConstraints(const MessageFormatContextMenuLayout& layout);

// The panel's top-left corner for a panel of `panel` size.
QPointF formatMenuPosition(const MessageFormatContextMenuLayout& layout, QSizeF panel);

struct FormatMenuPanelSize {
    bool compact = false;
    double inset = 5;
    double outerWidth = 0;
    double innerWidth = 0;
    double itemsRowHeight = 0;
    double formatPanelMaxHeight = 0;  // infinite: no limit

    bool operator==(const FormatMenuPanelSize&) const = default;
};

// `allowedWidth` and `allowedHeight` may be infinite.
FormatMenuPanelSize formatMenuPanelSize(QSizeF screen, double allowedWidth, double allowedHeight, bool hasItems);

struct ComposerRects {
    std::optional<QRectF> field;
    std::optional<QRectF> composer;

    bool operator==(const ComposerRects&) const = default;
};

// `boxes` from the field's own box upwards, already mapped.
ComposerRects pickComposerRects(const std::vector<QRectF>& boxes);

// The boxes of the field and its ancestors (at most 18) mapped into
// `overlay`, or scene coordinates without one.
ComposerRects findComposerRects(const QQuickItem* field, const QQuickItem* overlay);

}  // namespace quorvinel
