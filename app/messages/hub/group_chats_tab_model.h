#pragma once

// The rows of the hub's group chats tab, built from the hub's state on
// every change: the pinned section (reorderable while nothing is searched),
// the other chats by the sort mode, archived chats left out, and the evening
// chat's hours in place of a preview.

#include "messages/hub/messages_hub_screen_state.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorvinel {

struct GroupChatsTabRow {
    QString kind;  // "section", "pinned" or "chat"
    QString rowKey;
    QString tileKey;
    qint64 chatId = 0;
    QString title;
    QString avatarUrl;
    QString timeText;
    QString subtitle;
    qint64 unread = 0;
    bool closed = false;
    bool evening = false;
    bool reminderOn = false;  // the evening chat's opening reminder
    bool muted = false;       // any other chat's local mute
    int pinIndex = -1;        // while the pinned rows can be dragged
    bool operator==(const GroupChatsTabRow&) const = default;
};

struct GroupChatsTabInputs {
    QList<GroupChat> rows;
    QList<PinnedGroupChat> pins;
    QSet<qint64> archived;
    MessageDialogSort sort = MessageDialogSort::Standard;
    QString query;
    qint64 created = 0;
    qint64 createLimit = 1;
    std::function<bool(qint64)> isOptedIn;
    std::function<bool(qint64)> isMuted;
};

struct GroupChatsTabContent {
    QList<GroupChatsTabRow> rows;
    QString emptyText;  // set when nothing is listed
    bool reorderable = false;
};

GroupChatsTabContent buildGroupChatsTab(const GroupChatsTabInputs& in);
GroupChatsTabInputs groupChatsTabInputs(const MessagesHubScreenState& hub);
// The empty tab's text (translated).
QString groupChatsEmptyTextFor(MessageDialogSort sort, qint64 created, qint64 createLimit);
// A chat row's second line: the evening chat's hours, else the preview.
QString groupChatSubtitle(const GroupChat& chat);
// Hour and minute in local time, whatever the day.
QString groupChatTimeText(const QDateTime& time);

class GroupChatsTabModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvinel::MessagesHubScreenState* hub READ hub WRITE setHub NOTIFY hubChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY contentChanged)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY contentChanged)
    Q_PROPERTY(int count READ count NOTIFY contentChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        RowKeyRole,
        TileKeyRole,
        ChatIdRole,
        TitleRole,
        AvatarUrlRole,
        TimeTextRole,
        SubtitleRole,
        UnreadRole,
        ClosedRole,
        EveningRole,
        ReminderOnRole,
        MutedRole,
        PinIndexRole,
    };

    explicit GroupChatsTabModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(content_.rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    MessagesHubScreenState* hub() const { return hub_; }
    void setHub(MessagesHubScreenState* hub);
    const GroupChatsTabContent& content() const { return content_; }
    QString emptyText() const { return content_.emptyText; }
    bool reorderable() const { return content_.reorderable; }
    int count() const { return int(content_.rows.size()); }
    void rebuild();

signals:
    void hubChanged();
    void contentChanged();

private:
    QPointer<MessagesHubScreenState> hub_;
    QMetaObject::Connection hubConnection_;
    GroupChatsTabContent content_;
};

}  // namespace quorvinel
