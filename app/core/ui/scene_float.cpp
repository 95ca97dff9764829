#include "core/ui/scene_float.h"

#include "core/ui/render_turns.h"
#include "core/ui/scene_float_native.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <xcb/xcb.h>

#include <chrono>
#include <cmath>

namespace quorvinel {

using namespace std::chrono_literals;

namespace {

// How long the part and everything around it stand still before the part
// moves into its own window: a scroll or a resize passes in one go.
constexpr auto kSettle = 400ms;
// How long after a part's window goes the main window's exposes of its
// place are its going's.
constexpr qint64 kUncoveredMs = 1000;
// How far past the main window's top left corner a part's window waits.
constexpr int kParkedMargin = 64;
// How far a popup may draw beyond its box (its shadow).
constexpr qreal kPopupReach = 48;

class ExposeFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_EXPOSE) return false;
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        return SceneFloatLayer::instance().takeExpose(expose->window,
                                                      QRect(expose->x, expose->y, expose->width, expose->height));
    }
};

}  // namespace

SceneFloatLayer::SceneFloatLayer() {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettle);
    connect(&settle_, &QTimer::timeout, this, &SceneFloatLayer::settled);
    nativeAllowed_ = QGuiApplication::platformName() == QStringLiteral("xcb") &&
                     qEnvironmentVariableIntValue("QUORVINEL_NO_NATIVE_FLOAT") == 0;
}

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
    setNative(false);
    if (layer_) disconnect(layer_, nullptr, this, nullptr);
    layer_ = layer;
    if (layer_) {
        // A layer item that goes leaves no dangling pointer behind in QML.
        connect(layer_, &QObject::destroyed, this, &SceneFloatLayer::layerChanged);
        connect(layer_, &QQuickItem::windowChanged, this, &SceneFloatLayer::watchWindow);
    }
    watchWindow();
    emit layerChanged();
}

void SceneFloatLayer::changeFloatingCount(int delta) {
    const int count = std::max(0, floatingCount_ + delta);
    if (count == floatingCount_) return;
    const bool wasLayered = layered();
    floatingCount_ = count;
    emit floatingCountChanged();
    if (layered() != wasLayered) emit layeredChanged();
}

void SceneFloatLayer::changeCoverCount(int delta) {
    const int count = std::max(0, coverCount_ + delta);
    if (count == coverCount_) return;
    coverCount_ = count;
    // Out of its window before anything lies over it.
    unsettle();
    emit coverCountChanged();
}

void SceneFloatLayer::setNativeAllowed(bool allowed) {
    if (nativeAllowed_ == allowed) return;
    const bool wasLayered = layered();
    nativeAllowed_ = allowed;
    unsettle();
    if (layered() != wasLayered) emit layeredChanged();
}

SceneFloatNativeWindow* SceneFloatLayer::nativeWindowFor(const SceneFloatTracker* tracker) const {
    if (!native_) return nullptr;
    for (const NativePart& part : nativeParts_) {
        if (part.tracker == tracker) return part.window;
    }
    return nullptr;
}

QList<SceneFloatNativeWindow*> SceneFloatLayer::nativeWindows() const {
    QList<SceneFloatNativeWindow*> windows;
    if (!native_) return windows;
    for (const NativePart& part : nativeParts_) {
        if (part.window) windows << part.window.data();
    }
    return windows;
}

QPointF SceneFloatLayer::nativeOriginFor(const SceneFloatTracker* tracker) const {
    for (const NativePart& part : nativeParts_) {
        if (part.tracker == tracker && layer_) return layer_->mapFromScene(QPointF(part.place.topLeft()));
    }
    return {};
}

void SceneFloatLayer::partCounted(SceneFloatTracker* tracker, bool counted) {
    counted_.removeAll(nullptr);
    counted_.removeAll(tracker);
    if (counted) counted_.append(tracker);
    unsettle();
}

void SceneFloatLayer::partMoved(SceneFloatTracker* tracker) {
    if (!counted_.contains(tracker)) {
        bool ours = false;
        for (const NativePart& part : nativeParts_) ours = ours || part.tracker == tracker;
        if (!ours) return;
    }
    unsettle();
}

void SceneFloatLayer::unsettle() {
    setNative(false);
    if (reader_) reader_->stop();
    nativeParts_.clear();
    counted_.removeAll(nullptr);
    if (nativeAllowed_ && !counted_.isEmpty() && coverCount_ == 0)
        settle_.start();
    else
        settle_.stop();
}

