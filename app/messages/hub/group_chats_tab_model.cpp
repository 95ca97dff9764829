#include "messages/hub/group_chats_tab_model.h"

#include "core/messages/conversation_mutes.h"
#include "core/messages/message_plain_text.h"
#include "core/texts/translate.h"
#include "messages/hub/hub_lists.h"
#include "messages/starts/evening_chat_rules_view_state.h"

#include <algorithm>

namespace quorvinel {
namespace {

GroupChatsTabRow chatRow(const GroupChatsTabInputs& in, const GroupChat& chat, bool pinned) {
    GroupChatsTabRow r;
    r.kind = pinned ? QStringLiteral("pinned") : QStringLiteral("chat");
    r.chatId = chat.id;
    r.rowKey = (pinned ? QStringLiteral("pin_chat_") : QStringLiteral("chat_")) + QString::number(chat.id);
    r.tileKey = pinned ? QStringLiteral("pin_chat_tile_") + QString::number(chat.id) : r.rowKey;
    r.title = chat.title;
    r.avatarUrl = siteUrlWithAvatarCacheBust(chat.avatar).value_or(chat.avatar.value_or(QString())).trimmed();
    r.timeText = groupChatTimeText(chat.lastMessageAt);
    r.subtitle = groupChatSubtitle(chat);
    r.unread = chat.unread;
    r.closed = chat.isClosed;
    r.evening = chat.isEveningChat();
    r.reminderOn = r.evening && in.isOptedIn && in.isOptedIn(chat.id);
    r.muted = !r.evening && in.isMuted && in.isMuted(chat.id);
    return r;
}

qint64 secondsOf(const GroupChat& chat) {
    return chat.lastMessageAt.isValid() ? chat.lastMessageAt.toSecsSinceEpoch() : 0;
}

}  // namespace

QString groupChatTimeText(const QDateTime& time) {
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("HH:mm")) : QString();
}

QString groupChatSubtitle(const GroupChat& chat) {
    if (chat.isEveningChat()) return eveningChatHoursText(chat);
    const QString preview = messagePreviewText(chat.lastText, QString(), translateText(QStringLiteral("Переслано")));
    if (!preview.isEmpty()) return preview;
    return translateText(chat.lastMessageId < 1 ? QStringLiteral("Нет сообщений") : QStringLiteral("Сообщение"));
}

QString groupChatsEmptyTextFor(MessageDialogSort sort, qint64 created, qint64 createLimit) {
    if (sort == MessageDialogSort::UnreadOnly) return translateText(QStringLiteral("Непрочитанных бесед пока нет"));
    if (sort == MessageDialogSort::ReadOnly) return translateText(QStringLiteral("Прочитанных бесед пока нет"));
    return translateTextWith(QStringLiteral("Бесед пока нет.\nМожно создать: {created} / {limit}"),
                             {{QStringLiteral("created"), created}, {QStringLiteral("limit"), createLimit}});
}

GroupChatsTabContent buildGroupChatsTab(const GroupChatsTabInputs& in) {
    GroupChatsTabContent out;
    const QString query = in.query.trimmed().toLower();
    QList<GroupChat> visible;
    for (const GroupChat& chat : in.rows) {
        if (in.archived.contains(chat.id)) continue;
        if (!query.isEmpty() && !chat.title.toLower().contains(query)) continue;
        visible << chat;
    }
    if (in.sort == MessageDialogSort::Standard) {
        QList<GroupChat> pinned;
        for (const PinnedGroupChat& pin : in.pins) {
            const auto it = std::find_if(visible.begin(), visible.end(),
                                         [&](const GroupChat& c) { return c.id == pin.chatId; });
            if (it != visible.end()) pinned << *it;
        }
        QSet<qint64> pinnedIds;
        for (const GroupChat& c : pinned) pinnedIds.insert(c.id);
        if (!pinned.isEmpty()) {
            GroupChatsTabRow section;
            section.kind = QStringLiteral("section");
            section.rowKey = QStringLiteral("pinned_chats_section");
            section.title = translateText(QStringLiteral("Закреплённые"));
            out.rows << section;
            out.reorderable = query.isEmpty();
            for (int i = 0; i < pinned.size(); ++i) {
                GroupChatsTabRow row = chatRow(in, pinned[i], true);
                if (out.reorderable) row.pinIndex = i;
                out.rows << row;
            }
        }
        for (const GroupChat& chat : visible) {
            if (!pinnedIds.contains(chat.id)) out.rows << chatRow(in, chat, false);
        }
    } else {
        QList<GroupChat> shown;
        for (const GroupChat& chat : visible) {
            if (in.sort == MessageDialogSort::UnreadOnly && chat.unread < 1) continue;
            if (in.sort == MessageDialogSort::ReadOnly && chat.unread > 0) continue;
            shown << chat;
        }
        if (in.sort == MessageDialogSort::NewestFirst || in.sort == MessageDialogSort::OldestFirst) {
            const bool newest = in.sort == MessageDialogSort::NewestFirst;
            std::stable_sort(shown.begin(), shown.end(), [newest](const GroupChat& a, const GroupChat& b) {
                return newest ? secondsOf(a) > secondsOf(b) : secondsOf(a) < secondsOf(b);
            });
        }
        for (const GroupChat& chat : shown) out.rows << chatRow(in, chat, false);
    }
    if (out.rows.isEmpty()) out.emptyText = groupChatsEmptyTextFor(in.sort, in.created, in.createLimit);
    return out;
}

