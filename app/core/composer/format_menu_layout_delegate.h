#pragma once

// The format menu's placement for QML: given the overlay, the field and the
// selection anchors, it gives the panel's widths, its height limits and its
// position, and lays out again when the overlay's size, the keyboard or the
// panel's height changes.

#include "core/composer/format_menu_layout.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace quorvinel {

class MessageFormatContextMenuLayoutDelegate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* overlay READ overlay WRITE setOverlay NOTIFY inputChanged)
    Q_PROPERTY(QQuickItem* field READ field WRITE setField NOTIFY inputChanged)
    // Scene coordinates, as the field reports them.
    Q_PROPERTY(QPointF primaryAnchor MEMBER primaryAnchor_ NOTIFY inputChanged)
    Q_PROPERTY(QPointF secondaryAnchor MEMBER secondaryAnchor_ NOTIFY inputChanged)
    Q_PROPERTY(bool hasSecondaryAnchor MEMBER hasSecondaryAnchor_ NOTIFY inputChanged)
    Q_PROPERTY(bool hasItems MEMBER hasItems_ NOTIFY inputChanged)
    Q_PROPERTY(double panelHeight MEMBER panelHeight_ NOTIFY inputChanged)

    Q_PROPERTY(bool compact READ compact NOTIFY sizeChanged)
    Q_PROPERTY(double inset READ inset NOTIFY sizeChanged)
    Q_PROPERTY(double outerWidth READ outerWidth NOTIFY sizeChanged)
    Q_PROPERTY(double innerWidth READ innerWidth NOTIFY sizeChanged)
    Q_PROPERTY(double itemsRowHeight READ itemsRowHeight NOTIFY sizeChanged)
    // Negative: no limit.
    Q_PROPERTY(double formatPanelMaxHeight READ formatPanelMaxHeight NOTIFY sizeChanged)
    Q_PROPERTY(double maxHeight READ maxHeight NOTIFY sizeChanged)
    Q_PROPERTY(double x READ x NOTIFY positionChanged)
    Q_PROPERTY(double y READ y NOTIFY positionChanged)

public:
    explicit MessageFormatContextMenuLayoutDelegate(QObject* parent = nullptr);

    QQuickItem* overlay() const { return overlay_; }
    void setOverlay(QQuickItem* overlay);
    QQuickItem* field() const { return field_; }
    void setField(QQuickItem* field);

    const MessageFormatContextMenuLayout& inputs() const { return inputs_; }
    bool compact() const { return size_.compact; }
    double inset() const { return size_.inset; }
    double outerWidth() const { return size_.outerWidth; }
    double innerWidth() const { return size_.innerWidth; }
    double itemsRowHeight() const { return size_.itemsRowHeight; }
    double formatPanelMaxHeight() const;
    double maxHeight() const { return constraints_.maxHeight; }
    double x() const { return position_.x(); }
    double y() const { return position_.y(); }

signals:
    void inputChanged();
    // Separate, so the panel's height (an input) moves the panel without
    // re-evaluating the sizes it is made of.
    void sizeChanged();
    void positionChanged();

private:
    void relayout();

    QPointer<QQuickItem> overlay_;
    QPointer<QQuickItem> field_;
    QMetaObject::Connection widthWatch_, heightWatch_;
    QPointF primaryAnchor_, secondaryAnchor_;
    bool hasSecondaryAnchor_ = false;
    bool hasItems_ = false;
    double panelHeight_ = 0;

    MessageFormatContextMenuLayout inputs_;
    FormatMenuConstraints constraints_;
    FormatMenuPanelSize size_;
    QPointF position_;
};

}  // namespace quorvinel
