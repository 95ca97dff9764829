#pragma once

// The QML side of the media view: the address rules as a singleton, the
// still-poster state and the inline clip state.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

class ViewPlaybackGate;

class AppMediaSources : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static AppMediaSources* create(QQmlEngine*, QJSEngine*) { return new AppMediaSources; }

    Q_INVOKABLE QString resolve(const QString& reference) const;
    Q_INVOKABLE bool isVideo(const QString& address) const;
    Q_INVOKABLE bool isWebm(const QString& address) const;
    Q_INVOKABLE bool isDecorationArt(const QString& address) const;
    Q_INVOKABLE bool isAnimatedPicture(const QString& address) const;
    Q_INVOKABLE QStringList posterCandidates(const QString& address) const;
    // "qrc:/" and the asset path when the app ships that asset, else empty.
    Q_INVOKABLE QString bundledAssetUrl(const QString& path) const;
};

// The candidates of a clip's still poster and the one being tried; a failed
// candidate gives way to the next one after the current frame.
class VideoPosterViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QStringList candidates READ candidates NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY changed)
    // The candidate being tried; empty once none is left.
    Q_PROPERTY(QString candidate READ candidate NOTIFY changed)

public:
    explicit VideoPosterViewState(QObject* parent = nullptr) : QObject(parent) {}

    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* target);
    QString source() const { return source_; }
    void setSource(const QString& source);
    QStringList candidates() const { return candidates_; }
    int index() const { return index_; }
    QString candidate() const { return index_ < candidates_.size() ? candidates_.at(index_) : QString(); }

    // The candidate `failedIndex` could not be shown.
    Q_INVOKABLE void candidateFailed(int failedIndex);

signals:
    void targetChanged();
    void sourceChanged();
    void changed();

private:
    void advance(quint64 generation, int failedIndex);

    QPointer<QQuickItem> target_;
    QString source_;
    QStringList candidates_;
    int index_ = 0;
    quint64 generation_ = 0;
    bool advancePending_ = false;
};

// The state behind the inline clip views: the clip's file (through the
// persistent media cache for network addresses) and whether it plays, which
// is only while the view is on screen within its margin, its tickers are
// enabled and the app is resumed, unless it plays regardless.
class InlineVideoPreviewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY settingsChanged)
    Q_PROPERTY(bool playRegardlessOfVisibility READ playRegardlessOfVisibility WRITE setPlayRegardlessOfVisibility
                   NOTIFY settingsChanged)
    Q_PROPERTY(double visibilityMargin READ visibilityMargin WRITE setVisibilityMargin NOTIFY settingsChanged)
    Q_PROPERTY(QUrl fileSource READ fileSource NOTIFY changed)
    Q_PROPERTY(bool shouldPlay READ shouldPlay NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString errorString READ errorString NOTIFY changed)

public:
    explicit InlineVideoPreviewState(QObject* parent = nullptr);
    ~InlineVideoPreviewState() override;

    void classBegin() override {}
    void componentComplete() override;

    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* target);
    QString source() const { return source_; }
    void setSource(const QString& source);
    bool autoplay() const { return autoplay_; }
    void setAutoplay(bool value);
    bool playRegardlessOfVisibility() const { return regardless_; }
    void setPlayRegardlessOfVisibility(bool value);
    double visibilityMargin() const { return margin_; }
    void setVisibilityMargin(double margin);

    QUrl fileSource() const { return file_; }
    bool shouldPlay() const { return shouldPlay_; }
    bool failed() const { return !error_.isEmpty(); }
    QString errorString() const { return error_; }

    // The player could not play the file.
    Q_INVOKABLE void playbackFailed(const QString& error);

signals:
    void targetChanged();
    void sourceChanged();
    void settingsChanged();
    void changed();

private:
    void startIfReady();
    void load();
    void update();

    QPointer<QQuickItem> target_;
    ViewPlaybackGate* gate_ = nullptr;
    bool complete_ = false;
    QString source_;
    bool autoplay_ = true;
    bool regardless_ = false;
    double margin_ = 120;
    QUrl file_;
    bool shouldPlay_ = false;
    QString error_;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
