#include "core/composer/format_menu_layout_delegate.h"

#include "core/ui/view_insets.h"

#include <QQuickWindow>

#include <cmath>

namespace quorvinel {

MessageFormatContextMenuLayoutDelegate::MessageFormatContextMenuLayoutDelegate(QObject* parent) : QObject(parent) {
    connect(this, &MessageFormatContextMenuLayoutDelegate::inputChanged, this,
            &MessageFormatContextMenuLayoutDelegate::relayout);
    connect(&ViewInsets::instance(), &ViewInsets::changed, this, &MessageFormatContextMenuLayoutDelegate::relayout);
    relayout();
}

void MessageFormatContextMenuLayoutDelegate::setOverlay(QQuickItem* overlay) {
    if (overlay_ == overlay) return;
    disconnect(widthWatch_);
    disconnect(heightWatch_);
    overlay_ = overlay;
    if (overlay) {
        widthWatch_ = connect(overlay, &QQuickItem::widthChanged, this, &MessageFormatContextMenuLayoutDelegate::relayout);
        heightWatch_ = connect(overlay, &QQuickItem::heightChanged, this, &MessageFormatContextMenuLayoutDelegate::relayout);
    }
    emit inputChanged();
}

void MessageFormatContextMenuLayoutDelegate::setField(QQuickItem* field) {
    if (field_ == field) return;
    field_ = field;
    emit inputChanged();
}

double MessageFormatContextMenuLayoutDelegate::formatPanelMaxHeight() const {
    return std::isfinite(size_.formatPanelMaxHeight) ? size_.formatPanelMaxHeight : -1;
}

void MessageFormatContextMenuLayoutDelegate::relayout() {
    QQuickItem* overlay = overlay_;
    QQuickWindow* window = overlay ? overlay->window() : (field_ ? field_->window() : nullptr);
    const QSizeF size = overlay ? overlay->size() : (window ? QSizeF(window->size()) : QSizeF());
    // Without the overlay the anchors stay in scene coordinates.
    auto toOverlay = [overlay](QPointF scene) { return overlay ? overlay->mapFromScene(scene) : scene; };
    const ComposerRects rects = findComposerRects(field_, overlay);
    // No safe area and no inherited insets on a desktop window; the window's
    // own inset is the on-screen keyboard's.
    const MessageFormatContextMenuLayout next = formatMenuLayoutInputs(
        size, toOverlay(primaryAnchor_),
        hasSecondaryAnchor_ ? std::optional<QPointF>(toOverlay(secondaryAnchor_)) : std::nullopt, QMarginsF(),
        QMarginsF(), QMarginsF(0, 0, 0, viewBottomInset(window)), rects.field, rects.composer);
    const FormatMenuConstraints constraints = formatMenuConstraints(next);
    const FormatMenuPanelSize panelSize =
        formatMenuPanelSize(size, constraints.maxWidth, constraints.maxHeight, hasItems_);
    const double height = std::min(std::max(0.0, panelHeight_), constraints.maxHeight);
    const QPointF position = formatMenuPosition(next, QSizeF(panelSize.outerWidth, height));
    inputs_ = next;
    const bool sized = constraints != constraints_ || panelSize != size_;
    const bool moved = position != position_;
    constraints_ = constraints;
    size_ = panelSize;
    position_ = position;
    if (sized) emit sizeChanged();
    if (moved) emit positionChanged();
}

}  // namespace quorvinel

#include "moc_format_menu_layout_delegate.cpp"
