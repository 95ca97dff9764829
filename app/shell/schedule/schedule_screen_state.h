#pragma once

// The schedule tab: one day of a section at a time, read in pages of 10,
// with a page state per (Chinese flag, section, day) kept while the screen
// lives, the Chinese switch, and the my-lists filter over the whole week and
// every title id of the user's list. Each load carries a generation and is
// dropped when a newer one started or the shown section, day, flag or user
// changed meanwhile. UI thread only.

#include "core/async/task.h"
#include "core/mylist/my_list_requests.h"
#include "core/schedule/schedule_calendar.h"
#include "core/titles/anime_details.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QQuickItem>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>



namespace quorvinel {

struct SchedulePageState {
    QList<AnimeDetails> items;
    qint64 total = 0;
    qint64 loadedCount = 0;  // the offset of the next page
    bool hasMore = false;
    bool loaded = false;
};

// "1|announcements|overdue"
QString schedulePageStateKey(bool includeChinese, const QString& section, const QString& day);

// What the screen reaches outside itself; tests replace it.
struct ScheduleScreenServices {
    std::function<Task<SchedulePage>(QString section, QString day, int offset, int limit, bool includeChinese,
                                     bool force)>
        fetchPage;
    std::function<Task<ScheduleWeek>(bool includeChinese, bool force)> fetchWeek;
    std::function<Task<QList<AnimeDetails>>(qint64 userId, UserListPageOptions options)> fetchListPage;
    std::function<void(QString name, QVariantMap parameters)> logEvent;
    std::function<void(QString text)> showToast;
    std::function<void(AnimeDetails title)> openTitle;

