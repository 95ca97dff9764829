#pragma once

// A small part that keeps moving over content that does not change (a
// turning badge on a still page) would have the whole window drawn again
// for each of its frames; under a software renderer that is the whole scene
// rasterised sixty times a second. While such a part floats, it is drawn in
// the window's float layer above the root's content, and the root draws
// its content once into a texture (its layer) and only copies it for each
// frame of the part:
//
//   AppRoot:   content { layer.enabled: SceneFloatLayer.layered }
//              Item { id: floats; Component.onCompleted: SceneFloatLayer.layer = floats }
//   a view:    SceneFloat { floating: spin.running; ...the moving part... }
//
// SceneFloatTracker follows its anchor's place in the scene for SceneFloat:
// where it stands in the layer's coordinates, its scale, the clip of its
// clipping ancestors, its effective visibility and opacity.
//
// Copying that texture is still a full-window draw per frame. Where the
// window is an X11 one drawn through OpenGL, parts that have stood still for
// a moment move on into small windows of their own over the main one (each
// its box grown by the part's `bleed`, where a glow or a turn reaches beyond
// it), over the main window's pixels read back from the frame that showed
// them: the main window then draws nothing while they move. Any change of a
// place, a cover, a popup that reaches over them or a hidden window brings
// them back into the float layer first.

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QTimer>
#include <QtQml/qqml.h>

class QQuickItem;
class QQuickWindow;

namespace quorvinel {

class SceneFloatBackdropReader;
class SceneFloatNativeWindow;
class SceneFloatTracker;

class SceneFloatLayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem* layer READ layer WRITE setLayer NOTIFY layerChanged)
    Q_PROPERTY(int floatingCount READ floatingCount NOTIFY floatingCountChanged)
    Q_PROPERTY(int coverCount READ coverCount NOTIFY coverCountChanged)
    Q_PROPERTY(bool native READ native NOTIFY nativeChanged)
    Q_PROPERTY(bool layered READ layered NOTIFY layeredChanged)

public:
    static SceneFloatLayer& instance();
    static SceneFloatLayer* create(QQmlEngine*, QJSEngine*);

    QQuickItem* layer() const { return layer_; }
    void setLayer(QQuickItem* layer);
    // Parts floating and shown now: while above 0 the root's content is a layer.
    int floatingCount() const { return floatingCount_; }
    void changeFloatingCount(int delta);
    // Whether the root's content is to be a layer now: while parts float,
    // unless they go to windows of their own. There the main window draws
    // only when its content changes, and a layer would draw the content
    // twice then (and cost the software renderer its own shaders for the
    // layer's format the first time).
    bool layered() const { return floatingCount_ > 0 && !nativeAllowed_; }
    // Views laid over the page inside the root's content (a notice on its
    // dimmed ground) lie below the float layer: while any is shown, parts
    // stay in place and are drawn beneath it.
    int coverCount() const { return coverCount_; }
    void changeCoverCount(int delta);

    // The floating parts are in windows of their own now.
    bool native() const { return native_; }
    // The part's own window while it is in one.
    SceneFloatNativeWindow* nativeWindowFor(const SceneFloatTracker* tracker) const;
    QList<SceneFloatNativeWindow*> nativeWindows() const;
    // Where the part's window stands, in the float layer's coordinates.
    QPointF nativeOriginFor(const SceneFloatTracker* tracker) const;
    // On where the window is an X11 one (off where tests draw offscreen);
    // QUORVINEL_NO_NATIVE_FLOAT=1 keeps it off.
    void setNativeAllowed(bool allowed);
    // Makes a part's window ahead and shows it out of the main window's
    // bounds, where X shows nothing of it: a window's first show makes its
    // render thread and OpenGL context while the interface thread waits
    // (tens of milliseconds), better spent while nothing is asked of the
    // program than when a part first goes to a window.
    void prepareWindow();

    // From the parts' trackers.
    void partCounted(SceneFloatTracker* tracker, bool counted);
    void partMoved(SceneFloatTracker* tracker);
    // From the backdrop reader's frames: the pixels behind each part.
    void backdropRead(const QList<QImage>& pictures, int request);
    // An X11 expose of `rect` (device pixels) in the window `id`: true where
    // it only says that a part's window has just gone from over it. The
    // window is then asked for a frame as for any change, instead of the
    // toolkit drawing one at once while the interface thread waits for it
    // (a whole frame of the software renderer, at the start of every page
    // change from a screen at rest).
    bool takeExpose(quintptr id, const QRect& rect);

