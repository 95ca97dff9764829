#include "player/view/libmpv_video_view.h"

#include "core/media_view/preview_player.h"
#include "player/engine/episode_video_controller.h"
#include "player/mpv/mpv_player.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>
#include <QSGTexture>

#include <cmath>

namespace quorvinel::player {
namespace {

// Holds the frame it shows, and the one before: Qt Quick's render thread may
// still read that texture until the next frame is drawn.
class VideoNode final : public QSGNode {
public:
    QSGRectangleNode* background = nullptr;
    QSGImageNode* image = nullptr;
    mpv::MpvVideoFramePtr frame;
    mpv::MpvVideoFramePtr previous;
};

bool usable(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

QRectF fitVideoRect(QSizeF frame, const QRectF& box) {
    if (!usable(frame.width()) || !usable(frame.height()) || !usable(box.width()) || !usable(box.height()) ||
        !std::isfinite(box.x()) || !std::isfinite(box.y())) {
        return {};
    }
    const double scale = std::min(box.width() / frame.width(), box.height() / frame.height());
    const QSizeF fitted(frame.width() * scale, frame.height() * scale);
    return QRectF(box.x() + (box.width() - fitted.width()) / 2, box.y() + (box.height() - fitted.height()) / 2,
                  fitted.width(), fitted.height());
}

LibmpvVideoView::LibmpvVideoView(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

LibmpvVideoView::~LibmpvVideoView() = default;

void LibmpvVideoView::setController(QObject* controller) {
    if (controller_ == controller) return;
    controller_ = controller;
    bindOutput();
    emit controllerChanged();
}

void LibmpvVideoView::bindOutput() {
    disconnect(frameConnection_);
    disconnect(goneConnection_);
    disconnect(previewConnection_);
    auto* episode = qobject_cast<EpisodeVideoController*>(controller_.data());
    auto* preview = qobject_cast<PreviewPlayer*>(controller_.data());
    QObject* output = episode ? episode->videoOutput() : preview ? preview->videoOutput() : nullptr;
    output_ = qobject_cast<mpv::MpvVideoOutput*>(output);
    // A preview's output exists only once its player is initialised.
    if (preview && !output_) previewConnection_ = connect(preview, &PreviewPlayer::changed, this, [this] {
        if (!output_) bindOutput();
    });
    if (output_) {
        frameConnection_ = connect(output_, &mpv::MpvVideoOutput::frameReady, this, &QQuickItem::update);
        goneConnection_ = connect(output_, &QObject::destroyed, this, &QQuickItem::update);
    }
    update();
}

// On Qt Quick's render thread while the UI thread waits.
QSGNode* LibmpvVideoView::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<VideoNode*>(old);
    if (!node) {
        node = new VideoNode;
        node->background = window()->createRectangleNode();
        node->background->setColor(Qt::black);
        node->appendChildNode(node->background);
    }
    const QRectF box = boundingRect();
    node->background->setRect(box);

    // The frames are OpenGL textures; another graphics API shows black.
    const bool openGl = window()->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
    mpv::MpvVideoFramePtr frame = output_ && openGl ? output_->latestFrame() : nullptr;
    const QRectF target = frame ? fitVideoRect(QSizeF(frame->size), box) : QRectF();
    if (!frame || target.isEmpty()) {
        if (node->image) {
            node->removeChildNode(node->image);
            delete node->image;
            node->image = nullptr;
        }
        node->previous = std::exchange(node->frame, nullptr);
        return node;
    }
    if (frame != node->frame) {
        QSGTexture* texture =
            QNativeInterface::QSGOpenGLTexture::fromNative(frame->texture, window(), frame->size, {});
        // Low filter quality: bilinear, no mipmaps.
        texture->setFiltering(QSGTexture::Linear);
        texture->setMipmapFiltering(QSGTexture::None);
        if (!node->image) {
            node->image = window()->createImageNode();
            node->image->setOwnsTexture(true);
            node->appendChildNode(node->image);
        }
        node->image->setTexture(texture);  // the node deletes the texture it had
        node->image->setFiltering(QSGTexture::Linear);
        node->image->setMipmapFiltering(QSGTexture::None);
        node->previous = std::exchange(node->frame, frame);
    } else {
        node->previous = nullptr;
    }
    node->image->setSourceRect(QRectF(QPointF(0, 0), QSizeF(frame->size)));
    node->image->setRect(target);
    return node;
}

}  // namespace quorvinel::player

#include "moc_libmpv_video_view.cpp"
