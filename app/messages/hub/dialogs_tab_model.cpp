#include "messages/hub/dialogs_tab_model.h"

#include "core/messages/conversation_mutes.h"
#include "core/messages/conversation_utils.h"
#include "core/messages/message_plain_text.h"
#include "core/net/site_url_normalisation.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "messages/hub/hub_lists.h"

namespace quorvinel {
namespace {

bool nonEmpty(const std::optional<QString>& text) { return text && !text->isEmpty(); }

struct RowContext {
    const MessagesHubScreenState& hub;
    qint64 selfId = 0;
    QString query;  // trimmed, lower-cased

    QString displayName(qint64 peerId, const QString& own) const {
        return peerId == selfId && selfId > 0 ? translateText(QStringLiteral("Сохраненные сообщения")) : own;
    }
    bool matches(const QString& name) const { return query.isEmpty() || name.toLower().contains(query); }
    std::optional<qint64> groupOf(qint64 peerId, std::optional<qint64> own) const {
        if (own) return own;
        const auto it = hub.peerGroupIds().constFind(peerId);
        return it == hub.peerGroupIds().constEnd() ? std::nullopt : std::optional<qint64>(*it);
    }
    std::optional<UserProfile> profileOf(qint64 peerId, const std::optional<UserProfile>& own) const {
        if (own) return own;
        const auto it = hub.peerProfiles().constFind(peerId);
        return it == hub.peerProfiles().constEnd() ? std::nullopt : std::optional<UserProfile>(*it);
    }
    std::optional<QString> cachedAvatar(qint64 peerId) const { return hub.peerAvatarUrls().value(peerId); }

