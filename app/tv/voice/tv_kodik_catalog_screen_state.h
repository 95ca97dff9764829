#pragma once

// The TV voice-over catalog of one title: its voice-overs, seasons and
// episodes with their watch progress, the choice remembered for the title,
// and the launch of an episode into the voice-over player.
//
// Loads, translation switches and the follow-up after the player carry
// generations; dispose bumps all three so late results change nothing.
// Focus is the view's: the state asks for it through signals. UI thread only.

#include "core/async/task.h"
#include "core/progress/kodik_watch_progress.h"
#include "core/titles/anime_details.h"
#include "core/voiceover/kodik_catalog.h"
#include "player/kodik/kodik_player_screen_arguments.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace quorvinel::tv {

class TvKodikCatalogScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant anime READ animeValue WRITE setAnime NOTIFY changed)
    Q_PROPERTY(QString title READ titleText NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool opening READ opening NOTIFY changed)
    Q_PROPERTY(bool unavailable READ unavailable NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(bool fallbackNotice READ fallbackNotice NOTIFY changed)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY changed)
    Q_PROPERTY(QVariantList translations READ translationItems NOTIFY changed)
    // The lists' models: keys that stay equal while only a selection moves,
    // so the views keep their delegates (and the focus in them).
    Q_PROPERTY(QStringList translationKeys READ translationKeys NOTIFY changed)
    Q_PROPERTY(QStringList seasonKeys READ seasonKeys NOTIFY changed)
    Q_PROPERTY(QStringList episodeKeys READ episodeKeys NOTIFY changed)
    Q_PROPERTY(int selectedTranslationIndex READ selectedTranslationIndex NOTIFY changed)
    Q_PROPERTY(int focusedTranslationIndex READ focusedTranslationIndex WRITE setFocusedTranslationIndex NOTIFY changed)
    Q_PROPERTY(QVariantList seasons READ seasonItems NOTIFY changed)
    Q_PROPERTY(int selectedSeasonIndex READ selectedSeasonIndex NOTIFY changed)
    Q_PROPERTY(int season READ seasonValue NOTIFY changed)
    Q_PROPERTY(int episode READ episodeValue NOTIFY changed)
    Q_PROPERTY(QVariantList episodes READ episodeRows NOTIFY changed)
    Q_PROPERTY(int selectedEpisodeIndex READ selectedEpisodeIndex NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool lastFirst READ lastFirst NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(QVariantMap details READ details NOTIFY changed)

public:
    explicit TvKodikCatalogScreenState(QObject* parent = nullptr);
    ~TvKodikCatalogScreenState() override;

    // ---- set-up and hooks ------------------------------------------------------------------
    void setAnime(const QVariant& anime);
    void setTitle(AnimeDetails title);
    QVariant animeValue() const { return QVariant::fromValue(title_); }
    // Where the catalog comes from: fetchKodikCatalog unless set.
    using CatalogSource =
        std::function<Task<KodikCatalog>(qint64 postId, qint64 userId, QString link, qint64 countHint, bool force)>;
    CatalogSource catalogSource;
    static void setCatalogSourceForTesting(CatalogSource source);
    // Shows the player and completes when it has closed: the app's voice-over
    // launcher unless set.
    using PlayerOpener = std::function<Task<void>(KodikPlayerScreenArguments)>;
    PlayerOpener openPlayer;
    static void setPlayerOpenerForTesting(PlayerOpener opener);

    // ---- lifecycle -----------------------------------------------------------------------------
    // The view is built: the first load.
    Q_INVOKABLE void created();
    // The view goes: pending work drops its results, the choice is saved once.
    Q_INVOKABLE void dispose();
    bool mounted() const { return created_ && !disposed_; }

    // ---- loading and choices -----------------------------------------------------------------
    Task<void> loadCatalog(bool forceRefresh = false);
    Q_INVOKABLE void reload();
    Task<void> selectTranslation(KodikTranslation translation);
    Q_INVOKABLE void selectTranslationAt(int index);
    Q_INVOKABLE void selectSeason(int number);
    void selectEpisode(const KodikEpisode& entry);
    // A row gained focus.
    Q_INVOKABLE void selectEpisodeAt(int visibleIndex);
    // The same by the entry's first number; nothing when no visible entry has it.
    Q_INVOKABLE void selectEpisodeNumbered(int number);
    Q_INVOKABLE void toggleSortOrder();
    // Writes the memory of the title in one batch; never fails.
    Task<void> saveChoice();
    // One save 420 ms after the last call.
    void scheduleChoiceSave();

    // ---- the list and the launch -------------------------------------------------------------
    QList<KodikEpisode> visibleEpisodes() const;
    int selectedEpisodeIndex() const;
    const KodikTranslation* selectedTranslation() const;
    const KodikSeason* selectedSeason() const;
    const KodikEpisode* selectedEpisode() const;
    std::optional<KodikWatchProgress> progressForEpisode(qint64 season, const KodikEpisode& entry) const;
    std::optional<KodikWatchProgress> bestProgressFor(const KodikTranslation& translation) const;
    std::optional<KodikWatchProgress> resumableProgressFor(const KodikTranslation& translation) const;
    Task<void> openEpisode(KodikEpisode entry, bool restart = false);
    Task<void> openLastWatched();
    Q_INVOKABLE void openEpisodeAt(int visibleIndex, bool restart = false);
    Q_INVOKABLE void openSelected(bool restart = false);
    Q_INVOKABLE void openLast();
    // The search's submit: selects and opens the first visible entry; false
    // when a search matched nothing (the view shows its toast).
    Q_INVOKABLE bool submitSearch();
    // The view reports the row that holds focus (0 for none).
    Q_INVOKABLE void setFocusedEpisodeNumber(int number) { focusedEpisodeNumber_ = number; }

    // Whether the panels stand side by side in an area of `width` × `height`.
    Q_INVOKABLE static bool panelsSideBySide(double width, double height);
    // The digit a remote key types, or "" for other keys.
    Q_INVOKABLE static QString digitOfKey(int key);
    // After a text field lost the focus.
    Q_INVOKABLE static void hideKeyboard();

    // ---- for the view ---------------------------------------------------------------------------
    QString titleText() const { return title_.title(); }
    bool loading() const { return loading_; }
    bool opening() const { return opening_; }
    bool unavailable() const { return !catalog_ || catalog_->translations.isEmpty(); }
    QString loadError() const { return loadError_.value_or(QString()); }
    bool fallbackNotice() const { return loadError_.has_value() && !unavailable(); }
    QString headerSubtitle() const;
    QVariantList translationItems() const;
    QStringList translationKeys() const;
    QStringList seasonKeys() const;
    QStringList episodeKeys() const;
    int selectedTranslationIndex() const;
    int focusedTranslationIndex() const { return focusedTranslationIndex_; }
    void setFocusedTranslationIndex(int index);
    QVariantList seasonItems() const;
    int selectedSeasonIndex() const;
    int seasonValue() const { return int(season_); }
    std::optional<qint64> episode() const { return episode_; }
    int episodeValue() const { return int(episode_.value_or(0)); }
    QVariantList episodeRows() const;
    QString emptyText() const;
    bool lastFirst() const { return lastFirst_; }
    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    QVariantMap details() const;
    const std::optional<KodikCatalog>& catalog() const { return catalog_; }
    const QString& selectedKey() const { return selectedKey_; }
    int playerGeneration() const { return playerGeneration_; }

signals:
    void changed();
    // After a finished load: Play, else Back.
    void focusPrimaryRequested();
    // After the player: the selected row, else the first action, else Back.
    void restoreFocusRequested();
    // The selection followed the player onto another row that should take focus.
    void focusSelectedEpisodeRequested();
    // The list brings the selected row into view.
    void revealSelectedEpisodeRequested(bool animate);
    void revealSelectedTranslationRequested();
    void searchCleared();
    // A launch takes the focus from the search field.
    void searchUnfocusRequested();

private:
    struct StoredChoice {
        QString translationKey;
        qint64 season = 1;
        std::optional<qint64> episode;
        bool lastFirst = false;
    };
    Task<StoredChoice> readStoredChoice();
    Task<void> refreshAfterPlayer(qint64 animeId, QString launchKey, KodikTranslation translation,
                                  qint64 launchSeason, qint64 launchEpisode, qint64 launchTime, int generation);
    Task<void> runOpener(KodikPlayerScreenArguments arguments);
    qint64 animeId() const { return title_.id(); }
    QString titleLink() const { return title_.kodikUrl().value_or(QString()).trimmed(); }
    qint64 titleEpisodeCount() const { return title_.episodes().size(); }

    AnimeDetails title_;
    bool created_ = false;
    bool disposed_ = false;
    std::optional<KodikCatalog> catalog_;
    std::optional<KodikWatchProgress> leading_;
    QList<KodikWatchProgress> entries_;
    bool loading_ = true;
    bool opening_ = false;
    bool lastFirst_ = false;
    std::optional<QString> loadError_;
    QString selectedKey_;
    int focusedTranslationIndex_ = 0;
    qint64 season_ = 1;
    std::optional<qint64> episode_;
    QString searchText_;
    int loadGeneration_ = 0;
    int switchGeneration_ = 0;
    int playerGeneration_ = 0;
    int saveTicket_ = 0;
    bool savePending_ = false;
    int focusedEpisodeNumber_ = 0;
};

}  // namespace quorvinel::tv