void SceneFloatLayer::settled() {
    const QList<NativePart> places = nativePlaces();
    if (places.isEmpty() || !layer_) return;
    if (!reader_ || reader_->parentItem() != layer_) {
        delete reader_;
        reader_ = new SceneFloatBackdropReader(layer_);
        reader_->setObjectName(QStringLiteral("sceneFloatBackdropReader"));
    }
    nativeParts_ = places;
    const qreal ratio = layer_->window()->effectiveDevicePixelRatio();
    QList<QRect> rects;
    for (const NativePart& part : places) rects << QRect(part.place.topLeft() * ratio, part.place.size() * ratio);
    reader_->read(rects);
}

void SceneFloatLayer::backdropRead(const QList<QImage>& pictures, int request) {
    if (!reader_ || !layer_ || request != reader_->request() || pictures.size() != nativeParts_.size()) return;
    QQuickWindow* window = layer_->window();
    if (!window) return;
    const qreal ratio = window->effectiveDevicePixelRatio();
    const auto show = [&](NativePart& part, const QImage& picture) {
        QImage shown = picture;
        shown.setDevicePixelRatio(ratio);
        part.window->backdrop()->setPicture(shown);
    };
    if (native_) {
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            if (nativeParts_[i].window) show(nativeParts_[i], pictures[i]);
        }
        return;
    }
    // What the parts would stand on has changed since they were asked for.
    const QList<NativePart> places = nativePlaces();
    bool same = places.size() == nativeParts_.size();
    for (qsizetype i = 0; same && i < places.size(); ++i)
        same = places[i].tracker == nativeParts_[i].tracker && places[i].place == nativeParts_[i].place;
    if (!same) {
        unsettle();
        return;
    }
    windows_.removeAll(nullptr);
    for (qsizetype i = 0; i < windows_.size();) {
        if (windows_[i]->parent() != window) {
            delete windows_[i].data();
            windows_.removeAt(i);
        } else {
            ++i;
        }
    }
    RenderTurns::instance().follow(window);
    while (windows_.size() < nativeParts_.size()) windows_ << new SceneFloatNativeWindow(window);
    if (!exposeFilterInstalled_) {
        exposeFilterInstalled_ = true;
        QCoreApplication::instance()->installNativeEventFilter(new ExposeFilter);
    }
    for (qsizetype i = 0; i < nativeParts_.size(); ++i) {
        NativePart& part = nativeParts_[i];
        part.window = windows_[i];
        part.window->setGeometry(part.place);
        show(part, pictures[i]);
    }
    setNative(true);
    for (const NativePart& part : nativeParts_) part.window->show();
}

void SceneFloatLayer::setNative(bool native) {
    if (native_ == native) return;
    native_ = native;
    if (!native_) {
        // The parts are drawn in the main window again from its next frame.
        // Their windows go at once: X leaves their last pixels where they
        // stood (the window draws no background), the state before the
        // change as all around them until that frame shows. They go out of
        // the main window's bounds, where X shows nothing of a child window,
        // rather than hidden: a hide waits for the window's render thread,
        // which may stand at its turn behind the main window's whole frame.
        for (const NativePart& part : nativeParts_) {
            SceneFloatNativeWindow* window = part.window;
            if (!window || !window->isVisible()) continue;
            const qreal ratio = window->devicePixelRatio();
            const QRect place(window->position(), window->size());
            const QWindow* main = window->parent();
            if (main && !QRect(QPoint(0, 0), main->size()).intersects(place)) continue;
            uncovered_ << QRect(place.topLeft() * ratio, place.size() * ratio);
            uncoveredSince_.start();
            window->setPosition(-place.width() - kParkedMargin, -place.height() - kParkedMargin);
        }
        if (QQuickWindow* window = layer_ ? layer_->window() : nullptr) window->update();
    }
    emit nativeChanged();
}

bool SceneFloatLayer::takeExpose(quintptr id, const QRect& rect) {
    if (uncovered_.isEmpty()) return false;
    if (!uncoveredSince_.isValid() || uncoveredSince_.elapsed() > kUncoveredMs) {
        uncovered_.clear();
        return false;
    }
    QQuickWindow* window = layer_ ? layer_->window() : nullptr;
    if (!window || !window->isExposed() || window->winId() != id) return false;
    for (const QRect& place : uncovered_) {
        if (place.contains(rect)) {
            window->update();
            return true;
        }
    }
    return false;
}