GroupChatsTabInputs groupChatsTabInputs(const MessagesHubScreenState& hub) {
    GroupChatsTabInputs in;
    in.rows = hub.groupChatRows();
    in.pins = hub.pins().groupChats;
    for (const ArchivedGroupChat& entry : hub.archive().chat) in.archived.insert(entry.id);
    in.sort = hub.dialogSort();
    in.query = hub.messagesQuery();
    in.created = hub.groupChatsCreated();
    in.createLimit = hub.groupChatCreateLimit();
    in.isOptedIn = [](qint64 id) { return EveningChatRegistry::isOptedIn(id); };
    in.isMuted = [](qint64 id) { return ChatMuteSettings::isGroupChatMuted(id); };
    return in;
}

QVariant GroupChatsTabModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= content_.rows.size()) return {};
    const GroupChatsTabRow& r = content_.rows[index.row()];
    switch (role) {
        case KindRole: return r.kind;
        case RowKeyRole: return r.rowKey;
        case TileKeyRole: return r.tileKey;
        case ChatIdRole: return double(r.chatId);
        case TitleRole: return r.title;
        case AvatarUrlRole: return r.avatarUrl;
        case TimeTextRole: return r.timeText;
        case SubtitleRole: return r.subtitle;
        case UnreadRole: return int(r.unread);
        case ClosedRole: return r.closed;
        case EveningRole: return r.evening;
        case ReminderOnRole: return r.reminderOn;
        case MutedRole: return r.muted;
        case PinIndexRole: return r.pinIndex;
        default: return {};
    }
}

QHash<int, QByteArray> GroupChatsTabModel::roleNames() const {
    return {{KindRole, "kind"},         {RowKeyRole, "rowKey"},     {TileKeyRole, "tileKey"},
            {ChatIdRole, "chatId"},     {TitleRole, "title"},       {AvatarUrlRole, "avatarUrl"},
            {TimeTextRole, "timeText"}, {SubtitleRole, "subtitle"}, {UnreadRole, "unread"},
            {ClosedRole, "closed"},     {EveningRole, "evening"},   {ReminderOnRole, "reminderOn"},
            {MutedRole, "muted"},       {PinIndexRole, "pinIndex"}};
}

void GroupChatsTabModel::setHub(MessagesHubScreenState* hub) {
    if (hub == hub_) return;
    disconnect(hubConnection_);
    hub_ = hub;
    if (hub_) hubConnection_ = connect(hub_, &MessagesHubScreenState::changed, this, &GroupChatsTabModel::rebuild);
    emit hubChanged();
    rebuild();
}

// Rows change in place, are added or taken at the end, and the view hears
// only of the rows that changed: a list keeps its scroll position over the
// 3 s refresh, and a changed unread count remakes no row. The tab's other
// values are told only when one of them changed.
void GroupChatsTabModel::rebuild() {
    GroupChatsTabContent next = hub_ ? buildGroupChatsTab(groupChatsTabInputs(*hub_)) : GroupChatsTabContent();
    const qsizetype before = content_.rows.size();
    const qsizetype after = next.rows.size();
    const QList<std::pair<int, int>> changed = changedRowRuns(content_.rows, next.rows);
    const bool sameShown =
        after == before && next.emptyText == content_.emptyText && next.reorderable == content_.reorderable;
    if (after > before) {
        beginInsertRows({}, int(before), int(after - 1));
        content_ = std::move(next);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, int(after), int(before - 1));
        content_ = std::move(next);
        endRemoveRows();
    } else {
        content_ = std::move(next);
    }
    for (const auto& [first, last] : changed) emit dataChanged(index(first), index(last));
    if (!sameShown) emit contentChanged();
}

}  // namespace quorvinel

#include "moc_group_chats_tab_model.cpp"