    DialogsTabRow row(QString kind, qint64 peerId, const QString& ownName, const std::optional<UserProfile>& profile,
                      const std::optional<QString>& ownAvatar, std::optional<qint64> group) const {
        DialogsTabRow r;
        r.kind = std::move(kind);
        r.peerId = peerId;
        r.name = displayName(peerId, ownName);
        r.letterName = profile && !profile->name.isEmpty() ? profile->name : r.name;
        r.avatarUrl = dialogAvatarUrl(profile, ownAvatar, cachedAvatar(peerId));
        r.avatar = profile ? memberAvatarOf(*profile) : MemberAvatar{};
        r.avatar.name = r.letterName;
        r.avatar.photoUrl = r.avatarUrl;
        r.groupId = groupOf(peerId, group);
        r.muted = ChatMuteSettings::isPmPeerMuted(peerId);
        if (profile) r.accent = userAccentColor(profile->groupId, profile->groupTitle, QColor());
        return r;
    }
    DialogsTabRow dialogRow(const PmDialog& d) const {
        DialogsTabRow r = row(QStringLiteral("dialog"), d.peerId, d.peerName, profileOf(d.peerId, d.peer), d.avatar,
                              d.peerGroupId);
        r.timeText = formatConversationTime(d.lastMessageAt);
        r.preview = messagePreviewText(d.lastText, QString(), translateText(QStringLiteral("Переслано")));
        r.unread = d.unread;
        return r;
    }
};

}  // namespace

QString dialogAvatarUrl(const std::optional<UserProfile>& profile, const std::optional<QString>& own,
                        const std::optional<QString>& cached) {
    QString url;
    if (profile && profile->avatarUrl) {
        url = siteUrlWithAvatarCacheBust(profile->avatarUrl).value_or(*profile->avatarUrl);
    } else if (nonEmpty(own)) {
        url = normalizeMediaUrl(*own);
    } else if (nonEmpty(cached)) {
        url = normalizeMediaUrl(*cached);
    }
    return url.trimmed();
}

DialogsTabContent buildDialogsTab(const MessagesHubScreenState& hub, bool supportPage) {
    RowContext ctx{hub, UserSession::instance().currentUserId(), hub.messagesQuery().trimmed().toLower()};
    const MessageDialogSort sort = hub.dialogSort();
    DialogsTabContent out;

    if (supportPage) {
        QList<PmDialog> support;
        for (const PmDialog& d : hub.dialogRows()) {
            if (hub.isDialogArchived(d.peerId) || !hub.isSupportDialog(d)) continue;
            if (!ctx.matches(ctx.displayName(d.peerId, d.peerName)) || !hub.matchesDialogSort(d)) continue;
            support << d;
        }
        for (const PmDialog& d : sortDialogsForMode(support, sort)) out.rows << ctx.dialogRow(d);
        out.showsFooter = !out.rows.isEmpty();
        out.showsBoard = ctx.query.isEmpty() ||
                         (hub.dialogRows().isEmpty() && (hub.dialogsLoading() || hub.dialogsError()));
        if (out.rows.isEmpty()) out.emptyText = translateText(supportEmptyText(sort));
        return out;
    }

    QList<PmDialog> visible;
    QSet<qint64> listed;
    for (const PmDialog& d : hub.dialogRows()) {
        if (hub.isDialogArchived(d.peerId) || hub.isSupportDialog(d)) continue;
        visible << d;
        listed.insert(d.peerId);
    }
    QSet<qint64> pinnedIds;
    for (const PinnedPmPeer& pin : hub.pins().pmPeers) {
        listed.insert(pin.peerId);
        pinnedIds.insert(pin.peerId);
    }

    if (sort == MessageDialogSort::RecentOnly) {
        for (const RecentPmUser& contact : hub.recentPeers()) {
            if (hub.isDialogArchived(contact.peerId) || listed.contains(contact.peerId)) continue;
            if (isSupportGroup(ctx.groupOf(contact.peerId, contact.groupId))) continue;
            if (!ctx.matches(ctx.displayName(contact.peerId, contact.name))) continue;
            DialogsTabRow r = ctx.row(QStringLiteral("recent"), contact.peerId, contact.name,
                                      ctx.profileOf(contact.peerId, std::nullopt), contact.avatarUrl, contact.groupId);
            r.preview = translateText(QStringLiteral("Нет сообщений"));
            out.rows << r;
        }
    } else if (sort == MessageDialogSort::Standard) {
        QList<DialogsTabRow> pinned;
        for (const PinnedPmPeer& pin : hub.pins().pmPeers) {
            if (hub.isDialogArchived(pin.peerId) || isSupportGroup(ctx.groupOf(pin.peerId, pin.groupId))) continue;
            if (!ctx.matches(ctx.displayName(pin.peerId, pin.name))) continue;
            const auto match = std::find_if(hub.dialogRows().begin(), hub.dialogRows().end(),
                                            [&](const PmDialog& d) { return d.peerId == pin.peerId; });
            const bool hasDialog = match != hub.dialogRows().end();
            DialogsTabRow r = ctx.row(QStringLiteral("pinned"), pin.peerId, pin.name,
                                      ctx.profileOf(pin.peerId, hasDialog ? match->peer : std::nullopt),
                                      pin.avatarUrl, pin.groupId);
            if (hasDialog) {
                r.timeText = formatConversationTime(match->lastMessageAt);
                r.preview = messagePreviewText(match->lastText, QString(), translateText(QStringLiteral("Переслано")));
                r.unread = match->unread;
            }
            if (r.preview.isEmpty()) r.preview = translateText(QStringLiteral("Нет сообщений"));
            if (ctx.query.isEmpty()) {
                r.pinIndex = int(out.shownPinIds.size());
                r.rowKey = QStringLiteral("pin_pm_%1").arg(pin.peerId);
                r.tileKey = QStringLiteral("pin_pm_tile_%1").arg(pin.peerId);
            } else {
                r.tileKey = QStringLiteral("pin_pm_%1").arg(pin.peerId);
            }
            out.shownPinIds << pin.peerId;
            pinned << r;
        }
        QList<DialogsTabRow> regular;
        for (const PmDialog& d : visible) {
            if (pinnedIds.contains(d.peerId) || !ctx.matches(ctx.displayName(d.peerId, d.peerName))) continue;
            regular << ctx.dialogRow(d);
        }
        if (!pinned.isEmpty()) {
            DialogsTabRow section;
            section.kind = QStringLiteral("section");
            section.name = translateText(QStringLiteral("Закреплённые"));
            out.rows << section << pinned;
        }
        out.rows << regular;
        out.reorderable = !pinned.isEmpty() && ctx.query.isEmpty();
        out.showsFooter = !out.rows.isEmpty();
    } else {
        QList<PmDialog> shown;
        for (const PmDialog& d : visible)
            if (ctx.matches(ctx.displayName(d.peerId, d.peerName)) && hub.matchesDialogSort(d)) shown << d;
        for (const PmDialog& d : sortDialogsForMode(shown, sort)) out.rows << ctx.dialogRow(d);
        out.showsFooter = !out.rows.isEmpty();
    }
    if (out.rows.isEmpty()) out.emptyText = translateText(dialogsEmptyText(sort));
    return out;
}

QVariant DialogsTabModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= content_.rows.size()) return {};
    const DialogsTabRow& r = content_.rows[index.row()];
    switch (role) {
        case KindRole: return r.kind;
        case RowKeyRole: return r.rowKey;
        case TileKeyRole: return r.tileKey;
        case PeerIdRole: return double(r.peerId);
        case NameRole: return r.name;
        case LetterNameRole: return r.letterName;
        case AvatarUrlRole: return r.avatarUrl;
        case TimeTextRole: return r.timeText;
        case PreviewRole: return r.preview;
        case UnreadRole: return int(r.unread);
        case GroupIdRole: return r.groupId ? QVariant(double(*r.groupId)) : QVariant();
        case MutedRole: return r.muted;
        case AccentRole: return r.accent;
        case HasAccentRole: return r.accent.isValid();
        case PinIndexRole: return r.pinIndex;
        case AvatarRole: return r.avatar.toMap();
        default: return {};
    }
}

