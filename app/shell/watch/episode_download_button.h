#pragma once

// The download button of the watch tab's episode rows: a tap cancels a
// running download, leaves a downloaded episode alone, else asks first
// (unless "skip_episode_download_confirm" is set) and queues the episode,
// with a toast when it starts and when it ends.

#include "core/async/task.h"
#include "core/downloads/offline_records.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

#include <optional>

namespace quorvinel::watch {

class AnimeWatchTabState;

class EpisodeDownloadButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvinel::watch::AnimeWatchTabState* tabState READ tabState WRITE setTabState NOTIFY tabStateChanged)
    // The item the toasts are shown over.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    static inline const QString kSkipConfirmKey = QStringLiteral("skip_episode_download_confirm");

    explicit EpisodeDownloadButton(QObject* parent = nullptr);
    ~EpisodeDownloadButton() override;

    AnimeWatchTabState* tabState() const { return tab_; }
    void setTabState(AnimeWatchTabState* tab);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    Q_INVOKABLE void tap(int episodeIndex);
    // The dialog's answer: confirmed only by its "Скачать" button.
    Q_INVOKABLE void answerConfirm(bool confirmed, bool dontAskAgain);

    Task<void> onEpisodeDownloadTap(int episodeIndex);
    // Asks in the dialog; true only for a confirmation.
    Task<bool> confirmEpisodeDownload(QString episodeTitle);
    // Follows a queued download to its end: the tab's downloaded set, then
    // the notices asked for.
    Task<void> awaitEpisodeDownload(Task<DownloadedEpisodeEntry> result, bool notifySuccess, bool notifyFailure);

signals:
    void tabStateChanged();
    void viewChanged();
    // The view shows the confirmation dialog with these texts, then answers.
    void confirmRequested(const QString& title, const QString& message);

private:
    void toast(const QString& text);
    bool mounted() const;

    QPointer<AnimeWatchTabState> tab_;
    QPointer<QQuickItem> view_;
    std::optional<Completer<bool>> pendingConfirm_;
};

}  // namespace quorvinel::watch
