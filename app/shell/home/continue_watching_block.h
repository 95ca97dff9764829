#pragma once

// The home screen's continue-watching block: the last titles of the internal
// player and the last episodes of the voice-over player, ten of each, their
// completion from the voice-over catalog, opening, clearing, the info dialog
// and the sheet. The home screen's state owns it; the views read it.

#include "core/async/task.h"
#include "core/progress/kodik_watch_progress.h"
#include "core/recent/recently_viewed_entry.h"
#include "core/voiceover/kodik_catalog.h"
#include "player/kodik/kodik_player_screen_arguments.h"
#include "shell/home/continue_card_rules.h"
#include "shell/home/continue_watching_opener.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>
#include <vector>

class QQuickItem;

namespace quorvinel::home {

// The stores, the catalog and the player the block uses; tests replace them.
struct ContinueWatchingServices {
    std::function<bool()> enabled;  // the "show_recently_viewed_on_home" switch
    std::function<Task<std::vector<RecentlyViewedEntry>>(int limit)> loadRecent;
    std::function<Task<std::vector<KodikWatchProgress>>(int limit)> loadVoiceOver;
    std::function<Task<KodikCatalog>(qint64 animeId, qint64 userId, QString playerLink, qint64 episodeHint)>
        fetchCatalog;
    std::function<qint64()> userId;
    std::function<QString()> partnerUid;
    std::function<Task<void>(KodikPlayerScreenArguments arguments)> openVoicePlayer;
    std::function<Task<void>(qint64 animeId, qint64 episodeCount)> clearWatchProgressForAnime;
    std::function<Task<void>(qint64 animeId)> clearVoiceOverTitle;
    std::function<Task<void>(qint64 animeId, qint64 episode, std::optional<qint64> season)> forgetEpisodeProgress;

    static ContinueWatchingServices defaults();
    static ContinueWatchingServices current();
    static void setForTesting(std::optional<ContinueWatchingServices> services);
};

// What the host lends the block.
struct ContinueWatchingHost {
    std::function<bool()> isShown;
    std::function<QQuickItem*()> view;
    std::function<std::optional<AnimeDetails>(qint64 id)> loadedItem;
    std::function<Task<void>()> rememberCurrentSearch;
    std::function<void()> repaint;
    // When the host keeps the lists itself (the wide dashboard): the block's
    // actions reload them through it (queueIfBusy, silent) instead of its own
    // load, and tell it which title was cleared.
    std::function<Task<void>(bool queueIfBusy, bool silent)> reloadLists;
    std::function<void(qint64 animeId)> titleCleared;
    // Untranslated; empty: the failure's own text (see TitleOpenerHooks).
    QString openFailedText;
};

class ContinueWatchingBlock : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantList recentEntries READ recentEntriesValue NOTIFY changed)
    Q_PROPERTY(QVariantList voiceOverEntries READ voiceOverEntriesValue NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int source READ source WRITE setSource NOTIFY changed)
    Q_PROPERTY(int recentIndex READ recentIndex WRITE setRecentIndex NOTIFY changed)
    Q_PROPERTY(int voiceOverIndex READ voiceOverIndex WRITE setVoiceOverIndex NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)

