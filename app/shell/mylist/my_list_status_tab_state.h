#pragma once

// One status page of the my-list screen: the signed-in user's titles of one
// status, ten at a time, kept while other pages show; ordered and filtered
// on the client, with every page loaded first where the order or the search
// needs the whole list. Each full load carries a generation, so a slow old
// page never overwrites a newer sort or search. UI thread only.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/mylist/my_list_requests.h"
#include "core/mylist/my_list_status.h"
#include "core/titles/anime_details.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QQuickItem>
#include <QtQml/qqml.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace quorvinel {

struct MyListStatusTabServices {
    std::function<Task<QList<AnimeDetails>>(qint64 userId, UserListPageOptions options)> fetchPage;
    std::function<Task<QSet<qint64>>(qint64 userId)> fetchPinnedIds;
    std::function<Task<void>(int code, qint64 titleId, qint64 userId)> setStatus;
    std::function<Task<bool>(bool pinned, qint64 titleId, qint64 userId)> setPinned;
    std::function<void(QString text)> showToast;
    std::function<void(AnimeDetails title)> openTitle;

    static MyListStatusTabServices live(const QPointer<QQuickItem>& view);
};

class MyListStatusTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY parametersChanged)
    Q_PROPERTY(int listType READ listType WRITE setListType NOTIFY parametersChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY parametersChanged)
    Q_PROPERTY(int sortMode READ sortModeForQml WRITE setSortModeForQml NOTIFY parametersChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY parametersChanged)

    Q_PROPERTY(Display display READ display NOTIFY changed)
    Q_PROPERTY(QVariantList visibleTitles READ visibleTitlesForQml NOTIFY changed)
    Q_PROPERTY(QVariantList pinnedIdList READ pinnedIdList NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool pinsLoading READ pinsLoading NOTIFY pinsLoadingChanged)
    Q_PROPERTY(bool showScrollTop READ showScrollTop NOTIFY scrollTopChanged)
    Q_PROPERTY(QString preparingLine READ preparingLine NOTIFY changed)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY changed)
    Q_PROPERTY(QString panelDetails READ panelDetails NOTIFY changed)

public:
    // What the page shows, in the order it is decided.
    enum class Display { Loading, Error, Titles, Empty, Preparing, NothingFound };
    Q_ENUM(Display)

    explicit MyListStatusTabState(QObject* parent = nullptr);
    ~MyListStatusTabState() override;

    static void setServicesForTesting(std::optional<MyListStatusTabServices> services);

    // The page's parameters as the screen hands them on every change; a
    // change of list type, sort or search reloads as the page's rules say.
    int listType() const { return listType_; }
    void setListType(int listType);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    enums::MyListSortMode sortMode() const { return sortMode_; }
    void setSortMode(enums::MyListSortMode mode);
    int sortModeForQml() const { return int(sortMode_); }
    void setSortModeForQml(int mode) { setSortMode(enums::MyListSortMode(std::clamp(mode, 0, 4))); }
    bool isActive() const { return active_; }
    void setActive(bool active);
    // The screen's last relayed change; a new sequence is applied once.
    Q_INVOKABLE void setLastStatusChange(int sequence, qint64 titleId, int fromStatus, int toStatus);

    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();

    Task<void> ensureLoaded(bool force = false);
    Task<void> reload();
    Task<void> refreshInPlace();
    Task<void> preloadForSort();
    Task<void> loadMore();
    Task<void> loadPinnedIds();
    Task<void> refreshAll();
    Task<void> changeStatus(AnimeDetails title, int code);
    Task<void> togglePinned(AnimeDetails title);
    void refreshVisible();
    void applyStatusChange(const MyListStatusChange& change);

    // The view's calls.
    Q_INVOKABLE void refreshAllFromView() { (void)refreshAll(); }
    Q_INVOKABLE void listScrolled(double offset, double maxExtent);
    Q_INVOKABLE void changeStatusAt(int index, int code);
    Q_INVOKABLE void togglePinnedAt(int index);
    Q_INVOKABLE void openTitleAt(int index);
    Q_INVOKABLE bool isPinnedAt(int index) const;
    // Where the list goes back to after an in-place refresh: the saved
    // offset within 0..maxExtent, or -1 when the page is gone or the list is
    // already within half a pixel of it.
    Q_INVOKABLE double restoreTarget(double saved, double current, double maxExtent) const;

    Display display() const;
    QList<AnimeDetails> visibleTitles() const;
    QVariantList visibleTitlesForQml() const;
    const QList<AnimeDetails>& items() const { return items_; }
    const QSet<qint64>& pinnedIds() const { return pinnedIds_; }
    QVariantList pinnedIdList() const;
    QString error() const { return error_.value_or(QString()); }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    bool pinsLoading() const { return pinsLoading_; }
    bool preparingOrder() const { return preparingOrder_; }
    bool showScrollTop() const { return showScrollTop_; }
    bool pendingReload() const { return pendingReload_; }
    int nextStart() const { return nextStart_; }
    QString preparingLine() const;
    QString panelTitle() const;
    QString panelDetails() const;

signals:
    void parametersChanged();
    void changed();
    // Apart from changed(): the list reports its scroll while its model is
    // being set, and a changed() then re-reads the titles inside that binding.
    void scrollTopChanged();
    void pinsLoadingChanged();
    // A status change the server took, for the screen to relay.
    void statusChanged(qint64 titleId, int fromStatus, int toStatus);
    // Put the list back at this offset after the frame.
    void restoreOffsetRequested(double offset);

private:
    Task<QList<AnimeDetails>> fetchPage(int start);
    bool needsWholeList() const;
    QString orderKey() const;
    void appendNew(const QList<AnimeDetails>& page);
    bool shown() const { return started_ && !disposed_; }
    void toast(const QString& text) const;
    void onReachability();
    void parametersChangedBy(bool typeChanged, bool sortChanged, bool searchChanged);

    MyListStatusTabServices services_;
    QPointer<QQuickItem> view_;
    QList<QMetaObject::Connection> listeners_;
    bool started_ = false;
    bool disposed_ = false;

    int listType_ = 6;
    QString searchText_;
    enums::MyListSortMode sortMode_ = enums::MyListSortMode::Newest;
    bool active_ = false;
    std::optional<int> lastChangeSequence_;

    QList<AnimeDetails> items_;
    int nextStart_ = 0;
    bool initialized_ = false;
    // The first page is shown loading from the first frame.
    bool loading_ = true;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    bool fullyLoaded_ = false;
    bool preparingOrder_ = false;
    QString runningOrderKey_;
    std::optional<QString> error_;
    QSet<qint64> pinnedIds_;
    bool pinsLoading_ = false;
    bool showScrollTop_ = false;
    std::optional<bool> online_;
    bool pendingReload_ = false;
    int generation_ = 0;
    double lastOffset_ = 0;
};

}  // namespace quorvinel
