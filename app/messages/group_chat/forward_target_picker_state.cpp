#include "messages/group_chat/forward_target_picker_state.h"

#include "core/async/async.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/errors.h"
#include "core/messages/conversation_utils.h"
#include "core/messages/message_plain_text.h"
#include "core/messages/messages_api.h"
#include "core/net/site_url_normalisation.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "core/widgets/member_avatar.h"

#include <QPointer>

namespace quorvinel {
namespace {

ForwardTargetLoaders& loadersForTesting() {
    static ForwardTargetLoaders loaders;
    return loaders;
}

QString firstLetterOf(const QString& title) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("?");
    const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

}  // namespace

ForwardTargetLoaders ForwardTargetLoaders::server() {
    ForwardTargetLoaders loaders;
    loaders.dialogs = [](int limit, int start, qint64 userId) { return MessagesApi::getPmDialogs(limit, start, userId); };
    loaders.chats = [](int limit, int start, qint64 userId) { return MessagesApi::getGroupChats(limit, start, userId); };
    return loaders;
}

ForwardTargetPickerState::ForwardTargetPickerState(QObject* parent) : QObject(parent) {
    const ForwardTargetLoaders server = ForwardTargetLoaders::server();
    const ForwardTargetLoaders& fake = loadersForTesting();
    loaders_.dialogs = fake.dialogs ? fake.dialogs : server.dialogs;
    loaders_.chats = fake.chats ? fake.chats : server.chats;
}

ForwardTargetPickerState::~ForwardTargetPickerState() { alive_ = false; }

void ForwardTargetPickerState::setLoadersForTesting(ForwardTargetLoaders loaders) {
    loadersForTesting() = std::move(loaders);
}

void ForwardTargetPickerState::start() {
    if (started_) return;
    started_ = true;
    QPointer<ForwardTargetPickerState> self(this);
    // Avatar frames resolve once the catalogue is known.
    launch([self]() -> Task<void> {
        try {
            co_await ProfileDecorCatalog::refresh(false);
        } catch (...) {
        }
        if (self) emit self->changed();
    });
    refresh();
}

void ForwardTargetPickerState::refresh() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadForwardTargets();
    });
}

Task<void> ForwardTargetPickerState::loadForwardTargets() {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return;
    QPointer<ForwardTargetPickerState> self(this);
    loading_ = true;
    error_.reset();
    emit changed();
    const ForwardTargetLoaders loaders = loaders_;
    try {
        QList<PmDialog> dialogs = co_await loaders.dialogs(kLimit, 0, userId);
        if (!self) co_return;
        QList<GroupChat> chats = co_await loaders.chats(kLimit, 0, userId);
        if (!self) co_return;
        dialogs_ = std::move(dialogs);
        chats_ = std::move(chats);
    } catch (...) {
        if (!self) co_return;
        error_ = stripExceptionPrefix(std::current_exception());
    }
    loading_ = false;
    emit changed();
}

bool ForwardTargetPickerState::hasOwnEntry() const { return UserSession::instance().currentUserId() > 0; }

QVariantMap ForwardTargetPickerState::ownRow() const {
    const auto& account = UserSession::instance().current();
    if (!account) return {};
    // The account's avatar field as an avatar address; a value that reads as
    // none is shown as stored.
    QString avatar;
    if (account->avatarUrl) {
        avatar = siteUrlWithAvatarCacheBust(normalizeAvatarUrl(*account->avatarUrl)).value_or(QString()).trimmed();
        if (avatar.isEmpty()) avatar = normalizeMediaUrl(*account->avatarUrl);
    }
    const std::optional<QString> decoration = profileAvatarKeyOf(*account);
    const std::optional<QString> frame = profileFrameKeyOf(*account);
    return {{QStringLiteral("id"), double(account->id)},
            {QStringLiteral("title"), translateText(QStringLiteral("Сохраненные сообщения"))},
            {QStringLiteral("subtitle"), translateText(QStringLiteral("Отправить себе"))},
            {QStringLiteral("avatarUrl"), avatar},
            {QStringLiteral("letter"), translateText(QStringLiteral("Вы"))},
            {QStringLiteral("decorationPath"),
             decoration ? profileAvatarAssetPath(*decoration).value_or(QString()) : QString()},
            {QStringLiteral("framePath"), frame ? profileFrameAssetPath(*frame).value_or(QString()) : QString()},
            {QStringLiteral("group"), false}};
}

QVariantList ForwardTargetPickerState::chatRows() const {
    QVariantList out;
    for (const GroupChat& chat : chats_) {
        const QString avatar = siteUrlWithAvatarCacheBust(chat.avatar).value_or(QString());
        out << QVariantMap{{QStringLiteral("id"), double(chat.id)},
                           {QStringLiteral("title"), translateText(chat.title)},
                           {QStringLiteral("rawTitle"), chat.title},
                           {QStringLiteral("avatarUrl"), avatar.trimmed()},
                           {QStringLiteral("letter"), translateText(firstLetterOf(chat.title))},
                           {QStringLiteral("subtitle"),
                            translateTextWith(QStringLiteral("Участников: {count}"),
                                              {{QStringLiteral("count"), QString::number(chat.membersCount)}})},
                           {QStringLiteral("group"), true}};
    }
    return out;
}

QVariantList ForwardTargetPickerState::dialogRows() const {
    QVariantList out;
    for (const PmDialog& dialog : dialogs_) {
        std::optional<QString> picture = dialog.peer ? dialog.peer->avatarUrl : std::nullopt;
        if (!picture || picture->trimmed().isEmpty()) picture = dialog.avatar;
        const QString avatar = siteUrlWithAvatarCacheBust(picture ? std::optional(normalizeMediaUrl(*picture)) : std::nullopt)
                                   .value_or(QString());
        const MemberAvatar face = dialog.peer ? memberAvatarOf(*dialog.peer) : MemberAvatar{};
        out << QVariantMap{{QStringLiteral("id"), double(dialog.peerId)},
                           {QStringLiteral("title"), translateText(dialog.peerName)},
                           {QStringLiteral("rawTitle"), dialog.peerName},
                           {QStringLiteral("avatarUrl"), avatar},
                           {QStringLiteral("letter"), dialog.peerName},
                           {QStringLiteral("decorationPath"), face.decorationPath},
                           {QStringLiteral("framePath"), face.framePath},
                           {QStringLiteral("subtitle"), translateText(messagePreviewText(dialog.lastText))},
                           {QStringLiteral("group"), false}};
    }
    return out;
}

}  // namespace quorvinel

#include "moc_forward_target_picker_state.cpp"