    static ScheduleScreenServices live(const QPointer<QQuickItem>& view);
};

class ScheduleScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The item toasts and the title route are shown from.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool showChinese READ showChinese NOTIFY changed)
    Q_PROPERTY(bool rightRailExpanded READ rightRailExpanded NOTIFY changed)
    Q_PROPERTY(QString day READ day NOTIFY changed)
    Q_PROPERTY(QString section READ section NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool myListsFilterActive READ isMyListsFilterActive NOTIFY changed)
    Q_PROPERTY(bool myListsLoading READ myListsLoading NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(bool backOnline READ backOnline NOTIFY changed)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed)
    Q_PROPERTY(bool bannerRestored READ bannerRestored NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY changed)
    Q_PROPERTY(QString dayTitle READ dayTitle NOTIFY changed)
    Q_PROPERTY(QString dayShortLabel READ dayShortLabel NOTIFY changed)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    Q_PROPERTY(QString myListsLine READ myListsLine NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    Q_PROPERTY(int currentDayCount READ currentDayCountForQml NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool isTodaySelected READ isTodaySelected NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)
    Q_PROPERTY(int scheduleCount READ scheduleCountForQml NOTIFY changed)
    Q_PROPERTY(int announcementsCount READ announcementsCountForQml NOTIFY changed)
    Q_PROPERTY(int filterCount READ filterCountForQml NOTIFY changed)
    Q_PROPERTY(QVariantList dayRows READ dayRows NOTIFY changed)

public:
    explicit ScheduleScreenState(QObject* parent = nullptr);
    ~ScheduleScreenState() override;

    static void setServicesForTesting(std::optional<ScheduleScreenServices> services);

    QQuickItem* view() const;
    void setView(QQuickItem* view);

    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();

    Task<void> loadPage(bool append, QString day, bool force, QString reason, QString section);
    Task<void> loadCurrentPage(QString reason, bool force = false);
    Task<void> refresh(QString reason, bool force = false);
    Task<void> reloadFilterWeek();
    Task<void> setMyListsFilterAwaited(bool on);

    // The view's calls; each runs its task without waiting.
    Q_INVOKABLE void loadMore(const QString& reason);
    Q_INVOKABLE void refreshFromView(const QString& reason, bool force);
    Q_INVOKABLE void selectDay(const QString& key);
    Q_INVOKABLE void selectSection(const QString& key);
    Q_INVOKABLE void setShowChinese(bool flag);
    Q_INVOKABLE void setMyListsFilter(bool on);
    Q_INVOKABLE void setRightRailExpanded(bool flag);
    Q_INVOKABLE void moveDay(int step);
    // The end of a horizontal drag; a slow one changes nothing.
    Q_INVOKABLE void swipeEnded(double velocityX);
    // The list moved: near its end it asks for the next page.
    Q_INVOKABLE void listScrolled(double position, double maxExtent);
    Q_INVOKABLE void openTitle(int index);
    Q_INVOKABLE void onHeaderAction();
    // Rows of the day picker: {key, name, count, selected}.
    Q_INVOKABLE QVariantList dayPickerRows() const;

    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    QString error() const { return error_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    bool showChinese() const { return showChinese_; }
    bool rightRailExpanded() const { return rightRailExpanded_; }
    QString day() const { return day_; }
    QString section() const { return section_; }
    bool signedIn() const;
    bool isMyListsFilterActive() const;
    bool myListsLoading() const { return myListsLoading_; }
    bool offline() const { return online_.has_value() && !*online_; }
    bool backOnline() const { return backOnline_; }
    bool bannerShown() const { return offline() || backOnline_; }
    bool bannerRestored() const { return backOnline_ && online_.value_or(false); }

    QList<AnimeDetails> visibleItems() const;
    qint64 countForDay(const QString& day, const QString& section = QString()) const;
    qint64 countForSection(const QString& section) const;
    qint64 currentDayCount() const;
    int shownCount() const;
    bool hasMore() const;
    bool isTodaySelected() const;
    QString dayTitle() const;
    QString dayShortLabel() const;
    QString releaseLabel(const AnimeDetails& title) const;
    QString countLine() const;
    QString myListsLine() const;
    QString emptyText() const;
    bool canGoBack() const;
    bool canGoForward() const;
    QVariantList cards() const;
    int visibleCount() const { return int(visibleItems().size()); }
    int currentDayCountForQml() const { return int(currentDayCount()); }
    int scheduleCountForQml() const { return int(countForSection(QStringLiteral("schedule"))); }
    int announcementsCountForQml() const { return int(countForSection(QStringLiteral("announcements"))); }
    int filterCountForQml() const { return int(countForSection(section_)); }
    QVariantList dayRows() const;
    const SchedulePageState* currentPageState() const;
    std::optional<QSet<qint64>> myListIds() const { return myListIds_; }

    // Reachability as the app-wide notifier reports it; also run at start.
    void applyReachability();

signals:
    void viewChanged();
    void changed();
    void scrollToTopRequested();
    // The end of a refresh the view asked for (its pull indicator goes).
    void refreshFinished();
    void guestSignInRequested();
    void settingsRequested();

private:
    Task<void> loadInitial();
    Task<QSet<qint64>> loadMyListIds(qint64 userId);
    Task<void> reloadMyListIds();
    void onSessionChanged();
    void onMyListRevision();
    void afterShownChange(const QString& reason);
    bool isShown() const { return started_ && !disposed_; }
    bool shownKeyIs(const QString& section, const QString& day, bool flag) const;
    SchedulePageState& pageStateFor(bool flag, const QString& section, const QString& day);
    const SchedulePageState* findPageState(bool flag, const QString& section, const QString& day) const;
    bool pageLoadedFor(const QString& day) const;
    void toast(const QString& text) const;
    void logEvent(const QString& name, QVariantMap parameters) const;
    void showBackOnlineBanner();
    void hideBackOnlineBanner();
    qint64 filterMatches(const QList<AnimeDetails>& titles) const;
    const ScheduleWeek* filterWeek() const;

    ScheduleScreenServices services_;
    QPointer<QQuickItem> view_;
    QList<QMetaObject::Connection> listeners_;
    bool started_ = false;
    bool disposed_ = false;

    std::optional<int> reachability_;  // AppReachabilityStatus
    std::optional<bool> online_;
    bool backOnline_ = false;
    int bannerGeneration_ = 0;
    QHash<QString, SchedulePageState> pageStates_;
    QHash<bool, ScheduleDayCounts> countsByChinese_;
    bool loading_ = true;
    bool loadingMore_ = false;
    std::optional<QString> error_;
    bool showChinese_ = true;
    bool rightRailExpanded_ = true;
    QString day_;
    QString section_ = QStringLiteral("schedule");
    ScheduleDayCounts counts_ = ScheduleDayCounts::empty();
    int pageGeneration_ = 0;
    int filterGeneration_ = 0;
    QHash<bool, int> weekGeneration_;
    qint64 filterUserId_ = 0;
    std::optional<QSet<qint64>> myListIds_;
    QHash<bool, ScheduleWeek> weekByChinese_;
    bool myListsFilter_ = false;
    bool myListsLoading_ = false;
};

}  // namespace quorvinel
