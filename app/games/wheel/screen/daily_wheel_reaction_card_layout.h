#pragma once

// The reaction card's single-child layout on the wheel stage: the child is
// exactly `cardWidth` wide, 0 up to max(0, bottomLimit - margin) tall (its
// implicit height), and placed at `cardLeft`, `cardTop` clamped so that it
// stays inside the stage and above the bottom limit.

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace quorvinel {

class DailyWheelReactionCardLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cardLeft READ cardLeft WRITE setCardLeft NOTIFY layoutChanged)
    Q_PROPERTY(double cardWidth READ cardWidth WRITE setCardWidth NOTIFY layoutChanged)
    Q_PROPERTY(double cardTop READ cardTop WRITE setCardTop NOTIFY layoutChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY layoutChanged)
    Q_PROPERTY(double bottomLimit READ bottomLimit WRITE setBottomLimit NOTIFY layoutChanged)
    Q_PROPERTY(double maxCardHeight READ maxCardHeight NOTIFY layoutChanged)

public:
    explicit DailyWheelReactionCardLayout(QQuickItem* parent = nullptr);

    double cardLeft() const { return left_; }
    void setCardLeft(double v) { set(left_, v); }
    double cardWidth() const { return width_; }
    void setCardWidth(double v) { set(width_, v); }
    double cardTop() const { return top_; }
    void setCardTop(double v) { set(top_, v); }
    double margin() const { return margin_; }
    void setMargin(double v) { set(margin_, v); }
    double bottomLimit() const { return bottom_; }
    void setBottomLimit(double v) { set(bottom_, v); }
    double maxCardHeight() const;

    void relayout();

signals:
    void layoutChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    void set(double& field, double v);
    double left_ = 0;
    double width_ = 0;
    double top_ = 0;
    double margin_ = 0;
    double bottom_ = 0;
    QPointer<QQuickItem> child_;
};

}  // namespace quorvinel
