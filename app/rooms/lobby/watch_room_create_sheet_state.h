#pragma once

// The room creation sheet: the player, the access, the episode, the
// automatic next episode and up to 20 invited friends, then the room made
// with createWatchRoom. A failure leaves the sheet open with its choices.
// The friend picker keeps its own copy of the choice until it closes.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/messages/friends_api.h"
#include "core/titles/anime_details.h"
#include "rooms/watch_room_results.h"
#include "rooms/watch_rooms_api.h"

#include <QList>
#include <QStringList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

inline constexpr int kWatchRoomInviteMaximum = 20;

// A friend as the pickers show it: userId, name (trimmed, "?" when empty),
// initial, avatar (on the current mirror, with the cache bust; empty without one).
QVariantMap watchRoomFriendRow(const FriendEntry& friendEntry);

class WatchRoomCreateSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant anime READ animeValue WRITE setAnimeValue NOTIFY changed)
    Q_PROPERTY(double userId READ userIdValue WRITE setUserIdValue NOTIFY changed)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(int playerType READ playerTypeIndex WRITE setPlayerTypeIndex NOTIFY changed)
    Q_PROPERTY(int visibility READ visibilityIndex WRITE setVisibilityIndex NOTIFY changed)
    Q_PROPERTY(int episodeIndex READ episodeIndex WRITE setEpisodeIndex NOTIFY changed)
    Q_PROPERTY(int shownEpisodeIndex READ shownEpisodeIndex NOTIFY changed)
    Q_PROPERTY(QStringList episodeTitles READ episodeTitles NOTIFY changed)
    Q_PROPERTY(bool autoNext READ autoNext WRITE setAutoNext NOTIFY changed)
    Q_PROPERTY(bool creating READ creating NOTIFY changed)
    Q_PROPERTY(bool internalAvailable READ internalAvailable NOTIFY changed)
    Q_PROPERTY(bool kodikAvailable READ kodikAvailable NOTIFY changed)
    Q_PROPERTY(bool friendsLoading READ friendsLoading NOTIFY changed)
    Q_PROPERTY(QString friendsError READ friendsErrorText NOTIFY changed)
    Q_PROPERTY(bool hasFriendsError READ hasFriendsError NOTIFY changed)
    Q_PROPERTY(QVariantList friends READ friendRows NOTIFY changed)
    Q_PROPERTY(int friendCount READ friendCount NOTIFY changed)
    Q_PROPERTY(QVariantList selectedFriends READ selectedFriendRows NOTIFY changed)
    Q_PROPERTY(QVariantList selectedFriendIds READ selectedIdList NOTIFY changed)
    Q_PROPERTY(int maximum READ maximum CONSTANT)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled NOTIFY changed)

