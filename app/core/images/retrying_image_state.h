#pragma once

// The state behind RetryingNetworkImage: a failed picture loads again twice,
// 350 ms after the first failure and 1,200 ms after the second, each time
// after its memory copy was evicted (the disk cache keeps its file). A new
// source cancels a pending retry.

#include "core/async/clock.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <chrono>

namespace quorvinel {

class RetryingNetworkImageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int attempt READ attempt NOTIFY attemptChanged)
    Q_PROPERTY(bool retryPending READ retryPending NOTIFY retryPendingChanged)
    // The key of the picture view of this attempt: a new key builds a fresh view.
    Q_PROPERTY(QString viewKey READ viewKey NOTIFY attemptChanged)

public:
    static constexpr int kMaxAttempt = 2;
    static constexpr std::chrono::milliseconds kFirstRetryDelay{350};
    static constexpr std::chrono::milliseconds kSecondRetryDelay{1200};

    explicit RetryingNetworkImageState(QObject* parent = nullptr);
    ~RetryingNetworkImageState() override;

    QString source() const { return source_; }
    // Trimmed.
    void setSource(const QString& source);
    int attempt() const { return attempt_; }
    bool retryPending() const { return pending_; }
    QString viewKey() const;

    // The picture view of this attempt failed.
    Q_INVOKABLE void scheduleRetry();

signals:
    void sourceChanged();
    void attemptChanged();
    void retryPendingChanged();

private:
    void cancelTimer();
    void onTimer(const QString& scheduledFor);

    QString source_;
    int attempt_ = 0;
    bool pending_ = false;
    Clock* timerClock_ = nullptr;
    Clock::TimerId timer_ = 0;
};

}  // namespace quorvinel
