#pragma once

// The title page's "Комнаты" tab: which rooms it lists (this title's, the
// user's own, the public ones), loading and paging them, dropping answers
// that a newer load, a scope switch or an account change made stale, and
// the ways into a room (open, create, sign in first).

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/titles/anime_details.h"
#include "rooms/watch_room.h"
#include "rooms/watch_room_results.h"
#include "rooms/watch_room_state_reply.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

using enums::WatchRoomsScope;

// What the room screen is opened with.
struct WatchRoomOpening {
    QString roomId;
    WatchRoom room;
    // Only for a room of the tab's own title.
    std::optional<AnimeDetails> title;
    bool justCreated = false;
};

class WatchRoomsTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant anime READ animeValue WRITE setAnimeValue NOTIFY changed)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(int scope READ scopeIndex NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QVariantList rooms READ roomRows NOTIFY changed)
    Q_PROPERTY(int roomCount READ roomCount NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool showFooter READ showFooter NOTIFY changed)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled NOTIFY changed)
    // The view's bottom safe area, which the list keeps clear at its end.
    Q_PROPERTY(double bottomSafeArea READ bottomSafeArea NOTIFY insetsChanged)

public:
    static constexpr std::chrono::seconds kRefreshInterval{15};

    // What the tab reaches outside itself; every member may be left empty.
    struct Services {
        // None: WatchRoomsApi::getWatchRooms.
        std::function<Task<WatchRoomListPage>(qint64 limit, qint64 postId, QString scope, qint64 userId, qint64 start)>
            listRooms;
        // Completes when the room's page has closed; none: the room screen
        // pushed on the app's navigator.
        std::function<Task<void>(QPointer<QQuickItem> view, WatchRoomOpening opening)> openRoom;
        // The creation sheet; none when closed without a room. None: the
        // sheet as a bottom sheet over the tab's window.
        std::function<Task<std::optional<WatchRoomCreateResult>>(QPointer<QQuickItem> view, AnimeDetails title,
                                                                 qint64 userId)>
            createSheet;
        // A 4 s toast; none: showTextToast.
        std::function<void(QPointer<QQuickItem> view, QString text)> toast;
    };

    explicit WatchRoomsTabState(QObject* parent = nullptr);
    ~WatchRoomsTabState() override;

    void setServices(Services services) { services_ = std::move(services); }

    const AnimeDetails& title() const { return title_; }
    void setTitle(const AnimeDetails& title);
    QVariant animeValue() const { return QVariant::fromValue(title_); }
    void setAnimeValue(const QVariant& value);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    bool loading() const { return loading_; }
    bool refreshing() const { return refreshing_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    WatchRoomsScope scope() const { return scope_; }
    int scopeIndex() const { return int(scope_); }
    const std::optional<QString>& error() const { return error_; }
    QString errorText() const { return error_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    const QList<WatchRoom>& rooms() const { return rooms_; }
    QVariantList roomRows() const;
    int roomCount() const { return int(rooms_.size()); }
    bool signedIn() const;
    bool canCreate() const;
    // What the list area shows: "signIn", "loading", "error", "rooms" or "empty".
    QString body() const;
    // The public list's footer ("Загрузить ещё" or its spinner).
    bool showFooter() const;
    bool animationsEnabled() const;
    double bottomSafeArea() const;
    quint64 generation() const { return generation_; }
    const std::optional<qint64>& lastUserId() const { return lastUserId_; }
    bool refreshTimerActive() const { return refreshTimer_.isActive(); }

    // Initialisation: the lifecycle, session and timer listeners and a
    // from-scratch load. Once.
    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();

    // A from-scratch load (reset) or a refresh of the current scope.
    Task<void> loadRooms(bool reset = false);
    Q_INVOKABLE void reload() { (void)loadRooms(true); }
    Task<void> loadMorePublic();
    Q_INVOKABLE void requestMorePublic() { (void)loadMorePublic(); }
    Q_INVOKABLE void selectScope(int scope);
    // The list was scrolled: the next public page near the end.
    Q_INVOKABLE void onScrolled(double maxScrollExtent, double offset);

    Task<void> openRoom(WatchRoom room);
    Q_INVOKABLE void openRoomAt(int index);
    Task<void> createRoom();
    Q_INVOKABLE void requestCreateRoom() { (void)createRoom(); }
    // Asks the view for the sign-in sheet (signInSheetRequested).
    Q_INVOKABLE void showSignInSheet();
    // The sheet's sign-in: a rebuild and a from-scratch load.
    Q_INVOKABLE void signedInFromSheet();
    Q_INVOKABLE void openRoomsSettings();

signals:
    void changed();
    void insetsChanged();
    void signInSheetRequested();
    void roomsSettingsRequested();

private:
    bool shown() const { return started_ && !disposed_; }
    void clearForNewList();
    void onSessionRevision();
    void toast(const QString& text);
    Task<void> openAndRefresh(WatchRoomOpening opening);

    Services services_;
    AnimeDetails title_;
    bool hasTitle_ = false;
    QPointer<QQuickItem> view_;
    bool started_ = false;
    bool disposed_ = false;
    bool loading_ = true;
    bool refreshing_ = false;
    bool loadingMore_ = false;
    bool hasMore_ = false;
    WatchRoomsScope scope_ = WatchRoomsScope::Post;
    std::optional<QString> error_;
    QList<WatchRoom> rooms_;
    std::optional<qint64> lastUserId_;
    quint64 generation_ = 0;
    PeriodicTimer refreshTimer_;
    QList<QMetaObject::Connection> listeners_;
};

}  // namespace quorvinel
