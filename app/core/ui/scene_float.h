#pragma once

// A small part that keeps moving over content that does not change (a
// turning badge on a still page) would have the whole window drawn again
// for each of its frames; under a software renderer that is the whole scene
// rasterised sixty times a second. While such a part floats, it is drawn in
// the window's float layer above the root's content, and the root draws
// its content once into a texture (its layer) and only copies it for each
// frame of the part:
//
//   AppRoot:   content { layer.enabled: SceneFloatLayer.floatingCount > 0 }
//              Item { id: floats; Component.onCompleted: SceneFloatLayer.layer = floats }
//   a view:    SceneFloat { floating: spin.running; ...the moving part... }
//
// SceneFloatTracker follows its anchor's place in the scene for SceneFloat:
// where it stands in the layer's coordinates, its scale, the clip of its
// clipping ancestors, its effective visibility and opacity.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqml.h>

class QQuickItem;

namespace quorvinel {

class SceneFloatLayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem* layer READ layer WRITE setLayer NOTIFY layerChanged)
    Q_PROPERTY(int floatingCount READ floatingCount NOTIFY floatingCountChanged)
    Q_PROPERTY(int coverCount READ coverCount NOTIFY coverCountChanged)

public:
    static SceneFloatLayer& instance();
    static SceneFloatLayer* create(QQmlEngine*, QJSEngine*);

    QQuickItem* layer() const { return layer_; }
    void setLayer(QQuickItem* layer);
    // Parts floating and shown now: while above 0 the root's content is a layer.
    int floatingCount() const { return floatingCount_; }
    void changeFloatingCount(int delta);
    // Views laid over the page inside the root's content (a notice on its
    // dimmed ground) lie below the float layer: while any is shown, parts
    // stay in place and are drawn beneath it.
    int coverCount() const { return coverCount_; }
    void changeCoverCount(int delta);

signals:
    void layerChanged();
    void floatingCountChanged();
    void coverCountChanged();

private:
    // Private, so that QML takes the one instance from create() (an
    // inherited constructor would be public and used instead).
    SceneFloatLayer() = default;
    QPointer<QQuickItem> layer_;
    int floatingCount_ = 0;
    int coverCount_ = 0;
};

class SceneFloatTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(bool wanted READ wanted WRITE setWanted NOTIFY wantedChanged)
    Q_PROPERTY(bool floating READ floating NOTIFY placeChanged)
    Q_PROPERTY(QQuickItem* layer READ layer NOTIFY placeChanged)
    Q_PROPERTY(QPointF position READ position NOTIFY placeChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY placeChanged)
    Q_PROPERTY(QRectF clipRect READ clipRect NOTIFY placeChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY placeChanged)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY placeChanged)

public:
    explicit SceneFloatTracker(QObject* parent = nullptr);
    ~SceneFloatTracker() override;

    QQuickItem* anchor() const { return anchor_; }
    void setAnchor(QQuickItem* anchor);
    bool wanted() const { return wanted_; }
    void setWanted(bool wanted);

    // Wanted, a float layer stands in the anchor's window, and nothing covers
    // the page.
    bool floating() const { return floating_; }
    QQuickItem* layer() const { return floating_ ? layer_.data() : nullptr; }
    // The anchor's top left in the layer's coordinates.
    QPointF position() const { return position_; }
    qreal scale() const { return scale_; }
    // What the anchor's clipping ancestors let show, in the layer's coordinates.
    QRectF clipRect() const { return clipRect_; }
    bool shown() const { return shown_; }
    qreal opacity() const { return opacity_; }

signals:
    void anchorChanged();
    void wantedChanged();
    void placeChanged();

private:
    void watch();
    void update();
    void setCounted(bool counted);

    QPointer<QQuickItem> anchor_;
    QPointer<QQuickItem> layer_;
    bool wanted_ = false;
    bool floating_ = false;
    bool counted_ = false;
    QPointF position_;
    qreal scale_ = 1;
    QRectF clipRect_;
    bool shown_ = false;
    qreal opacity_ = 1;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace quorvinel
