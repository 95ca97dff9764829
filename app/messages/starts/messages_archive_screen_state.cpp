#include "messages/starts/messages_archive_screen_state.h"

#include "core/async/async.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_refresher.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversation_utils.h"
#include "core/messages/message_plain_text.h"
#include "core/messages/messages_api.h"
#include "core/net/site_url_normalisation.h"
#include "core/profile/user_profile_fetch.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "core/widgets/member_avatar.h"
#include "messages/shared/chat_pages.h"
#include "messages/shared/conversation_switch.h"

#include <QPointer>

namespace quorvinel {
namespace {

const QUrl kPmDialogScreen(QStringLiteral("qrc:/Quorvinel/Messages/PmDialogScreen.qml"));
const QUrl kGroupChatScreen(QStringLiteral("qrc:/Quorvinel/GroupChats/GroupChatScreen.qml"));

QDateTime archivedTime(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

// A list row without a time of its own (none, or the epoch) shows the
// archived-at time instead of 1 January 1970.
bool hasOwnTime(const QDateTime& time) { return time.isValid() && time.toSecsSinceEpoch() > 0; }

QString previewOr(const QString& lastText, const QString& blank) {
    const QString preview = messagePreviewText(lastText, QString(), translateText(QStringLiteral("Переслано")));
    return preview.trimmed().isEmpty() ? blank : preview;
}

std::optional<MessagesArchiveLoads>& testLoads() {
    static std::optional<MessagesArchiveLoads> loads;
    return loads;
}

template <typename F>
void fillUnset(F& member, const F& fallback) {
    if (!member) member = fallback;
}

}  // namespace

MessagesArchiveLoads MessagesArchiveLoads::defaults() {
    MessagesArchiveLoads loads;
    loads.archive = [] { return MessagesArchive::load(); };
    loads.dialogs = [](qint64 userId) {
        return MessagesApi::getPmDialogs(MessagesArchiveScreenState::kListLimit, 0, userId);
    };
    loads.chats = [](qint64 userId) {
        return MessagesApi::getGroupChats(MessagesArchiveScreenState::kListLimit, 0, userId);
    };
    loads.profile = [](qint64 userId) { return fetchUserProfileById(userId); };
    loads.removePmPeer = [](qint64 peerId) { return MessagesArchive::removePmPeer(peerId); };
    loads.removeGroupChat = [](qint64 chatId) { return MessagesArchive::removeGroupChat(chatId); };
    loads.setPmPeerMuted = [](qint64 peerId, bool muted) { return ChatMuteSettings::setPmPeerMuted(peerId, muted); };
    loads.setGroupChatMuted = [](qint64 chatId, bool muted) {
        return ChatMuteSettings::setGroupChatMuted(chatId, muted);
    };
    loads.setPmPushMute = [](bool muted, qint64 peerId, qint64 userId) {
        return MessagesApi::setPmPushMute(muted, peerId, userId);
    };
    loads.setGroupChatPushMute = [](qint64 chatId, bool muted, qint64 userId) {
        return MessagesApi::setGroupChatPushMute(chatId, muted, userId);
    };
    loads.openPmDialog = [](qint64 peerId, QString name, QString avatar, std::optional<qint64> groupId) {
        return untilDestroyed(pushPageOnNavigator(
            kPmDialogScreen, {{QStringLiteral("peerId"), double(peerId)},
                              {QStringLiteral("peerName"), name},
                              {QStringLiteral("peerAvatarUrl"), avatar},
                              {QStringLiteral("peerGroupId"), groupId ? QVariant(double(*groupId)) : QVariant()},
                              {QStringLiteral("unreadCount"), 0},
                              {QStringLiteral("railRows"), QVariantList()},
                              {QStringLiteral("railShowsFriends"), false}}));
    };
    loads.openGroupChat = [](qint64 chatId, QString title, QString avatar) {
        return untilDestroyed(pushPageOnNavigator(kGroupChatScreen, {{QStringLiteral("chatId"), double(chatId)},
                                                                     {QStringLiteral("title"), title},
                                                                     {QStringLiteral("avatar"), avatar}}));
    };
    return loads;
}

void MessagesArchiveLoads::setForTesting(std::optional<MessagesArchiveLoads> loads) { testLoads() = std::move(loads); }

MessagesArchiveLoads MessagesArchiveLoads::current() { return testLoads() ? *testLoads() : defaults(); }

// ---- rows

QString ArchivedPmPeerRow::name() const {
    if (profile) return profile->name;
    if (dialog) return dialog->peerName;
    return entry.name;
}

QString ArchivedPmPeerRow::avatarUrl() const {
    if (profile) {
        if (const auto url = siteUrlWithAvatarCacheBust(profile->avatarUrl)) return *url;
    }
    if (dialog && dialog->avatar) return *dialog->avatar;
    return entry.avatar.value_or(QString());
}

QDateTime ArchivedPmPeerRow::time() const {
    if (dialog && hasOwnTime(dialog->lastMessageAt)) return dialog->lastMessageAt;
    return archivedTime(entry.archivedAt);
}

QString ArchivedPmPeerRow::subtitle() const {
    if (!dialog) return translateText(QStringLiteral("Диалог находится в архиве"));
    return previewOr(dialog->lastText, translateText(QStringLiteral("Диалог в архиве")));
}

std::optional<qint64> ArchivedPmPeerRow::groupId() const {
    if (dialog && dialog->peerGroupId) return dialog->peerGroupId;
    if (profile) return profile->groupId;
    return std::nullopt;
}

QVariantMap ArchivedPmPeerRow::avatarView() const {
    const QString fallback = normalizeMediaUrl(avatarUrl().trimmed());
    if (!profile) {
        return {{QStringLiteral("photoUrl"), fallback}, {QStringLiteral("placeholderName"), name()},
                {QStringLiteral("framePath"), QString()}, {QStringLiteral("decorationPath"), QString()}};
    }
    const MemberAvatar face = memberAvatarOf(*profile, fallback);
    return {{QStringLiteral("photoUrl"), face.photoUrl},
            {QStringLiteral("placeholderName"), profile->name},
            {QStringLiteral("framePath"), face.framePath},
            {QStringLiteral("decorationPath"), face.decorationPath}};
}

QString ArchivedGroupChatRow::title() const { return chat ? chat->title : entry.title; }

QString ArchivedGroupChatRow::avatarUrl() const {
    if (chat) {
        if (const auto url = siteUrlWithAvatarCacheBust(chat->avatar)) return *url;
    }
    return entry.avatar.value_or(QString());
}

QDateTime ArchivedGroupChatRow::time() const {
    if (chat && hasOwnTime(chat->lastMessageAt)) return chat->lastMessageAt;
    return archivedTime(entry.archivedAt);
}

QString ArchivedGroupChatRow::subtitle() const {
    const QString away = translateText(QStringLiteral("Беседа находится в архиве"));
    return chat ? previewOr(chat->lastText, away) : away;
}

// ---- the state

MessagesArchiveScreenState::MessagesArchiveScreenState(QObject* parent)
    : MessagesArchiveScreenState(MessagesArchiveLoads::current(), parent) {}

MessagesArchiveScreenState::MessagesArchiveScreenState(MessagesArchiveLoads loads, QObject* parent)
    : QObject(parent), loads_(std::move(loads)) {
    const MessagesArchiveLoads fallback = MessagesArchiveLoads::defaults();
    fillUnset(loads_.archive, fallback.archive);
    fillUnset(loads_.dialogs, fallback.dialogs);
    fillUnset(loads_.chats, fallback.chats);
    fillUnset(loads_.profile, fallback.profile);
    fillUnset(loads_.removePmPeer, fallback.removePmPeer);
    fillUnset(loads_.removeGroupChat, fallback.removeGroupChat);
    fillUnset(loads_.setPmPeerMuted, fallback.setPmPeerMuted);
    fillUnset(loads_.setGroupChatMuted, fallback.setGroupChatMuted);
    fillUnset(loads_.setPmPushMute, fallback.setPmPushMute);
    fillUnset(loads_.setGroupChatPushMute, fallback.setGroupChatPushMute);
    fillUnset(loads_.openPmDialog, fallback.openPmDialog);
    fillUnset(loads_.openGroupChat, fallback.openGroupChat);
}

void MessagesArchiveScreenState::start() {
    if (started_) return;
    started_ = true;
    refreshDecorCatalogThen(this, [this] { rebuild(); });
    reload();
}

void MessagesArchiveScreenState::reload() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadArchive();
    });
}

