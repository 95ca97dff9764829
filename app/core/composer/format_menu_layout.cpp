#include "core/composer/format_menu_layout.h"

#include "core/composer/message_formatting.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

// Keyboard above this is an on-screen keyboard that is open.
constexpr double kKeyboardOpen = 0.5;

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// std::clamp with crossed bounds is undefined; the lower bound wins here.
double clampLow(double value, double low, double high) { return std::max(low, std::min(value, high)); }

}  // namespace

MessageFormatContextMenuLayout formatMenuLayoutInputs(QSizeF overlay, QPointF primaryAnchor,
                                                      std::optional<QPointF> secondaryAnchor, QMarginsF safePadding,
                                                      QMarginsF inheritedInsets, QMarginsF windowInsets,
                                                      std::optional<QRectF> fieldRect,
                                                      std::optional<QRectF> composerRect) {
    MessageFormatContextMenuLayout layout;
    layout.overlay = overlay;
    layout.anchorAbove = primaryAnchor + QPointF(5, -13);
    layout.anchorBelow = secondaryAnchor.value_or(primaryAnchor) + QPointF(5, 15);
    layout.safePadding = safePadding;
    layout.keyboardInsets = QMarginsF(std::max(inheritedInsets.left(), windowInsets.left()),
                                      std::max(inheritedInsets.top(), windowInsets.top()),
                                      std::max(inheritedInsets.right(), windowInsets.right()),
                                      std::max(inheritedInsets.bottom(), windowInsets.bottom()));
    layout.fieldRect = fieldRect;
    layout.composerRect = composerRect;
    return layout;
}

FormatMenuConstraints formatMenuConstraints(const MessageFormatContextMenuLayout& layout) {
    const double w = finiteOr(layout.overlay.width(), 0);
    const double h = finiteOr(layout.overlay.height(), 0);
    const double keyboard = finiteOr(layout.keyboardInsets.bottom(), 0);
    const double safeTop = finiteOr(layout.safePadding.top(), 0);
    FormatMenuConstraints c;
    c.bottomLimit = h - std::max(finiteOr(layout.safePadding.bottom(), 0), keyboard) - 8;
    if (keyboard > kKeyboardOpen) {
        double cap = h - keyboard - 92;
        if (layout.composerRect) {
            cap = std::min(layout.composerRect->top(), h - keyboard - 72);
        } else if (layout.fieldRect) {
            cap = std::min(layout.fieldRect->top(), h - keyboard - 72);
        }
        c.bottomLimit = std::min(c.bottomLimit, cap - 18);
    }
    c.bottomLimit = std::max(c.bottomLimit, safeTop + 8);
    if (w > h && layout.fieldRect && layout.fieldRect->left() > 8)
        c.leftEdge = clampLow(layout.fieldRect->left() - 16, 8, w - 8);
    c.maxWidth = std::max(0.0, w - 16);
    if (c.leftEdge) c.maxWidth = std::min(c.maxWidth, std::max(w - *c.leftEdge - 8, 176.0));
    c.maxHeight = std::max(0.0, c.bottomLimit - (safeTop + 8));
    return c;
}

QPointF formatMenuPosition(const MessageFormatContextMenuLayout& layout, QSizeF panel) {
    const FormatMenuConstraints c = formatMenuConstraints(layout);
    const double w = finiteOr(layout.overlay.width(), 0);
    const double h = finiteOr(layout.overlay.height(), 0);
    const double panelWidth = finiteOr(panel.width(), 0);
    const double panelHeight = finiteOr(panel.height(), 0);
    double x = w > h ? c.leftEdge.value_or(layout.anchorAbove.x() - panelWidth / 2) : (w - panelWidth) / 2;
    x = clampLow(x, 8, std::max(8.0, w - panelWidth - 8));

    const double topLimit = finiteOr(layout.safePadding.top(), 0) + 8;
    const double lowestTop = std::max(topLimit, c.bottomLimit - panelHeight);
    const double above = layout.anchorAbove.y() - panelHeight;
    const double below = layout.anchorBelow.y();
    double y;
    if (finiteOr(layout.keyboardInsets.bottom(), 0) > kKeyboardOpen) {
        y = lowestTop;
    } else if (above >= topLimit && above <= lowestTop) {
        y = above;
    } else if (below + panelHeight > c.bottomLimit) {
        const double roomAbove = layout.anchorAbove.y() - topLimit;
        const double roomBelow = c.bottomLimit - below;
        y = clampLow(roomAbove >= roomBelow ? above : below, topLimit, lowestTop);
    } else {
        y = clampLow(below, topLimit, lowestTop);
    }
    return {x, y};
}

FormatMenuPanelSize formatMenuPanelSize(QSizeF screen, double allowedWidth, double allowedHeight, bool hasItems) {
    FormatMenuPanelSize s;
    s.compact = isCompactMenuLayout(screen);
    s.inset = s.compact ? 2 : 5;
    const double screenWidth = finiteOr(screen.width(), 0);
    const double preferred =
        std::min(std::max(screenWidth - (s.compact ? 20 : 26), 176.0), s.compact ? 380.0 : 360.0) + 2 * s.inset;
    s.outerWidth = std::isfinite(allowedWidth) ? std::min(preferred, std::max(0.0, allowedWidth)) : preferred;
    s.innerWidth = std::max(s.outerWidth - 2 * s.inset, 176.0);
    s.itemsRowHeight = hasItems ? (s.compact ? 41 : 52) : 0;
    s.formatPanelMaxHeight =
        std::isfinite(allowedHeight) ? std::max(0.0, allowedHeight - s.itemsRowHeight) : INFINITY;
    return s;
}

ComposerRects pickComposerRects(const std::vector<QRectF>& boxes) {
    ComposerRects rects;
    if (boxes.empty()) return rects;
    rects.field = boxes.front();
    for (const QRectF& box : boxes) {
        if (box.height() < 38 || box.height() > 180) continue;
        if (box.width() < rects.field->width() + 12 || box.width() > 1000) continue;
        // A later box must be strictly wider to win.
        if (!rects.composer || box.width() > rects.composer->width()) rects.composer = box;
    }
    if (!rects.composer) rects.composer = rects.field;
    return rects;
}

ComposerRects findComposerRects(const QQuickItem* field, const QQuickItem* overlay) {
    std::vector<QRectF> boxes;
    int walked = 0;
    for (const QQuickItem* item = field; item && walked < 18; item = item->parentItem(), ++walked) {
        // Boxes without a finite size have not been laid out.
        if (!std::isfinite(item->width()) || !std::isfinite(item->height())) continue;
        const QRectF own(0, 0, item->width(), item->height());
        boxes.push_back(overlay ? item->mapRectToItem(overlay, own) : item->mapRectToScene(own));
    }
    return pickComposerRects(boxes);
}

}  // namespace quorvinel
