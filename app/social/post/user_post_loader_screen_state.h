#pragma once

// Opening a post by its id (a notice's target): 80 ms, then one load; the
// page shows the post, or the error page with "Назад" and no retry.

#include "core/async/task.h"
#include "core/posts/user_post.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace quorvinel {

class UserPostLoaderScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double postId READ postIdNumber WRITE setPostIdNumber NOTIFY changed)
    // "loading", "failed" or "loaded".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString errorDetails READ errorDetails NOTIFY changed)
    Q_PROPERTY(QVariant post READ postValue NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kDelay{80};

    explicit UserPostLoaderScreenState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    double postIdNumber() const { return double(postId_); }
    void setPostIdNumber(double id);
    QString phase() const { return phase_; }
    QString errorDetails() const { return errorDetails_; }
    QVariant postValue() const;

    Task<void> _loadPost();

signals:
    void changed();

private:
    qint64 postId_ = 0;
    bool started_ = false;
    QString phase_ = QStringLiteral("loading");
    QString errorDetails_;
    std::optional<UserPost> post_;
};

}  // namespace quorvinel