public:
    static constexpr int kLimit = 10;
    // A stored voice-over position counts from 3 s on.
    static constexpr qint64 kResumeMinSeconds = 3;

    ContinueWatchingBlock(ContinueWatchingHost host, QObject* parent = nullptr);

    const QList<RecentlyViewedEntry>& recentEntries() const { return recent_; }
    const QList<KodikWatchProgress>& voiceOverEntries() const { return voiceOver_; }
    QVariantList recentEntriesValue() const;
    QVariantList voiceOverEntriesValue() const;
    // How many times the recent cards were made (once per repaint read).
    int recentBuildCount() const { return recentBuilt_; }
    bool loading() const { return loading_; }
    int source() const { return source_; }
    void setSource(int source);
    int recentIndex() const { return recentIndex_; }
    void setRecentIndex(int index);
    int voiceOverIndex() const { return voiceOverIndex_; }
    void setVoiceOverIndex(int index);
    bool isEmpty() const { return recent_.isEmpty() && voiceOver_.isEmpty(); }
    quint64 enrichmentGeneration() const { return enrichGeneration_; }
    ContinueWatchingOpener& opener() { return *opener_; }

    // The markers: an entry whose action runs.
    std::optional<qint64> clearingRecentId() const { return clearingRecentId_; }
    std::optional<QString> openingVoiceOverSlot() const { return openingVoiceOverSlot_; }
    std::optional<QString> clearingVoiceOverSlot() const { return clearingVoiceOverSlot_; }
    Q_INVOKABLE bool recentBusy(qint64 animeId) const;
    Q_INVOKABLE bool voiceOverBusy(int index) const;

    Task<void> loadContinueWatching();
    // The switch was turned off: both lists go at once.
    void switchedOff();
    // Not awaited by the load; a newer run voids an older one.
    Task<void> enrichVoiceOverEntries(QList<KodikWatchProgress> entries);
    Task<void> openTitle(AnimeDetails title, OpenTitleOptions options = {});
    Task<void> openContinueWatchingEntry(RecentlyViewedEntry entry);
    Task<void> clearRecentProgress(RecentlyViewedEntry entry);
    Task<void> openVoiceOverEntry(KodikWatchProgress entry);
    Task<void> clearVoiceOverProgress(KodikWatchProgress entry);
    void showContinueWatchingInfo();
    Task<void> openContinueWatchingSheet();

    // The views' calls, by title id or slot key (the sheet's copies may be
    // older than the lists).
    Q_INVOKABLE void openRecent(qint64 animeId);
    Q_INVOKABLE void clearRecent(qint64 animeId);
    Q_INVOKABLE void openVoiceOver(const QString& slot);
    Q_INVOKABLE void clearVoiceOver(const QString& slot);
    Q_INVOKABLE void showInfo() { showContinueWatchingInfo(); }
    // The list switch: the other list, its page clamped, its carousel there.
    Q_INVOKABLE void selectList(int source);
    // "Предыдущее" / "Следующее": wraps at both ends; the carousel animates
    // there (carouselStepRequested).
    Q_INVOKABLE void stepPage(int source, int step);
    // The count line of a list ("N тайтлов", "N серий в озвучках").
    Q_INVOKABLE QString countLabel(int source, int count) const;
    Q_INVOKABLE QVariantMap blockSizes(double availableWidth, bool densePhone, bool landscape) const;
    Q_INVOKABLE void openSheet();
    // The views' answers.
    Q_INVOKABLE void answerClearConfirm(bool confirmed);
    Q_INVOKABLE void sheetClosed();

signals:
    void changed();
    // The view asks (answerClearConfirm).
    void clearConfirmRequested(const QString& title, const QString& text, const QString& cancelLabel,
                               const QString& confirmLabel);
    void infoRequested(const QString& title, const QString& text, const QString& buttonLabel);
    // The view opens the sheet with copies of both lists (sheetClosed).
    void sheetRequested(const QVariantList& recent, const QVariantList& voiceOver, int source);
    // After a load, the carousel of `source` (0, 1) jumps to `index`.
    void carouselJumpRequested(int source, int index);
    // The pager's step: the carousel of `source` animates to `index`.
    void carouselStepRequested(int source, int index);

private:
    bool shown() const { return !host_.isShown || host_.isShown(); }
    void repaint();
    void toast(const QString& text);
    // After an action: the host's lists, else the block's own.
    Task<void> reloadAfterAction(bool queued);
    qint64 episodeCountOf(const RecentlyViewedEntry& entry) const;

    ContinueWatchingHost host_;
    ContinueWatchingServices services_;
    ContinueWatchingOpener* opener_ = nullptr;
    QList<RecentlyViewedEntry> recent_;
    QList<KodikWatchProgress> voiceOver_;
    bool loading_ = false;
    quint64 enrichGeneration_ = 0;
    int source_ = 0;
    int recentIndex_ = 0;
    int voiceOverIndex_ = 0;
    std::optional<qint64> clearingRecentId_;
    std::optional<QString> openingVoiceOverSlot_;
    std::optional<QString> clearingVoiceOverSlot_;
    std::optional<Completer<bool>> pendingConfirm_;
    std::optional<Completer<void>> pendingSheet_;
    // The cards as of the last repaint: the row reads the list many times
    // per change, and each read would make every card again.
    mutable std::optional<QVariantList> recentValue_;
    mutable std::optional<QVariantList> voiceOverValue_;
    mutable int recentBuilt_ = 0;
};

}  // namespace quorvinel::home
