#pragma once

// A site post (a title or a news post) named by a notice's id: 80 ms, then
// one load of it as a title; the screen shows the title page in its place,
// or a notice screen while loading, when nothing came back or on failure.

#include "core/async/task.h"
#include "core/titles/anime_details.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace quorvinel {

class SitePostByIdScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double postId READ postIdNumber WRITE setPostIdNumber NOTIFY changed)
    // "loading", "loaded", "failed" or "missing".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    // The notice screen's title and message for "failed" and "missing".
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    // The loaded title (an AnimeDetails).
    Q_PROPERTY(QVariant anime READ animeValue NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kDelay{80};

    explicit SitePostByIdScreenState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    double postIdNumber() const { return double(postId_); }
    void setPostIdNumber(double id);
    qint64 postId() const { return postId_; }
    QString phase() const { return phase_; }
    QString errorTitle() const;
    QString errorMessage() const;
    QVariant animeValue() const;

    // Starts the one load of this screen; later calls do nothing.
    void start();
    Task<std::optional<AnimeDetails>> _load();

signals:
    void changed();

private:
    qint64 postId_ = 0;
    bool started_ = false;
    QString phase_ = QStringLiteral("loading");
    QString failure_;
    std::optional<AnimeDetails> anime_;
};

}  // namespace quorvinel
