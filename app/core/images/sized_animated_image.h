#pragma once

// An animated picture decoded at the size its view asks for. Qt 6.4's
// AnimatedImage decodes every frame at the file's own size (its sourceSize is
// read-only), so a large animated avatar shown in a small circle kept whole
// frames in memory; this item drives a QMovie whose frames are scaled while
// they are read.
//
//     SizedAnimatedImage { source: file; requestSize: state.requestSize
//                          playing: true; paused: !state.playing }

#include <QImage>
#include <QMovie>
#include <QQuickPaintedItem>
#include <QSize>
#include <QSizeF>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

namespace quorvinel {

// The Image fill modes this item draws (the values of QML's Image enum).
enum class AnimatedFill { Stretch = 0, PreserveAspectFit = 1, PreserveAspectCrop = 2, Pad = 6 };

// The size frames are decoded at: the file's size scaled down (never up) so
// that the requested size times the pixel ratio is covered (crop) or filled
// without overflow (fit, stretch), keeping the aspect; the file's own size
// with no request, for padding, or when the file's size is unknown.
QSize animatedDecodeSize(QSize fileSize, const std::optional<QSizeF>& request, double devicePixelRatio,
                         AnimatedFill fill);

// Whether frames decoded at `decoded` must be read again for `wanted`: a
// larger size always, a smaller one only beyond a quarter less, so a view
// resized pixel by pixel (a window drag) does not decode at every step.
bool needsRedecode(QSize decoded, QSize wanted);

class SizedAnimatedImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // A size in logical pixels, or undefined for the file's own size.
    Q_PROPERTY(QVariant requestSize READ requestSize WRITE setRequestSize NOTIFY requestSizeChanged)
    // A caller's decode size in pixels (a side of 0 is free); when it names
    // a side it wins over requestSize, as it does for still pictures.
    Q_PROPERTY(QSizeF decodeSize READ decodeSize WRITE setDecodeSize NOTIFY decodeSizeChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(int fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(int verticalAlignment READ verticalAlignment WRITE setVerticalAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(bool mipmap READ mipmap WRITE setMipmap NOTIFY mipmapChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The size the frames are decoded at (empty before the first frame).
    Q_PROPERTY(QSize frameSize READ frameSize NOTIFY frameSizeChanged)

public:
    // The values of QML's Image.Status, so views compare with either.
    enum Status { Null = 0, Ready = 1, Loading = 2, Error = 3 };
    Q_ENUM(Status)

    explicit SizedAnimatedImage(QQuickItem* parent = nullptr);
    ~SizedAnimatedImage() override;

    QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    QVariant requestSize() const;
    void setRequestSize(const QVariant& size);
    QSizeF decodeSize() const { return QSizeF(decodeSize_); }
    void setDecodeSize(const QSizeF& size);
    bool playing() const { return playing_; }
    void setPlaying(bool playing);
    bool paused() const { return paused_; }
    void setPaused(bool paused);
    int fillMode() const { return int(fill_); }
    void setFillMode(int mode);
    int horizontalAlignment() const { return hAlign_; }
    void setHorizontalAlignment(int alignment);
    int verticalAlignment() const { return vAlign_; }
    void setVerticalAlignment(int alignment);
    void setMipmap(bool enable) {
        if (enable == mipmap()) return;
        QQuickPaintedItem::setMipmap(enable);
        emit mipmapChanged();
    }
    Status status() const { return status_; }
    QSize frameSize() const { return frame_.size(); }

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void requestSizeChanged();
    void decodeSizeChanged();
    void playingChanged();
    void pausedChanged();
    void fillModeChanged();
    void alignmentChanged();
    void mipmapChanged();
    void statusChanged();
    void frameSizeChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void reload();
    void syncRunning();
    void takeFrame();
    void setStatus(Status status);
    double pixelRatio() const;
    // The size frames are read at now.
    QSize wantedDecodeSize() const;
    void reloadIfResized();

    QUrl source_;
    std::optional<QSizeF> request_;
    QSize decodeSize_;
    bool playing_ = true;
    bool paused_ = false;
    AnimatedFill fill_ = AnimatedFill::Stretch;
    int hAlign_ = Qt::AlignHCenter;
    int vAlign_ = Qt::AlignVCenter;
    Status status_ = Null;
    std::unique_ptr<QMovie> movie_;
    QSize fileSize_;
    QSize decodedAt_;
    QImage frame_;
};

}  // namespace quorvinel
