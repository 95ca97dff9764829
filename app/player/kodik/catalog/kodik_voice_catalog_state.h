#pragma once

// The state of the voice-over catalog of the watch tab: the title's
// voice-overs, seasons and episodes with their progress, the choice the
// viewer made last for the title (kept per progress scope), and the launch
// of an episode into the voice-over player.
//
// Loads drop their results when a newer load started or the view went
// (load generation). UI thread only.

#include "core/async/task.h"
#include "core/progress/kodik_watch_progress.h"
#include "core/voiceover/kodik_catalog.h"
#include "player/kodik/catalog/kodik_launch_request.h"
#include "player/kodik/catalog/kodik_voice_choice.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {

class PreferencesStore;

class KodikVoiceCatalogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool opening READ opening NOTIFY changed)
    Q_PROPERTY(bool unavailable READ unavailable NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(bool fallbackNotice READ fallbackNotice NOTIFY changed)
    Q_PROPERTY(QVariantList translations READ translationItems NOTIFY changed)
    Q_PROPERTY(QString translationKey READ translationKey NOTIFY changed)
    Q_PROPERTY(QString translationTitle READ translationTitle NOTIFY changed)
    Q_PROPERTY(bool translationIsSubtitles READ translationIsSubtitles NOTIFY changed)
    Q_PROPERTY(QString translationCount READ translationCount NOTIFY changed)
    Q_PROPERTY(QVariantList seasons READ seasonItems NOTIFY changed)
    Q_PROPERTY(int season READ season NOTIFY changed)
    Q_PROPERTY(int episode READ episodeValue NOTIFY changed)
    Q_PROPERTY(int seasonEntryCount READ seasonEntryCount NOTIFY changed)
    Q_PROPERTY(QVariantList episodes READ episodeRows NOTIFY changed)
    Q_PROPERTY(int selectedEpisodeIndex READ selectedEpisodeIndex NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QVariantMap continueBlock READ continueBlock NOTIFY changed)
    Q_PROPERTY(bool continueVisible READ continueVisible NOTIFY changed)
    Q_PROPERTY(bool continueInToolbar READ continueInToolbar NOTIFY changed)
    Q_PROPERTY(QString continueTitle READ continueTitle NOTIFY changed)
    Q_PROPERTY(QString continueSubtitle READ continueSubtitle NOTIFY changed)
    Q_PROPERTY(bool lastFirst READ lastFirst NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // The app setting itself: it follows a change made anywhere (the app's
    // settings screen included), not only through this catalog.
    Q_PROPERTY(bool forceLandscape READ forceLandscape WRITE setForceLandscape NOTIFY forceLandscapeChanged)

public:
    // Keys of the choice memory, before "scope_<scope>_<id>".
    static constexpr const char* kTranslationPrefix = "kodik_catalog_translation_v1_";
    static constexpr const char* kSeasonPrefix = "kodik_catalog_season_v1_";
    static constexpr const char* kEpisodePrefix = "kodik_catalog_episode_v1_";
    static constexpr const char* kSortPrefix = "kodik_catalog_sort_desc_v1_";
    static constexpr const char* kTranslationSeasonPrefix = "kodik_catalog_translation_season_v1_";
    static constexpr const char* kTranslationEpisodePrefix = "kodik_catalog_translation_episode_v1_";

    // The remembered place inside one translation.
    using TranslationChoice = KodikTranslationChoice;

    // The view's arguments.
    struct View {
        qint64 animeId = 0;
        QString playerLink;
        qint64 episodeCountHint = 0;
        bool operator==(const View&) const = default;
    };

    explicit KodikVoiceCatalogState(QObject* parent = nullptr);
    ~KodikVoiceCatalogState() override;

    // ---- lifecycle --------------------------------------------------------------
    // The view's arguments; a new title, link or count hint starts over.
    Q_INVOKABLE void setView(qint64 animeId, const QString& playerLink, qint64 episodeCountHint);
    void setView(View view);
    // The view is built: the first load.
    Q_INVOKABLE void created();
    // The view goes; nothing is written.
    Q_INVOKABLE void dispose();
    bool mounted() const { return created_ && !disposed_; }

    // Hands a launch to the watch tab; completes when the player closed.
    // Unset: the view is asked (launchRequested) and its ticket awaited.
    std::function<Task<void>(KodikLaunchRequest)> onOpenPlayer;
    // Where the catalog comes from: the server's (fetchKodikCatalog) unless set.
    using CatalogSource =
        std::function<Task<KodikCatalog>(qint64 postId, qint64 userId, QString link, qint64 countHint, bool force)>;
    CatalogSource catalogSource;
    // The source of every state made from now on that has none (view tests).
    static void setCatalogSourceForTesting(CatalogSource source);

    // ---- loading and choices -------------------------------------------------------
    Task<void> loadCatalog(bool forceRefresh = false);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void selectTranslation(const QString& key);
    Q_INVOKABLE void selectSeason(int season);
    Q_INVOKABLE void toggleSortOrder();
    Task<void> selectTranslationNow(QString key);
    Task<TranslationChoice> readTranslationChoice(QString translationKey, std::optional<qint64> storedEpisode,
                                                  qint64 season);
    // Writes the memory of the title in one batch; never fails.
    Task<void> saveChoice();
    QString choiceKey(const char* prefix) const;
    QString translationChoiceKey(const char* prefix, const QString& translationKey) const;

    // ---- the list and the launch ----------------------------------------------------
    QList<KodikEpisode> visibleEpisodes() const;
    int selectedEpisodeIndex() const;
    std::optional<KodikWatchProgress> progressForEpisode(qint64 season, const KodikEpisode& entry) const;
    std::optional<KodikWatchProgress> resumableProgressFor(const KodikTranslation& translation) const;
    Task<void> openEpisode(KodikEpisode entry, bool restart = false);
    Task<void> continueWatching(qint64 season, KodikEpisode entry);
    Q_INVOKABLE void openEpisodeAt(int visibleIndex, bool restart = false);
    Q_INVOKABLE void continueFromBlock();
    // Which rows the list shows: their indexes and edges as fractions of the
    // viewport; `attached` false while the list has no layout.
    Q_INVOKABLE void reportVisibleRows(const QVariantList& rows, bool attached);
    bool isRowComfortablyVisible(int index) const;
    void revealSelectedEpisode(bool forced, int attempts = 12, bool animate = true);
    void scrollEpisodeListToTop(int attempts = 8);

    // Whether the screen is a portrait one narrower than 400.
    Q_INVOKABLE static bool narrowPortrait(double width, double height);

    // ---- for the view -----------------------------------------------------------------
    bool loading() const { return loading_; }
    bool opening() const { return opening_; }
    bool unavailable() const { return !catalog_ || catalog_->translations.isEmpty(); }
    QString loadError() const { return loadError_.value_or(QString()); }
    bool fallbackNotice() const { return loadError_.has_value() && !unavailable(); }
    QVariantList translationItems() const;
    const QString& translationKey() const { return translationKey_; }
    QString translationTitle() const;
    bool translationIsSubtitles() const;
    QString translationCount() const;
    QVariantList seasonItems() const;
    int season() const { return int(season_); }
    std::optional<qint64> episode() const { return episode_; }
    int episodeValue() const { return int(episode_.value_or(0)); }
    int seasonEntryCount() const;
    QVariantList episodeRows() const;
    QString emptyText() const;
    QVariantMap continueBlock() const;
    bool continueVisible() const { return continueBlock().value(QStringLiteral("visible")).toBool(); }
    bool continueInToolbar() const { return continueBlock().value(QStringLiteral("inToolbar")).toBool(); }
    QString continueTitle() const { return continueBlock().value(QStringLiteral("title")).toString(); }
    QString continueSubtitle() const { return continueBlock().value(QStringLiteral("subtitle")).toString(); }
    bool lastFirst() const { return lastFirst_; }
    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool forceLandscape() const;
    void setForceLandscape(bool on);
    const std::optional<KodikCatalog>& catalog() const { return catalog_; }
    const QList<KodikWatchProgress>& progressEntries() const { return entries_; }
    const std::optional<KodikWatchProgress>& leadingProgress() const { return leading_; }
    const KodikTranslation* selectedTranslation() const;
    const KodikSeason* selectedSeason() const;
    int loadGeneration() const { return loadGeneration_; }

signals:
    void changed();
    void forceLandscapeChanged();
    // The view opens the player for `choice` (a map with "request" and
    // "ticket") and completes the ticket when it has closed.
    void launchRequested(const QVariantMap& choice);
    // The list brings row `index` to 0.3 of its viewport.
    void revealRequested(int index, bool animate);
    void scrollToTopRequested();
    void searchCleared();

private:
    struct StoredChoice {
        QString translationKey;
        qint64 season = 1;
        std::optional<qint64> episode;
        bool lastFirst = false;
    };
    Task<StoredChoice> readStoredChoice();
    Task<void> writeChoice(std::shared_ptr<PreferencesStore> store);
    Task<void> afterPlayerClosed(KodikTranslation translation, qint64 launchSeason, qint64 launchEpisode,
                                 qint64 launchTime, qint64 launchAnimeId);
    Task<void> launch(KodikLaunchRequest request);
    void startSave();
    void afterNextFrame(std::function<void()> work);
    QString slotKey(qint64 season, const KodikEpisode& entry) const;

    View view_;
    bool created_ = false;
    QMetaObject::Connection settingConnection_;
    bool disposed_ = false;
    std::optional<KodikCatalog> catalog_;
    std::optional<KodikWatchProgress> leading_;
    QList<KodikWatchProgress> entries_;
    std::optional<QString> loadError_;
    bool loading_ = true;
    bool opening_ = false;
    int loadGeneration_ = 0;
    QString translationKey_;
    qint64 season_ = 1;
    std::optional<qint64> episode_;
    bool lastFirst_ = false;
    QString searchText_;
    struct VisibleRow {
        int index = 0;
        double leading = 0;
        double trailing = 0;
    };
    QList<VisibleRow> visibleRows_;
    bool listAttached_ = false;
};

}  // namespace quorvinel
