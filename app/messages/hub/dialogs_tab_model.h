#pragma once

// The rows of the hub's personal dialogs tab and of its support page, built
// from the hub's state on every change: the pinned section, the dialogs of
// the chosen mode, the recent contacts, and the support dialogs.

#include "core/widgets/member_avatar.h"
#include "messages/hub/messages_hub_screen_state.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quorvinel {

struct DialogsTabRow {
    QString kind;  // "section", "pinned", "dialog" or "recent"
    QString rowKey;
    QString tileKey;
    qint64 peerId = 0;
    QString name;
    QString letterName;
    QString avatarUrl;
    MemberAvatar avatar;  // the peer's face, decorations included when the profile is known
    QString timeText;
    QString preview;
    qint64 unread = 0;
    std::optional<qint64> groupId;
    bool muted = false;
    QColor accent;  // invalid: the theme's primary colour
    int pinIndex = -1;  // among the shown pins, while they can be dragged
    bool operator==(const DialogsTabRow&) const = default;
};

// The rows of tab 0 (support false) or of the support page.
struct DialogsTabContent {
    QList<DialogsTabRow> rows;
    QString emptyText;  // translated; set when nothing is listed
    bool showsFooter = false;
    bool reorderable = false;
    bool showsBoard = false;
    QList<qint64> shownPinIds;
};
DialogsTabContent buildDialogsTab(const MessagesHubScreenState& hub, bool supportPage);

// The row's avatar: the profile's (cache-busted), else the row's own, else
// the cached one, normalised and trimmed.
QString dialogAvatarUrl(const std::optional<UserProfile>& profile, const std::optional<QString>& own,
                        const std::optional<QString>& cached);

class DialogsTabModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvinel::MessagesHubScreenState* hub READ hub WRITE setHub NOTIFY hubChanged)
    Q_PROPERTY(bool supportPage READ supportPage WRITE setSupportPage NOTIFY hubChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY contentChanged)
    Q_PROPERTY(bool showsFooter READ showsFooter NOTIFY contentChanged)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY contentChanged)
    Q_PROPERTY(bool showsBoard READ showsBoard NOTIFY contentChanged)
    Q_PROPERTY(QVariantList shownPinIds READ shownPinIds NOTIFY contentChanged)
    Q_PROPERTY(int count READ count NOTIFY contentChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        RowKeyRole,
        TileKeyRole,
        PeerIdRole,
        NameRole,
        LetterNameRole,
        AvatarUrlRole,
        TimeTextRole,
        PreviewRole,
        UnreadRole,
        GroupIdRole,
        MutedRole,
        AccentRole,
        HasAccentRole,
        PinIndexRole,
        AvatarRole,
    };

    explicit DialogsTabModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(content_.rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    MessagesHubScreenState* hub() const { return hub_; }
    void setHub(MessagesHubScreenState* hub);
    bool supportPage() const { return supportPage_; }
    void setSupportPage(bool support);
    const DialogsTabContent& content() const { return content_; }
    QString emptyText() const { return content_.emptyText; }
    bool showsFooter() const { return content_.showsFooter; }
    bool reorderable() const { return content_.reorderable; }
    bool showsBoard() const { return content_.showsBoard; }
    QVariantList shownPinIds() const;
    int count() const { return int(content_.rows.size()); }

    // A tap on a row: the dialog opens through the hub.
    Q_INVOKABLE void open(int row);
    // The row's actions button or long press: the dialog actions sheet.
    Q_INVOKABLE void openActions(int row);
    void rebuild();

signals:
    void hubChanged();
    void contentChanged();

private:
    QPointer<MessagesHubScreenState> hub_;
    QMetaObject::Connection hubConnection_;
    bool supportPage_ = false;
    DialogsTabContent content_;
};

}  // namespace quorvinel