void SceneFloatLayer::prepareWindow() {
    QQuickWindow* window = layer_ ? layer_->window() : nullptr;
    if (!nativeAllowed_ || !window || !window->isVisible() || !window->isExposed()) return;
    QSGRendererInterface* renderer = window->rendererInterface();
    if (!renderer || renderer->graphicsApi() != QSGRendererInterface::OpenGL) return;
    windows_.removeAll(nullptr);
    for (const QPointer<SceneFloatNativeWindow>& own : windows_) {
        if (own->parent() == window) return;
    }
    RenderTurns::instance().follow(window);
    auto* own = new SceneFloatNativeWindow(window);
    windows_ << own;
    own->resize(kParkedMargin, kParkedMargin);
    own->setPosition(-2 * kParkedMargin, -2 * kParkedMargin);
    // Mapped there, it is exposed all the same: its render thread starts.
    own->show();
}

QList<QQuickItem*> SceneFloatLayer::shownPopups() const {
    QList<QQuickItem*> shown;
    QQuickWindow* window = layer_ ? layer_->window() : nullptr;
    if (!window) return shown;
    for (QQuickItem* child : window->contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay")) continue;
        for (QQuickItem* popup : child->childItems()) {
            if (popup->isVisible()) shown << popup;
        }
    }
    return shown;
}

// A part's window lies above the whole main window, its popups included: a
// popup that reaches the part's place would be hidden under it.
bool SceneFloatLayer::popupOver(const QList<NativePart>& parts) const {
    for (QQuickItem* popup : shownPopups()) {
        const QRectF box = popup->mapRectToScene(popup->boundingRect())
                               .adjusted(-kPopupReach, -kPopupReach, kPopupReach, kPopupReach);
        for (const NativePart& part : parts) {
            if (box.intersects(QRectF(part.place))) return true;
        }
    }
    return false;
}

void SceneFloatLayer::popupChanged() {
    // Looked at once the event that moved it is over: a popup shows where
    // it stood last before it is placed.
    if (popupLookQueued_) return;
    popupLookQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            popupLookQueued_ = false;
            // Kept in the main window until now (by a popup, maybe): it may
            // go once all stands still. A popup elsewhere leaves a part in
            // its window, or on its way there: a tooltip where the pointer
            // rests would keep the part in the main window, drawn whole at
            // each of its frames.
            if (nativeParts_.isEmpty()) {
                if (!settle_.isActive()) unsettle();
            } else if (popupOver(nativeParts_)) {
                unsettle();
            }
        },
        Qt::QueuedConnection);
}

void SceneFloatLayer::watchPopups() {
    for (const QMetaObject::Connection& connection : popupConnections_) disconnect(connection);
    popupConnections_.clear();
    QQuickWindow* window = layer_ ? layer_->window() : nullptr;
    if (!window) return;
    for (QQuickItem* child : window->contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay")) continue;
        popupConnections_ << connect(child, &QQuickItem::childrenChanged, this, [this] {
            watchPopups();
            popupChanged();
        });
        for (QQuickItem* popup : child->childItems()) {
            for (auto changed : {&QQuickItem::visibleChanged, &QQuickItem::xChanged, &QQuickItem::yChanged,
                                 &QQuickItem::widthChanged, &QQuickItem::heightChanged})
                popupConnections_ << connect(popup, changed, this, &SceneFloatLayer::popupChanged);
        }
    }
}

// The window's state and its popups' layer: a popup over the part, a
// minimised or resized window bring the part back.
void SceneFloatLayer::watchWindow() {
    QQuickWindow* window = layer_ ? layer_->window() : nullptr;
    for (const QMetaObject::Connection& connection : windowConnections_) disconnect(connection);
    windowConnections_.clear();
    watchedWindow_ = window;
    // The parts' own windows draw while it does.
    if (window && nativeAllowed_) RenderTurns::instance().follow(window);
    if (window) {
        windowConnections_ << connect(window, &QWindow::visibilityChanged, this, &SceneFloatLayer::unsettle);
        windowConnections_ << connect(window, &QWindow::widthChanged, this, &SceneFloatLayer::unsettle);
        windowConnections_ << connect(window, &QWindow::heightChanged, this, &SceneFloatLayer::unsettle);
        // The popups' layer comes with the first popup.
        windowConnections_ << connect(
            window->contentItem(), &QQuickItem::childrenChanged, this,
            [this] {
                watchPopups();
                popupChanged();
            },
            Qt::QueuedConnection);
    }
    watchPopups();
    unsettle();
}