void MessagesArchiveScreenState::rebuild() {
    if (!mounted_) return;
    ++buildCount_;
    emit changed();
}

void MessagesArchiveScreenState::onSearchChanged(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == filterText_) return;
    filterText_ = trimmed;
    rebuild();
}

void MessagesArchiveScreenState::dismissUsersHint() {
    usersHintDismissed_ = true;
    rebuild();
}

void MessagesArchiveScreenState::dismissChatsHint() {
    chatsHintDismissed_ = true;
    rebuild();
}

Task<void> MessagesArchiveScreenState::loadArchive() {
    QPointer<MessagesArchiveScreenState> self(this);
    const quint64 gen = ++generation_;
    loading_ = true;
    loadError_.reset();
    rebuild();
    const MessagesArchiveLoads loads = loads_;
    QHash<qint64, UserProfile> profiles = profiles_;
    try {
        MessagesArchive archive = co_await loads.archive();
        if (!self || gen != self->generation_) co_return;
        QList<PmDialog> dialogs;
        QList<GroupChat> chats;
        const qint64 userId = UserSession::instance().currentUserId();
        if (userId > 0) {
            // Both lists at once; either failing fails the load.
            Task<QList<PmDialog>> dialogsLoad = loads.dialogs(userId);
            Task<QList<GroupChat>> chatsLoad = loads.chats(userId);
            std::exception_ptr failure;
            try {
                dialogs = co_await dialogsLoad;
            } catch (...) {
                failure = std::current_exception();
            }
            try {
                chats = co_await chatsLoad;
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
            if (!self || gen != self->generation_) co_return;
            if (failure) std::rethrow_exception(failure);
            QHash<qint64, const PmDialog*> byPeer;
            for (const PmDialog& dialog : dialogs) byPeer.insert(dialog.peerId, &dialog);
            for (const ArchivedConversation& entry : archive.pm) {
                if (profiles.contains(entry.id)) continue;
                const PmDialog* dialog = byPeer.value(entry.id);
                if (dialog && dialog->peer) {
                    profiles.insert(entry.id, *dialog->peer);
                    continue;
                }
                try {
                    const UserProfile profile = co_await loads.profile(entry.id);
                    if (!self || gen != self->generation_) co_return;
                    profiles.insert(entry.id, profile);
                } catch (...) {
                    // That peer stays without a profile.
                    if (!self || gen != self->generation_) co_return;
                }
            }
        }
        if (!self || gen != self->generation_) co_return;
        self->archive_ = std::move(archive);
        self->dialogs_ = std::move(dialogs);
        self->chats_ = std::move(chats);
        self->profiles_ = std::move(profiles);
    } catch (...) {
        if (!self || gen != self->generation_) co_return;
        self->loadError_ = stripExceptionPrefix(std::current_exception());
    }
    if (!self || gen != self->generation_) co_return;
    self->loading_ = false;
    self->rebuild();
}

bool MessagesArchiveScreenState::matches(const QString& archived, const std::optional<QString>& live) const {
    if (filterText_.isEmpty()) return true;
    const QString query = filterText_.toLower();
    return archived.toLower().contains(query) || (live && live->toLower().contains(query));
}

QList<ArchivedPmPeerRow> MessagesArchiveScreenState::pmRows() const {
    QList<ArchivedPmPeerRow> rows;
    for (const ArchivedConversation& entry : archive_.pm) {
        ArchivedPmPeerRow row{entry, std::nullopt, std::nullopt};
        for (const PmDialog& dialog : dialogs_) {
            if (dialog.peerId == entry.id) {
                row.dialog = dialog;
                break;
            }
        }
        if (row.dialog && row.dialog->peer) row.profile = row.dialog->peer;
        else if (profiles_.contains(entry.id)) row.profile = profiles_.value(entry.id);
        if (!matches(entry.name, row.dialog ? std::optional<QString>(row.dialog->peerName) : std::nullopt)) continue;
        rows << std::move(row);
    }
    return rows;
}

QList<ArchivedGroupChatRow> MessagesArchiveScreenState::chatRows() const {
    QList<ArchivedGroupChatRow> rows;
    for (const ArchivedGroupChat& entry : archive_.chat) {
        ArchivedGroupChatRow row{entry, std::nullopt};
        for (const GroupChat& chat : chats_) {
            if (chat.id == entry.id) {
                row.chat = chat;
                break;
            }
        }
        if (!matches(entry.title, row.chat ? std::optional<QString>(row.chat->title) : std::nullopt)) continue;
        rows << std::move(row);
    }
    return rows;
}

QVariantList MessagesArchiveScreenState::qmlPmRows() const {
    QVariantList out;
    for (const ArchivedPmPeerRow& row : pmRows()) {
        out << QVariantMap{{QStringLiteral("id"), double(row.entry.id)},
                           {QStringLiteral("name"), row.name()},
                           {QStringLiteral("avatar"), row.avatarView()},
                           {QStringLiteral("time"), formatConversationTime(row.time())},
                           {QStringLiteral("subtitle"), row.subtitle()}};
    }
    return out;
}

QVariantList MessagesArchiveScreenState::qmlChatRows() const {
    QVariantList out;
    for (const ArchivedGroupChatRow& row : chatRows()) {
        const QString photo = normalizeMediaUrl(row.avatarUrl().trimmed());
        out << QVariantMap{{QStringLiteral("id"), double(row.entry.id)},
                           {QStringLiteral("name"), row.title()},
                           {QStringLiteral("avatar"),
                            QVariantMap{{QStringLiteral("photoUrl"), photo},
                                        {QStringLiteral("placeholderName"), row.title()},
                                        {QStringLiteral("framePath"), QString()},
                                        {QStringLiteral("decorationPath"), QString()}}},
                           {QStringLiteral("time"), formatConversationTime(row.time())},
                           {QStringLiteral("subtitle"), row.subtitle()}};
    }
    return out;
}

Task<void> MessagesArchiveScreenState::openPmPeer(qint64 peerId) {
    QPointer<MessagesArchiveScreenState> self(this);
    for (const ArchivedPmPeerRow& row : pmRows()) {
        if (row.entry.id != peerId) continue;
        const auto open = loads_.openPmDialog;
        co_await open(peerId, row.name(), row.avatarUrl(), row.groupId());
        if (self && self->mounted_) co_await self->loadArchive();
        co_return;
    }
}

Task<void> MessagesArchiveScreenState::openGroupChat(qint64 chatId) {
    QPointer<MessagesArchiveScreenState> self(this);
    for (const ArchivedGroupChatRow& row : chatRows()) {
        if (row.entry.id != chatId) continue;
        const auto open = loads_.openGroupChat;
        co_await open(chatId, row.title(), row.avatarUrl());
        if (self && self->mounted_) co_await self->loadArchive();
        co_return;
    }
}

void MessagesArchiveScreenState::openPmPeerFromView(double peerId) {
    launch([self = QPointer(this), id = qint64(peerId)]() -> Task<void> {
        if (self) co_await self->openPmPeer(id);
    });
}

void MessagesArchiveScreenState::openGroupChatFromView(double chatId) {
    launch([self = QPointer(this), id = qint64(chatId)]() -> Task<void> {
        if (self) co_await self->openGroupChat(id);
    });
}

Task<void> MessagesArchiveScreenState::restorePmPeer(qint64 peerId) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return;
    QPointer<MessagesArchiveScreenState> self(this);
    const MessagesArchiveLoads loads = loads_;
    bool mutedBefore = false;
    for (const ArchivedConversation& entry : archive_.pm) {
        if (entry.id == peerId) mutedBefore = entry.mutedBeforeArchive;
    }
    try {
        if (!mutedBefore) {
            co_await loads.setPmPeerMuted(peerId, false);
            try {
                co_await loads.setPmPushMute(false, peerId, userId);
            } catch (...) {
                // The server's mute is best effort.
            }
        }
        MessagesArchive archive = co_await loads.removePmPeer(peerId);
        if (!self || !self->mounted_) co_return;
        self->archive_ = std::move(archive);
        self->rebuild();
        emit self->toastRequested(translateText(QStringLiteral("Диалог возвращён из архива.")));
    } catch (...) {
        if (self && self->mounted_) emit self->toastRequested(translateText(stripExceptionPrefix(std::current_exception())));
    }
}

