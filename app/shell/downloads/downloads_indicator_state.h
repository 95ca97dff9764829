#pragma once

// What the downloads indicator and its overlay show, read from the app's
// download queue on each of its changes: hidden on TV and while nothing is
// active; the badge's ring and count ("9+" from 10, waiting jobs included);
// the overlay's header, overall per cent and one row per title.

#include "core/downloads/episode_download_queue.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quorvinel::downloads {

// The badge's count text.
QString downloadsBadgeText(int count);
// A progress as a whole per cent, halves away from zero, with "%".
QString downloadsPercentText(double progress);

class DownloadsIndicatorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The item whose window decides the form factor.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool hasGroups READ hasGroups NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)

public:
    explicit DownloadsIndicatorState(QObject* parent = nullptr);

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    bool isTv() const;
    bool shown() const { return !isTv() && count() > 0; }
    bool hasGroups() const { return !queue().titleGroups().isEmpty(); }
    int count() const { return int(queue().activeDownloads().size()); }
    QString badgeText() const { return downloadsBadgeText(count()); }
    double progress() const { return queue().overallProgress(); }
    QString percentText() const { return downloadsPercentText(progress()); }
    QString label() const;
    QString summaryLine() const { return queue().summaryLine().trimmed(); }
    QVariantList groups() const;

    // Another queue than the app's (tests).
    void setQueueForTesting(EpisodeDownloadQueue* queue);

signals:
    void viewChanged();
    void changed();

private:
    const EpisodeDownloadQueue& queue() const { return queue_ ? *queue_ : EpisodeDownloadQueue::instance(); }
    void listen();

    QPointer<QQuickItem> view_;
    QPointer<EpisodeDownloadQueue> queue_;
    QMetaObject::Connection queueConnection_;
};

}  // namespace quorvinel::downloads