QHash<int, QByteArray> DialogsTabModel::roleNames() const {
    return {{KindRole, "kind"},         {RowKeyRole, "rowKey"},       {TileKeyRole, "tileKey"},
            {PeerIdRole, "peerId"},     {NameRole, "name"},           {LetterNameRole, "letterName"},
            {AvatarUrlRole, "avatarUrl"}, {TimeTextRole, "timeText"}, {PreviewRole, "preview"},
            {UnreadRole, "unread"},     {GroupIdRole, "groupId"},     {MutedRole, "muted"},
            {AccentRole, "accent"},     {HasAccentRole, "hasAccent"}, {PinIndexRole, "pinIndex"},
            {AvatarRole, "avatar"}};
}

void DialogsTabModel::setHub(MessagesHubScreenState* hub) {
    if (hub == hub_) return;
    disconnect(hubConnection_);
    hub_ = hub;
    if (hub_) hubConnection_ = connect(hub_, &MessagesHubScreenState::changed, this, &DialogsTabModel::rebuild);
    emit hubChanged();
    rebuild();
}

void DialogsTabModel::setSupportPage(bool support) {
    if (support == supportPage_) return;
    supportPage_ = support;
    emit hubChanged();
    rebuild();
}

QVariantList DialogsTabModel::shownPinIds() const {
    QVariantList ids;
    for (qint64 id : content_.shownPinIds) ids << double(id);
    return ids;
}

// Rows change in place, are added or taken at the end, and the view hears
// only of the rows that changed: a list keeps its scroll position over the
// 3 s refresh, and a resolved avatar updates its own row alone. The tab's
// other values are told only when one of them changed.
void DialogsTabModel::rebuild() {
    DialogsTabContent next = hub_ ? buildDialogsTab(*hub_, supportPage_) : DialogsTabContent();
    const qsizetype before = content_.rows.size();
    const qsizetype after = next.rows.size();
    const QList<std::pair<int, int>> changed = changedRowRuns(content_.rows, next.rows);
    const bool sameShown = after == before && next.emptyText == content_.emptyText &&
                           next.showsFooter == content_.showsFooter && next.reorderable == content_.reorderable &&
                           next.showsBoard == content_.showsBoard && next.shownPinIds == content_.shownPinIds;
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

void DialogsTabModel::open(int row) {
    if (!hub_ || row < 0 || row >= content_.rows.size()) return;
    const DialogsTabRow r = content_.rows[row];
    if (r.kind == u"section") return;
    const QPointer<MessagesHubScreenState> hub = hub_;
    const std::optional<QString> avatar = r.avatarUrl.isEmpty() ? std::nullopt : std::optional<QString>(r.avatarUrl);
    launch([hub, r, avatar]() -> Task<void> {
        if (hub) co_await hub->openPmDialog(avatar, r.peerId, r.name, int(r.unread), std::nullopt, r.groupId);
    });
}

void DialogsTabModel::openActions(int row) {
    if (!hub_ || row < 0 || row >= content_.rows.size()) return;
    const DialogsTabRow& r = content_.rows[row];
    if (r.kind == u"section") return;
    hub_->openDialogActions(!supportPage_, r.avatarUrl, r.groupId ? QVariant(double(*r.groupId)) : QVariant(),
                            double(r.peerId), r.name);
}

}  // namespace quorvinel

#include "moc_dialogs_tab_model.cpp"