signals:
    void layerChanged();
    void floatingCountChanged();
    void coverCountChanged();
    void nativeChanged();
    void layeredChanged();

private:
    // Private, so that QML takes the one instance from create() (an
    // inherited constructor would be public and used instead).
    SceneFloatLayer();
    // Something changed: the part comes back, and may go again once all
    // has stood still for a moment.
    void unsettle();
    void settled();
    struct NativePart {
        QPointer<SceneFloatTracker> tracker;
        // In the main window, device-independent pixels.
        QRect place;
        QPointer<SceneFloatNativeWindow> window;
    };
    // Where each floating part's window would stand now; none when the
    // parts may not go to windows of their own.
    QList<NativePart> nativePlaces() const;
    QList<QQuickItem*> shownPopups() const;
    bool popupOver(const QList<NativePart>& parts) const;
    // A popup shown, hidden or moved.
    void popupChanged();
    void watchPopups();
    void watchWindow();
    void setNative(bool native);

    QPointer<QQuickItem> layer_;
    int floatingCount_ = 0;
    int coverCount_ = 0;
    QList<QPointer<SceneFloatTracker>> counted_;
    bool nativeAllowed_ = false;
    bool native_ = false;
    // Read for, or shown in windows of their own.
    QList<NativePart> nativeParts_;
    // Kept for the next time, one per part.
    QList<QPointer<SceneFloatNativeWindow>> windows_;
    // Where parts' windows stood over the main one until just now (device
    // pixels), and since when.
    QList<QRect> uncovered_;
    QElapsedTimer uncoveredSince_;
    bool exposeFilterInstalled_ = false;
    QTimer settle_;
    QPointer<SceneFloatBackdropReader> reader_;
    QPointer<QQuickWindow> watchedWindow_;
    QList<QMetaObject::Connection> windowConnections_;
    QList<QMetaObject::Connection> popupConnections_;
    bool popupLookQueued_ = false;
};

class SceneFloatTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(bool wanted READ wanted WRITE setWanted NOTIFY wantedChanged)
    Q_PROPERTY(qreal bleed READ bleed WRITE setBleed NOTIFY bleedChanged)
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
    // How far the part draws beyond its anchor's box (a glow, the corners
    // of a turn), in the anchor's own units.
    qreal bleed() const { return bleed_; }
    void setBleed(qreal bleed);
    QQuickItem* anchorItem() const { return anchor_; }
    // What the anchor's clipping ancestors let show, in the float layer's
    // coordinates, whichever window the part is in.
    QRectF layerClip() const { return layerClip_; }

    // Wanted, a float layer stands in the anchor's window, and nothing covers
    // the page.
    bool floating() const { return floating_; }
    QQuickItem* layer() const;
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
    void bleedChanged();
    void placeChanged();

private:
    void watch();
    void update();
    void setCounted(bool counted);
    // The place in the window the part is drawn in: the float layer's or
    // the part's own.
    void place(bool moved);

    QPointer<QQuickItem> anchor_;
    QPointer<QQuickItem> layer_;
    bool wanted_ = false;
    qreal bleed_ = 0;
    bool floating_ = false;
    bool counted_ = false;
    bool native_ = false;
    QPointF layerPosition_;
    QRectF layerClip_;
    QPointF position_;
    qreal scale_ = 1;
    QRectF clipRect_;
    bool shown_ = false;
    qreal opacity_ = 1;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace quorvinel
