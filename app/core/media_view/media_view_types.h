#pragma once

// The QML side of the media view: the address rules as a singleton and the
// still-poster state (the clip states have headers of their own).

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqml.h>

#include "core/media_view/inline_video_preview_state.h"
#include "core/media_view/video_preview_view_state.h"

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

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

}  // namespace quorvinel