public:
    static constexpr int kFriendsPageSize = 200;
    static constexpr int kFriendsPageLimit = 20;

    struct Services {
        // None: FriendsApi::getFriendsList.
        std::function<Task<PagedResult<FriendEntry>>(int limit, qint64 userId, int start)> readFriends;
        // None: WatchRoomsApi::createWatchRoom.
        std::function<Task<WatchRoomCreateResult>(WatchRoomCreateArguments room, qint64 userId)> create;
        // The picker's answer (none: closed without one); none: the picker
        // as a bottom sheet.
        std::function<Task<std::optional<QList<qint64>>>(QPointer<QQuickItem> view, QVariantList friends,
                                                         QList<qint64> chosen, int maximum)>
            pickFriends;
        // A 4 s toast; none: showTextToast.
        std::function<void(QPointer<QQuickItem> view, QString text)> toast;
    };

    explicit WatchRoomCreateSheetState(QObject* parent = nullptr);
    ~WatchRoomCreateSheetState() override;
    void setServices(Services services) { services_ = std::move(services); }

    void setTitle(const AnimeDetails& title);
    const AnimeDetails& title() const { return title_; }
    QVariant animeValue() const { return QVariant::fromValue(title_); }
    void setAnimeValue(const QVariant& value);
    qint64 userId() const { return userId_; }
    void setUserId(qint64 id);
    double userIdValue() const { return double(userId_); }
    void setUserIdValue(double id) { setUserId(qint64(id)); }
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    WatchRoomPlayerType playerType() const { return playerType_; }
    int playerTypeIndex() const { return int(playerType_); }
    void setPlayerTypeIndex(int index);
    WatchRoomVisibility visibility() const { return visibility_; }
    int visibilityIndex() const { return int(visibility_); }
    void setVisibilityIndex(int index);
    int episodeIndex() const { return episodeIndex_; }
    void setEpisodeIndex(int index);
    int shownEpisodeIndex() const;
    QStringList episodeTitles() const;
    bool autoNext() const { return autoNext_; }
    void setAutoNext(bool on);
    bool creating() const { return creating_; }
    bool internalAvailable() const;
    bool kodikAvailable() const;
    bool friendsLoading() const { return friendsLoading_; }
    const std::optional<QString>& friendsError() const { return friendsError_; }
    QString friendsErrorText() const { return friendsError_.value_or(QString()); }
    bool hasFriendsError() const { return friendsError_.has_value(); }
    const QList<FriendEntry>& friends() const { return friends_; }
    QVariantList friendRows() const;
    int friendCount() const { return int(friends_.size()); }
    const QList<qint64>& selectedFriendIds() const { return selected_; }
    QVariantList selectedFriendRows() const;
    QVariantList selectedIdList() const;
    int maximum() const { return kWatchRoomInviteMaximum; }
    bool animationsEnabled() const;
    const std::optional<WatchRoomCreateResult>& created() const { return created_; }

    // The sheet's start: the player by what the title offers, and the friends.
    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();
    Task<void> loadFriends();
    Q_INVOKABLE void retryFriends() { (void)loadFriends(); }
    Task<void> openFriendPicker();
    Q_INVOKABLE void requestFriendPicker() { (void)openFriendPicker(); }
    // Replaces the choice by the first 20 of `ids`, in their order.
    void takePickedFriends(const QList<qint64>& ids);
    Q_INVOKABLE void removeFriend(double userId);
    Q_INVOKABLE void clearFriends();
    Task<void> createRoom();
    Q_INVOKABLE void requestCreate() { (void)createRoom(); }

signals:
    void changed();
    // The sheet closes with the room made (a WatchRoomCreateResult).
    void finished(const QVariant& result);

private:
    bool shown() const { return !disposed_; }
    void toast(const QString& text);

    Services services_;
    AnimeDetails title_;
    qint64 userId_ = 0;
    QPointer<QQuickItem> view_;
    bool started_ = false;
    bool disposed_ = false;
    WatchRoomPlayerType playerType_ = WatchRoomPlayerType::Internal;
    WatchRoomVisibility visibility_ = WatchRoomVisibility::Public;
    int episodeIndex_ = 0;
    bool creating_ = false;
    bool autoNext_ = true;
    bool friendsLoading_ = false;
    std::optional<QString> friendsError_;
    QList<FriendEntry> friends_;
    QList<qint64> selected_;
    std::optional<WatchRoomCreateResult> created_;
    quint64 friendsGeneration_ = 0;
};

class WatchRoomFriendPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList chosenIds READ chosenIdList WRITE setChosenIdList NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum NOTIFY changed)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)

public:
    explicit WatchRoomFriendPickerState(QObject* parent = nullptr);

    // A 4 s toast; none: showTextToast.
    void setToastForTesting(std::function<void(QString)> toast) { toast_ = std::move(toast); }

    const QList<qint64>& chosen() const { return chosen_; }
    QVariantList chosenIdList() const;
    // The copy it starts from.
    void setChosenIdList(const QVariantList& ids);
    int count() const { return int(chosen_.size()); }
    int maximum() const { return maximum_; }
    void setMaximum(int maximum);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    Q_INVOKABLE bool isChosen(double userId) const;
    Q_INVOKABLE void toggleFriend(double userId, bool chosen);
    Q_INVOKABLE void clear();

signals:
    void changed();

private:
    QList<qint64> chosen_;
    int maximum_ = kWatchRoomInviteMaximum;
    QPointer<QQuickItem> view_;
    std::function<void(QString)> toast_;
};

}  // namespace quorvinel