QList<SceneFloatLayer::NativePart> SceneFloatLayer::nativePlaces() const {
    if (!nativeAllowed_ || coverCount_ > 0 || !layer_) return {};
    QQuickWindow* window = layer_->window();
    if (!window || !window->isVisible() || !window->isExposed() || window->visibility() == QWindow::Minimized)
        return {};
    // The backdrop is read from the framebuffer through OpenGL.
    QSGRendererInterface* renderer = window->rendererInterface();
    if (!renderer || renderer->graphicsApi() != QSGRendererInterface::OpenGL) return {};
    // Device pixels that fall on whole window pixels only.
    const qreal ratio = window->effectiveDevicePixelRatio();
    if (std::abs(ratio - std::round(ratio)) > 0.001) return {};
    QList<NativePart> places;
    const QRect inWindow(QPoint(0, 0), window->size());
    for (const QPointer<SceneFloatTracker>& tracker : counted_) {
        QQuickItem* anchor = tracker ? tracker->anchorItem() : nullptr;
        if (!anchor) return {};
        const qreal bleed = tracker->bleed();
        QRectF box =
            anchor->mapRectToScene(QRectF(-bleed, -bleed, anchor->width() + 2 * bleed, anchor->height() + 2 * bleed));
        box = box.intersected(layer_->mapRectToScene(tracker->layerClip()));
        const QRect place = box.toAlignedRect().intersected(inWindow);
        if (place.isEmpty()) return {};
        // Windows laid over each other would hide one part under the
        // other's backdrop.
        for (const NativePart& other : places) {
            if (other.place.intersects(place)) return {};
        }
        places << NativePart{tracker, place, {}};
    }
    if (popupOver(places)) return {};
    return places;
}

SceneFloatTracker::SceneFloatTracker(QObject* parent) : QObject(parent) {
    connect(&SceneFloatLayer::instance(), &SceneFloatLayer::layerChanged, this, &SceneFloatTracker::watch);
    connect(&SceneFloatLayer::instance(), &SceneFloatLayer::coverCountChanged, this, &SceneFloatTracker::update);
    connect(&SceneFloatLayer::instance(), &SceneFloatLayer::nativeChanged, this, [this] { place(false); });
}

SceneFloatTracker::~SceneFloatTracker() {
    disconnect(&SceneFloatLayer::instance(), nullptr, this, nullptr);
    setCounted(false);
}

QQuickItem* SceneFloatTracker::layer() const {
    if (!floating_) return nullptr;
    if (native_) {
        if (SceneFloatNativeWindow* window = SceneFloatLayer::instance().nativeWindowFor(this)) return window->floats();
    }
    return layer_.data();
}

void SceneFloatTracker::setBleed(qreal bleed) {
    if (bleed_ == bleed) return;
    bleed_ = bleed;
    SceneFloatLayer::instance().partMoved(this);
    emit bleedChanged();
}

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
    SceneFloatLayer::instance().partCounted(this, counted);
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
    const bool moved = floating != floating_ || position != layerPosition_ || scale != scale_ || clip != layerClip_ ||
                       shown != shown_ || opacity != opacity_;
    floating_ = floating;
    layerPosition_ = position;
    scale_ = scale;
    layerClip_ = clip;
    shown_ = shown;
    opacity_ = opacity;
    // Both may bring the part back from its own window first (and so come
    // back here): the place is taken after them.
    setCounted(floating && shown);
    if (moved) SceneFloatLayer::instance().partMoved(this);
    place(moved);
}

void SceneFloatTracker::place(bool moved) {
    const SceneFloatLayer& layer = SceneFloatLayer::instance();
    const bool native = floating_ && layer.nativeWindowFor(this);
    const QPointF origin = native ? layer.nativeOriginFor(this) : QPointF();
    const QPointF position = layerPosition_ - origin;
    const QRectF clip = layerClip_.translated(-origin);
    if (!moved && native == native_ && position == position_ && clip == clipRect_) return;
    native_ = native;
    position_ = position;
    clipRect_ = clip;
    emit placeChanged();
}

}  // namespace quorvinel

#include "moc_scene_float.cpp"