Task<void> MessagesArchiveScreenState::restoreGroupChat(qint64 chatId) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return;
    QPointer<MessagesArchiveScreenState> self(this);
    const MessagesArchiveLoads loads = loads_;
    bool mutedBefore = false;
    for (const ArchivedGroupChat& entry : archive_.chat) {
        if (entry.id == chatId) mutedBefore = entry.mutedBeforeArchive;
    }
    try {
        if (!mutedBefore) {
            co_await loads.setGroupChatMuted(chatId, false);
            try {
                co_await loads.setGroupChatPushMute(chatId, false, userId);
            } catch (...) {
                // The server's mute is best effort.
            }
        }
        MessagesArchive archive = co_await loads.removeGroupChat(chatId);
        if (!self || !self->mounted_) co_return;
        self->archive_ = std::move(archive);
        self->rebuild();
        emit self->toastRequested(translateText(QStringLiteral("Беседа возвращена из архива.")));
    } catch (...) {
        if (self && self->mounted_) emit self->toastRequested(translateText(stripExceptionPrefix(std::current_exception())));
    }
}

void MessagesArchiveScreenState::restorePmPeerFromView(double peerId) {
    launch([self = QPointer(this), id = qint64(peerId)]() -> Task<void> {
        if (self) co_await self->restorePmPeer(id);
    });
}

void MessagesArchiveScreenState::restoreGroupChatFromView(double chatId) {
    launch([self = QPointer(this), id = qint64(chatId)]() -> Task<void> {
        if (self) co_await self->restoreGroupChat(id);
    });
}

}  // namespace quorvinel

#include "moc_messages_archive_screen_state.cpp"
