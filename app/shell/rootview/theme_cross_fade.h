#pragma once

// The old theme's picture over the window while a switch between dark and
// light fades it out: taken from the window right before the colours change,
// shown at full opacity, and let go when the fade ends.
//   ThemeCrossFade { parent: Overlay.overlay; anchors.fill: parent }

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace quorvinel {

class ThemeCrossFade : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)

public:
    explicit ThemeCrossFade(QQuickItem* parent = nullptr);
    ~ThemeCrossFade() override;

    bool holding() const { return !picture_.isNull(); }
    // Drops the picture (the fade has ended).
    Q_INVOKABLE void release();
    void paint(QPainter* painter) override;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

signals:
    void holdingChanged();
    // A picture of the old theme was taken: the view fades it out now.
    void pictureTaken();

private:
    void takePicture();

    QImage picture_;
};

}  // namespace quorvinel
