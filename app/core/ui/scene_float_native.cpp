#include "core/ui/scene_float_native.h"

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
    void ask(const QRect& rect, int framebufferHeight, int request) {
        rect_ = rect;
        framebufferHeight_ = framebufferHeight;
        if (request_ != request) last_ = {};
        request_ = request;
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return {}; }

    void render(const RenderState*) override {
        if (rect_.isEmpty()) return;
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (!context) return;
        QImage picture(rect_.size(), QImage::Format_RGBX8888);
        QOpenGLFunctions* gl = context->functions();
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // The framebuffer's rows run from its bottom.
        gl->glReadPixels(rect_.x(), framebufferHeight_ - rect_.y() - rect_.height(), rect_.width(), rect_.height(),
                         GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
        picture.mirror(false, true);
        // A frame that changed nothing behind the part sends nothing.
        if (picture == last_) return;
        last_ = picture;
        const QRect rect = rect_;
        const int request = request_;
        // The layer lives as long as the program: safe to post to from here.
        QMetaObject::invokeMethod(
            &SceneFloatLayer::instance(),
            [picture, rect, request] { SceneFloatLayer::instance().backdropRead(picture, rect, request); },
            Qt::QueuedConnection);
    }

private:
    QRect rect_;
    int framebufferHeight_ = 0;
    int request_ = 0;
    QImage last_;
};

}  // namespace

SceneFloatBackdropReader::SceneFloatBackdropReader(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    // Below every part in the layer.
    setZ(-1);
}

void SceneFloatBackdropReader::read(const QRect& rect) {
    if (rect == rect_) return;
    rect_ = rect;
    ++request_;
    update();
}

QSGNode* SceneFloatBackdropReader::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<ReaderNode*>(old);
    if (!node) node = new ReaderNode;
    const int framebufferHeight = window() ? qRound(window()->height() * window()->effectiveDevicePixelRatio()) : 0;
    node->ask(rect_, framebufferHeight, request_);
    return node;
}

SceneFloatNativeWindow::SceneFloatNativeWindow(QWindow* parent) : QQuickWindow() {
    setFlags(Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    setParent(parent);
    setColor(Qt::black);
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
