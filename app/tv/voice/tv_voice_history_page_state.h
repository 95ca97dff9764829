#pragma once

// The TV page of the voice-over player's history: one card per title from
// the local voice-over progress, newest first, each reopening the player at
// its episode and position. No server call; it reloads on "Обновить" and
// when the player it opened has closed. UI thread only.

#include "core/async/task.h"
#include "core/progress/kodik_watch_progress.h"
#include "player/kodik/kodik_player_screen_arguments.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

#include <functional>
#include <vector>

namespace quorvinel::tv {

class TvVoiceHistoryPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    static constexpr int kMaxCards = 64;

    explicit TvVoiceHistoryPageState(QObject* parent = nullptr);
    ~TvVoiceHistoryPageState() override;

    // All entries of the store; the store's own unless set.
    using EntrySource = std::function<Task<std::vector<KodikWatchProgress>>()>;
    EntrySource loadEntries;
    static void setEntrySourceForTesting(EntrySource source);
    // Shows the player and completes when it has closed.
    using PlayerOpener = std::function<Task<void>(KodikPlayerScreenArguments)>;
    PlayerOpener openPlayer;
    static void setPlayerOpenerForTesting(PlayerOpener opener);

    Q_INVOKABLE void created();
    Q_INVOKABLE void dispose();
    bool shown() const { return created_ && !disposed_; }

    Task<void> load(bool keepItems = false);
    Q_INVOKABLE void refresh();
    Task<void> openEntry(KodikWatchProgress entry);
    Q_INVOKABLE void openAt(int index);

    // One card per title (later update, then larger position, else the first
    // seen), newest first, at most kMaxCards.
    static QList<KodikWatchProgress> historyCards(const std::vector<KodikWatchProgress>& entries);
    // "0:00" below 1 s; else "m:ss" or "h:mm:ss", clamped to a day.
    static QString clockText(qint64 seconds);
    // How long ago `updatedAt` (seconds) was, seen from `now`.
    static QString ageText(qint64 updatedAt, const QDateTime& now);
    // The screen's arguments for reopening an entry; none without a link.
    static std::optional<KodikPlayerScreenArguments> playerArgumentsFor(const KodikWatchProgress& entry);
    // The card's second line.
    static QString subtitleText(const KodikWatchProgress& entry);

    bool loading() const { return loading_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    QVariantList cards() const;
    int count() const { return int(items_.size()); }
    const QList<KodikWatchProgress>& items() const { return items_; }

signals:
    void changed();

private:
    bool created_ = false;
    bool disposed_ = false;
    bool loading_ = true;
    std::optional<QString> errorText_;
    QList<KodikWatchProgress> items_;
    int generation_ = 0;
};

}  // namespace quorvinel::tv
