#pragma once

// The state behind PausableImage: an animated picture that decodes frames
// only while it is on screen (within its margin), its tickers are enabled and
// the app is resumed. It fetches the picture's file through the persistent
// media cache and tells the view which file to hold and whether to play:
//
//     PausableImageState { id: st; target: root; source: root.source }
//     AnimatedImage { source: st.frameSource; playing: true; paused: !st.playing
//                     onStatusChanged: if (status === AnimatedImage.Ready) st.frameArrived() }
//
// "Listening" is playing the held file; a dropped frame is a released file.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QSizeF>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqml.h>

#include <cmath>
#include <optional>


namespace quorvinel {

class ViewPlaybackGate;

class PausableImageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool animate READ animate WRITE setAnimate NOTIFY animateChanged)
    Q_PROPERTY(bool keepFrameWhenPaused READ keepFrameWhenPaused WRITE setKeepFrameWhenPaused NOTIFY
                   keepFrameWhenPausedChanged)
    Q_PROPERTY(double visibilityMargin READ visibilityMargin WRITE setVisibilityMargin NOTIFY visibilityMarginChanged)
    // The size the view was given; NaN while none is.
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY requestSizeChanged)
    Q_PROPERTY(double viewHeight READ viewHeight WRITE setViewHeight NOTIFY requestSizeChanged)
    // requestSize() for the view's decoder: a size, or undefined.
    Q_PROPERTY(QVariant requestSize READ requestSizeForQml NOTIFY requestSizeChanged)
    Q_PROPERTY(QUrl frameSource READ frameSource NOTIFY changed)
    // Whether a file is given to the view's picture.
    Q_PROPERTY(bool holdsFrame READ holdsFrame NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString errorString READ errorString NOTIFY changed)
    Q_PROPERTY(bool onScreen READ onScreen NOTIFY changed)
    Q_PROPERTY(bool tickersEnabled READ tickersEnabled NOTIFY changed)
    Q_PROPERTY(bool appResumed READ appResumed NOTIFY changed)

public:
    explicit PausableImageState(QObject* parent = nullptr);
    ~PausableImageState() override;

    void classBegin() override {}
    void componentComplete() override;

    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* target);
    QString source() const { return source_; }
    void setSource(const QString& source);
    bool animate() const { return animate_; }
    void setAnimate(bool animate);
    bool keepFrameWhenPaused() const { return keepFrame_; }
    void setKeepFrameWhenPaused(bool keep);
    double visibilityMargin() const { return margin_; }
    void setVisibilityMargin(double margin);

    double viewWidth() const { return viewWidth_; }
    void setViewWidth(double width);
    double viewHeight() const { return viewHeight_; }
    void setViewHeight(double height);
    // The size to decode the picture at: both sides given, finite and above
    // 0, else none (decode at the file's own size).
    std::optional<QSizeF> requestSize() const;
    QVariant requestSizeForQml() const;

    QUrl frameSource() const { return shown_; }
    bool holdsFrame() const { return !shown_.isEmpty(); }
    bool playing() const { return listening_ && animate_; }
    bool listening() const { return listening_; }
    bool hasFrame() const { return hasFrame_; }
    bool failed() const { return !error_.isEmpty(); }
    QString errorString() const { return error_; }
    bool onScreen() const;
    bool tickersEnabled() const;
    bool appResumed() const;

    // Visible, tickers enabled, app resumed, and animating or still without
    // a frame of the current source.
    bool canResolveImage() const;

    // The view's picture reports its first frame of the held file.
    Q_INVOKABLE void frameArrived();
    // The view's picture could not read the held file.
    Q_INVOKABLE void frameFailed(const QString& error);

signals:
    void targetChanged();
    void sourceChanged();
    void animateChanged();
    void keepFrameWhenPausedChanged();
    void visibilityMarginChanged();
    void requestSizeChanged();
    void changed();

private:
    void startIfReady();
    void syncListening();
    void startListening();
    void stopListening();
    void dropFrame();
    void fetch();

    QPointer<QQuickItem> target_;
    ViewPlaybackGate* gate_ = nullptr;
    bool complete_ = false;
    QString source_;
    bool animate_ = true;
    bool keepFrame_ = true;
    double margin_ = 120;
    double viewWidth_ = std::nan("");
    double viewHeight_ = std::nan("");

    QUrl file_;          // the current source's cached file, once fetched
    QUrl shown_;         // the file the view holds (may be the previous source's)
    bool fetching_ = false;
    bool listening_ = false;
    bool hasFrame_ = false;  // a frame of the current source arrived
    QString error_;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
