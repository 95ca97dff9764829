#pragma once

// The friends tab's view model, built from the hub's state on every change:
// the friend cards in display order, the stories strip, which of its states
// the tab is in and the empty card's text.

#include "messages/hub/messages_hub_screen_state.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvinel {

struct FriendCardRow {
    qint64 friendId = 0;
    QString name;
    QString avatarUrl;
    QString framePath;
    QString decorPath;
    bool online = false;
    QString subtitle;
    QString timeText;
    QString badge;
    QColor accent;  // invalid: the theme's primary colour
    bool operator==(const FriendCardRow&) const = default;
};

// The card of one visible friend: "В друзьях" and the friends-since time
// without a dialog, else the preview ("Нет сообщений" when blank) and the
// last message's time with the unread badge.
FriendCardRow friendCardRow(const FriendRow& row, const QDateTime& now);

class FriendsTabModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvinel::MessagesHubScreenState* hub READ hub WRITE setHub NOTIFY hubChanged)
    // "loading", "error" or "list".
    Q_PROPERTY(QString tabState READ tabState NOTIFY contentChanged)
    Q_PROPERTY(int count READ count NOTIFY contentChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY contentChanged)
    Q_PROPERTY(bool emptyOffersSuggestions READ emptyOffersSuggestions NOTIFY contentChanged)
    Q_PROPERTY(QVariantList stories READ stories NOTIFY contentChanged)
    // No story once loading has finished: the strip takes no room.
    Q_PROPERTY(bool storiesShown READ storiesShown NOTIFY contentChanged)
    Q_PROPERTY(int incomingRequests READ incomingRequests NOTIFY contentChanged)

public:
    enum Role {
        FriendIdRole = Qt::UserRole + 1,
        NameRole,
        AvatarUrlRole,
        FramePathRole,
        DecorPathRole,
        OnlineRole,
        SubtitleRole,
        TimeTextRole,
        BadgeRole,
        AccentRole,
        HasAccentRole,
        TabModelRole,
    };

    explicit FriendsTabModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    MessagesHubScreenState* hub() const { return hub_; }
    void setHub(MessagesHubScreenState* hub);
    const QList<FriendCardRow>& rows() const { return rows_; }
    QString tabState() const { return tabState_; }
    int count() const { return int(rows_.size()); }
    QString emptyText() const { return emptyText_; }
    bool emptyOffersSuggestions() const { return emptyOffersSuggestions_; }
    QVariantList stories() const { return stories_; }
    bool storiesShown() const { return storiesShown_; }
    int incomingRequests() const { return incomingRequests_; }

    void rebuild();
    // A tap on a card: the friend's dialog opens through the hub.
    Q_INVOKABLE void open(int row);
    // The card's actions button or long press: the friend's dialog actions.
    Q_INVOKABLE void openActions(int row);

signals:
    void hubChanged();
    void contentChanged();

private:
    QPointer<MessagesHubScreenState> hub_;
    QMetaObject::Connection hubConnection_;
    QList<FriendCardRow> rows_;
    QString tabState_ = QStringLiteral("list");
    QString emptyText_;
    bool emptyOffersSuggestions_ = false;
    QVariantList stories_;
    bool storiesShown_ = false;
    int incomingRequests_ = 0;
};

}  // namespace quorvinel
