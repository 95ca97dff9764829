#include "core/ui/scene_float_native.h"

#include "core/ui/frame_pacer.h"
#include "core/ui/render_turns.h"
#include "core/ui/scene_float.h"

#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSGImageNode>
#include <QSGRenderNode>

#include <memory>

namespace quorvinel {

SceneFloatBackdrop::SceneFloatBackdrop(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void SceneFloatBackdrop::setPicture(const QImage& picture) {
    picture_ = picture;
    pictureChanged_ = true;
    update();
}

QSGNode* SceneFloatBackdrop::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (picture_.isNull() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Nearest);
        pictureChanged_ = true;
    }
    if (pictureChanged_) {
        node->setTexture(window()->createTextureFromImage(picture_));
        pictureChanged_ = false;
    }
    node->setRect(boundingRect());
    return node;
}

namespace {

// Reads the framebuffer where it stands in the scene: the main window's
// content is drawn by then, the parts above it not yet.
class ReaderNode : public QSGRenderNode {
public:
    void ask(const QList<QRect>& rects, int framebufferHeight, int request) {
        rects_ = rects;
        framebufferHeight_ = framebufferHeight;
        if (request_ != request) last_.clear();
        request_ = request;
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return {}; }

    void render(const RenderState*) override {
        if (rects_.isEmpty()) return;
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (!context) return;
        QOpenGLFunctions* gl = context->functions();
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        QList<QImage> pictures;
        for (const QRect& rect : rects_) {
            QImage picture(rect.size(), QImage::Format_RGBX8888);
            // The framebuffer's rows run from its bottom.
            gl->glReadPixels(rect.x(), framebufferHeight_ - rect.y() - rect.height(), rect.width(), rect.height(),
                             GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
            picture.mirror(false, true);
            pictures << picture;
        }
        // A frame that changed nothing behind the parts sends nothing.
        if (pictures == last_) return;
        last_ = pictures;
        const int request = request_;
        // The layer lives as long as the program: safe to post to from here.
        QMetaObject::invokeMethod(
            &SceneFloatLayer::instance(),
            [pictures, request] { SceneFloatLayer::instance().backdropRead(pictures, request); },
            Qt::QueuedConnection);
    }

private:
    QList<QRect> rects_;
    int framebufferHeight_ = 0;
    int request_ = 0;
    QList<QImage> last_;
};

}  // namespace

SceneFloatBackdropReader::SceneFloatBackdropReader(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    // Below every part in the layer.
    setZ(-1);
}

void SceneFloatBackdropReader::read(const QList<QRect>& rects) {
    if (rects == rects_) return;
    rects_ = rects;
    ++request_;
    update();
}

QSGNode* SceneFloatBackdropReader::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<ReaderNode*>(old);
    if (!node) node = new ReaderNode;
    const int framebufferHeight = window() ? qRound(window()->height() * window()->effectiveDevicePixelRatio()) : 0;
    node->ask(rects_, framebufferHeight, request_);
    return node;
}

SceneFloatNativeWindow::SceneFloatNativeWindow(QWindow* parent) : QQuickWindow() {
    setFlags(Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    setParent(parent);
    setColor(Qt::black);
    // It draws while the main window does.
    RenderTurns::instance().follow(this);
    // Its frames wait for the main window's turn: the interface thread's
    // syncs of it must not wait with them.
    FramePacer::install(*this);
    backdrop_ = new SceneFloatBackdrop(contentItem());
    backdrop_->setObjectName(QStringLiteral("sceneFloatBackdrop"));
    floats_ = new QQuickItem(contentItem());
    floats_->setObjectName(QStringLiteral("sceneFloatNativeLayer"));
    for (QQuickItem* item : {static_cast<QQuickItem*>(backdrop_), floats_}) {
        item->setSize(size());
        connect(this, &QWindow::widthChanged, item, [this, item] { item->setSize(size()); });
        connect(this, &QWindow::heightChanged, item, [this, item] { item->setSize(size()); });
    }
}

}  // namespace quorvinel
