#include "core/ui/scene_float.h"

#include <QJSEngine>
#include <QQuickItem>

namespace quorvinel {

SceneFloatLayer& SceneFloatLayer::instance() {
    static SceneFloatLayer* const layer = new SceneFloatLayer;
    return *layer;
}

SceneFloatLayer* SceneFloatLayer::create(QQmlEngine*, QJSEngine*) {
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void SceneFloatLayer::setLayer(QQuickItem* layer) {
    if (layer_ == layer) return;
    if (layer_) disconnect(layer_, nullptr, this, nullptr);
    layer_ = layer;
    // A layer item that goes leaves no dangling pointer behind in QML.
    if (layer_) connect(layer_, &QObject::destroyed, this, &SceneFloatLayer::layerChanged);
    emit layerChanged();
}

void SceneFloatLayer::changeFloatingCount(int delta) {
    const int count = std::max(0, floatingCount_ + delta);
    if (count == floatingCount_) return;
    floatingCount_ = count;
    emit floatingCountChanged();
}

void SceneFloatLayer::changeCoverCount(int delta) {
    const int count = std::max(0, coverCount_ + delta);
    if (count == coverCount_) return;
    coverCount_ = count;
    emit coverCountChanged();
}

SceneFloatTracker::SceneFloatTracker(QObject* parent) : QObject(parent) {
    connect(&SceneFloatLayer::instance(), &SceneFloatLayer::layerChanged, this, &SceneFloatTracker::watch);
    connect(&SceneFloatLayer::instance(), &SceneFloatLayer::coverCountChanged, this, &SceneFloatTracker::update);
}

SceneFloatTracker::~SceneFloatTracker() { setCounted(false); }

void SceneFloatTracker::setAnchor(QQuickItem* anchor) {
    if (anchor_ == anchor) return;
    anchor_ = anchor;
    watch();
    emit anchorChanged();
}

void SceneFloatTracker::setWanted(bool wanted) {
    if (wanted_ == wanted) return;
    wanted_ = wanted;
    watch();
    emit wantedChanged();
}

void SceneFloatTracker::setCounted(bool counted) {
    if (counted_ == counted) return;
    counted_ = counted;
    SceneFloatLayer::instance().changeFloatingCount(counted ? 1 : -1);
}

// Everything that moves, scales, clips, hides or fades the anchor on screen
// is a property of the anchor or of one of its ancestors; a new parent
// anywhere up the chain changes the chain itself.
void SceneFloatTracker::watch() {
    for (const QMetaObject::Connection& connection : connections_) disconnect(connection);
    connections_.clear();
    layer_ = SceneFloatLayer::instance().layer();
    if (wanted_ && anchor_ && layer_) {
        const auto watchItem = [this](QQuickItem* item) {
            for (auto changed : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                                 &QQuickItem::heightChanged, &QQuickItem::scaleChanged, &QQuickItem::opacityChanged,
                                 &QQuickItem::visibleChanged}) {
                connections_ << connect(item, changed, this, &SceneFloatTracker::update);
            }
            connections_ << connect(item, &QQuickItem::clipChanged, this, &SceneFloatTracker::update);
            connections_ << connect(item, &QQuickItem::parentChanged, this, &SceneFloatTracker::watch,
                                    Qt::QueuedConnection);
            connections_ << connect(item, &QQuickItem::windowChanged, this, &SceneFloatTracker::watch,
                                    Qt::QueuedConnection);
        };
        for (QQuickItem* item = anchor_; item; item = item->parentItem()) watchItem(item);
        watchItem(layer_);
        connections_ << connect(anchor_, &QObject::destroyed, this, &SceneFloatTracker::watch);
    }
    update();
}

void SceneFloatTracker::update() {
    const bool floating = wanted_ && anchor_ && layer_ && anchor_->window() && anchor_->window() == layer_->window() &&
                          SceneFloatLayer::instance().coverCount() == 0;
    QPointF position;
    qreal scale = 1;
    QRectF clip;
    bool shown = false;
    qreal opacity = 1;
    if (floating) {
        position = layer_->mapFromScene(anchor_->mapToScene(QPointF(0, 0)));
        const QRectF unit = anchor_->mapRectToScene(QRectF(0, 0, 1, 1));
        scale = unit.width() > 0 ? unit.width() : 1;
        clip = layer_->mapRectToScene(QRectF(0, 0, layer_->width(), layer_->height()));
        for (QQuickItem* item = anchor_; item; item = item->parentItem()) {
            opacity *= item->opacity();
            if (item != anchor_.data() && item->clip())
                clip = clip.intersected(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        }
        clip = layer_->mapRectFromScene(clip);
        // Scrolled out of its list, it is not seen.
        const QRectF place = layer_->mapRectFromScene(anchor_->mapRectToScene(QRectF(0, 0, anchor_->width(), anchor_->height())));
        shown = anchor_->isVisible() && opacity > 0 && clip.intersects(place);
    }
    setCounted(floating && shown);
    if (floating == floating_ && position == position_ && scale == scale_ && clip == clipRect_ && shown == shown_ &&
        opacity == opacity_)
        return;
    floating_ = floating;
    position_ = position;
    scale_ = scale;
    clipRect_ = clip;
    shown_ = shown;
    opacity_ = opacity;
    emit placeChanged();
}

}  // namespace quorvinel

#include "moc_scene_float.cpp"
