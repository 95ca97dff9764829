#pragma once

// The state of the TV title page: its start loads (the record, then the tops
// and the list status side by side), the one view report, the opening at
// once, the actions of its buttons and cards, the list status sheet's rows
// and the change they send, and the remote's key handling over the targets
// the view reports. The page's server calls go through the title page's
// services; the loads always use the id of the record the page opened with.

#include "core/async/task.h"
#include "core/titles/anime_details.h"
#include "shell/title/tv_title_focus.h"
#include "shell/title/tv_title_page_rules.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <optional>

namespace quorvinel {

class TvAnimeDetailsPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The route's fields.
    Q_PROPERTY(QVariant anime READ animeValue WRITE setAnimeValue NOTIFY inputsChanged)
    Q_PROPERTY(int initialTab MEMBER initialTab_ NOTIFY inputsChanged)
    Q_PROPERTY(QVariant initialEpisodeIndex READ initialEpisodeIndexValue WRITE setInitialEpisodeIndexValue NOTIFY inputsChanged)
    Q_PROPERTY(QVariant startPositionSeconds READ startPositionValue WRITE setStartPositionValue NOTIFY inputsChanged)
    Q_PROPERTY(bool startWatching MEMBER startWatching_ NOTIFY inputsChanged)
    Q_PROPERTY(bool playDownloaded MEMBER playDownloaded_ NOTIFY inputsChanged)
    Q_PROPERTY(bool offlineMode MEMBER offlineMode_ NOTIFY inputsChanged)
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY inputsChanged)

    // What the view shows; every change is one rebuild (changed()).
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString alternativeTitlesText READ alternativeTitlesText NOTIFY changed)
    Q_PROPERTY(QStringList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(QVariantList characters READ characters NOTIFY changed)
    Q_PROPERTY(QStringList screenshots READ screenshots NOTIFY changed)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    Q_PROPERTY(QString commentsText READ commentsText NOTIFY changed)
    Q_PROPERTY(QString viewsText READ viewsText NOTIFY changed)
    Q_PROPERTY(QVariantList topPositions READ topPositionsValue NOTIFY changed)
    Q_PROPERTY(int topPositionColumns READ topPositionColumns NOTIFY changed)
    Q_PROPERTY(int listStatus READ listStatus NOTIFY changed)
    Q_PROPERTY(bool listStatusBusy READ listStatusBusy NOTIFY changed)
    Q_PROPERTY(QString listStatusLabel READ listStatusLabel NOTIFY changed)
    Q_PROPERTY(QString listStatusIcon READ listStatusIcon NOTIFY changed)
    Q_PROPERTY(bool refreshingDetails READ refreshingDetails NOTIFY changed)
    Q_PROPERTY(bool loadingTops READ loadingTops NOTIFY changed)
    Q_PROPERTY(QString refreshErrorText READ refreshErrorText NOTIFY changed)
    Q_PROPERTY(bool screenshotsShown READ screenshotsShown NOTIFY changed)
    Q_PROPERTY(bool descriptionShown READ descriptionShown NOTIFY changed)
    Q_PROPERTY(bool charactersShown READ charactersShown NOTIFY changed)
    // The status sheet's rows {code, label, icon, node, current, remove} and the row focused first.
    Q_PROPERTY(QVariantList listStatusRows READ listStatusRowsValue NOTIFY changed)
    Q_PROPERTY(int listStatusInitialRow READ listStatusInitialRow NOTIFY changed)

public:
    explicit TvAnimeDetailsPageState(QObject* parent = nullptr);
    ~TvAnimeDetailsPageState() override;

    // The start steps, once: the view report and the loads.
    Q_INVOKABLE void start();
    // After the page's first frame: the watch button's focus, then the opening at once.
    Q_INVOKABLE void afterFirstFrame();

    // The buttons and cards.
    Q_INVOKABLE void watch();
    Q_INVOKABLE void voice();
    Q_INVOKABLE void openTopPosition(int index);
    Q_INVOKABLE void requestListStatusSheet();
    Q_INVOKABLE void chooseListStatus(int code);
    // The tops grid's column count, stored after the next frame.
    Q_INVOKABLE void setTopPositionColumns(int count);
    Q_INVOKABLE int topsColumnsFor(double width, int positionCount) const;
    Q_INVOKABLE QVariantMap statsFlags(double width) const;
    Q_INVOKABLE double posterWidth(double screenWidth, double screenHeight) const;

    // The key handler: key-down events only. `targets` are {id, x, y, width,
    // height, focusable} maps in scene coordinates, `focused` the target that
    // holds focus ("" for none). Answers {handled, target, action}: the node
    // to focus and "back" when the page should close.
    Q_INVOKABLE QVariantMap onKeyEvent(int key, bool autoRepeat, const QVariantList& targets, const QString& focused);

    Task<void> loadAll();
    Task<void> refreshDetails();
    Task<void> loadTitleTops();
    Task<void> loadListStatus();
    Task<void> openWatchScreen(bool resume);
    Task<void> openVoicePlayer();
    Task<void> openTopList(TvTopPosition position);
    Task<void> applyListStatus(int code);
    Task<void> awaitLoads();
    void recordMaterialViewOnce();
    TvFocusFacts focusFacts(const QVariantList& targets, const QString& focused) const;

    void setAnime(const AnimeDetails& anime) { anime_ = anime; emit inputsChanged(); }
    void setInitialTab(int tab) { initialTab_ = tab; }
    void setStartWatching(bool on) { startWatching_ = on; }
    void setOfflineMode(bool on) { offlineMode_ = on; }
    void setInitialEpisodeIndex(std::optional<int> index) { initialEpisodeIndex_ = index; }
    void setStartPositionSeconds(std::optional<qint64> seconds) { startPositionSeconds_ = seconds; }

    const AnimeDetails& anime() const { return anime_; }
    const AnimeDetails& currentAnime() const { return loadedAnime_ ? *loadedAnime_ : anime_; }
    const TvTitleTops& titleTops() const { return titleTops_; }
    bool materialViewRecorded() const { return materialViewRecorded_; }
    bool autoOpenDone() const { return autoOpenDone_; }
    std::optional<QString> refreshError() const { return refreshError_; }

    QString title() const { return currentAnime().title(); }
    QString alternativeTitlesText() const;
    QStringList chips() const;
    QString posterUrl() const { return currentAnime().poster().value_or(QString()); }
    QString description() const;
    QVariantList characters() const;
    QStringList screenshots() const;
    QString ratingText() const;
    QString commentsText() const;
    QString viewsText() const;
    QVariantList topPositionsValue() const;
    int topPositionColumns() const { return topPositionColumns_; }
    int listStatus() const { return listStatus_; }
    bool listStatusBusy() const { return listStatusBusy_; }
    QString listStatusLabel() const;
    QString listStatusIcon() const { return tvListStatusIcon(listStatus_); }
    bool refreshingDetails() const { return refreshingDetails_; }
    bool loadingTops() const { return loadingTops_; }
    QString refreshErrorText() const;
    bool screenshotsShown() const;
    bool descriptionShown() const;
    bool charactersShown() const;
    QVariantList listStatusRowsValue() const;
    int listStatusInitialRow() const { return tvListStatusInitialRow(listStatus_); }

    QVariant animeValue() const { return QVariant::fromValue(anime_); }
    void setAnimeValue(const QVariant& value);
    QVariant initialEpisodeIndexValue() const;
    void setInitialEpisodeIndexValue(const QVariant& value);
    QVariant startPositionValue() const;
    void setStartPositionValue(const QVariant& value);

signals:
    void inputsChanged();
    void changed();
    // The view gives `node` focus after the next frame.
    void focusRequested(const QString& node);
    void scrollToTopRequested();
    // The view shows the status sheet.
    void listStatusSheetRequested();

private:
    void rebuild() { emit changed(); }
    bool opensAtOnce() const { return initialTab_ == 1 || startWatching_; }
    void toast(const QString& text);

    AnimeDetails anime_;
    int initialTab_ = 0;
    std::optional<int> initialEpisodeIndex_;
    std::optional<qint64> startPositionSeconds_;
    bool startWatching_ = false;
    bool playDownloaded_ = false;
    bool offlineMode_ = false;
    QPointer<QQuickItem> view_;

    std::optional<AnimeDetails> loadedAnime_;
    int listStatus_ = 0;
    bool listStatusBusy_ = false;
    // Raised by a change: a status read begun before it is stale.
    quint64 listStatusGeneration_ = 0;
    bool refreshingDetails_ = false;
    bool loadingTops_ = false;
    std::optional<QString> refreshError_;
    TvTitleTops titleTops_;
    std::optional<Task<void>> loadFuture_;
    bool materialViewRecorded_ = false;
    bool autoOpenDone_ = false;
    int topPositionColumns_ = 1;
    bool started_ = false;
    // An opening of the player or the voice-over screen runs; another press waits for nothing.
    bool watchOpening_ = false;
    // The running opening has pushed its player; until then an opening at once
    // can still hand it the route's episode and position (watchResume_).
    bool watchPushed_ = false;
    bool watchResume_ = false;
    bool voiceOpening_ = false;
};

}  // namespace quorvinel
