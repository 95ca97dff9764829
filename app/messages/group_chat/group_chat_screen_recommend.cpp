// Recommending titles to the chat: the picker, then one message with the
// recommendation block through the outgoing queue.

#include "messages/group_chat/group_chat_bubble_rules.h"
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/errors.h"
#include "core/messages/message_plain_text.h"
#include "core/messages/message_send_support.h"
#include "core/messages/messages_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "messages/starts/recommend_anime_picker.h"
#include "messages/starts/recommendation_quota.h"

#include <QPointer>

namespace quorvinel {
namespace {

Task<AnimeRecommendationQuota> loadQuota(qint64 userId) {
    const Json reply = co_await MessagesApi::getAnimeRecommendationQuota(userId);
    co_return readAnimeRecommendationQuota(reply);
}

Task<std::optional<QList<AnimeRecommendationItem>>> pickWithTheSheet(qint64 userId, bool evening) {
    // Plain lambdas: the coroutines keep their own copies of the id.
    RecommendAnimeSheetLoads loads{
        [userId]() { return loadQuota(userId); },
        [userId](RecommendAnimePageRequest request) { return loadRecommendationCandidates(userId, request); }};
    if (evening) loads.quota = nullptr;
    return showRecommendAnimeSheet(activeWindowContentItem(), userId, evening, std::move(loads));
}

QString replyExcerptOf(const GroupChatMessage& m) {
    return messageExcerpt(messagePreviewText(m.text, QStringLiteral("Сообщение")), kReplyExcerptLength);
}

}  // namespace

QVariantList GroupChatScreenState::attachmentSheetEntries() const {
    const auto entry = [](const char* answer, const char* label, const char* subtitle, const char* icon) {
        return QVariantMap{{QStringLiteral("answer"), QString::fromUtf8(answer)},
                           {QStringLiteral("label"), translateText(QString::fromUtf8(label))},
                           {QStringLiteral("subtitle"), *subtitle ? translateText(QString::fromUtf8(subtitle)) : QString()},
                           {QStringLiteral("icon"), QString::fromUtf8(icon)}};
    };
    return {entry("recommend", "Посоветовать аниме",
                  isEveningScreen() ? "Без недельного лимита · до 5 аниме" : "Выбрать до 5 тайтлов из своих списков",
                  "auto_awesome"),
            entry("photo", "Фото", "", "image")};
}

void GroupChatScreenState::openAttachmentSheet() {
    if (!mounted() || editTarget) return;
    emit attachmentSheetRequested(attachmentSheetEntries());
}

void GroupChatScreenState::answerAttachmentSheet(const QString& answer) {
    if (answer == u"recommend") recommendAnimeFromComposer();
    else if (answer == u"photo") pickPhotosFromComposer();
}

void GroupChatScreenState::recommendAnimeFromComposer() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->recommendAnime();
    });
}

Task<void> GroupChatScreenState::recommendAnime() {
    const std::optional<UserAccount> account = UserSession::instance().current();
    if (!account || account->id < 1 || !mounted()) co_return;
    if (!canWrite()) {
        emit toastRequested(blockedNoticeText().value_or(
            translateText(QStringLiteral("Беседа закрыта. Писать могут только создатель и модераторы."))));
        co_return;
    }
    QPointer<GroupChatScreenState> self(this);
    const bool evening = isEveningScreen();
    try {
        const auto& hook = GroupChatScreenHooks::instance().pickRecommendation;
        Task<std::optional<QList<AnimeRecommendationItem>>> picking =
            hook ? hook(account->id, evening) : pickWithTheSheet(account->id, evening);
        const std::optional<QList<AnimeRecommendationItem>> chosen = co_await picking;
        if (!self || !self->mounted() || !chosen || chosen->isEmpty()) co_return;
        const PmAttachment card = recommendationAttachment(*chosen);
        QStringList names;
        QList<qint64> ids;
        for (const AnimeRecommendationItem& item : card.items) {
            names << item.title;
            ids << item.postId;
        }
        const QString text =
            composeAttachmentMessage({card}, QStringLiteral("Советует посмотреть: ") + names.join(QStringLiteral(", ")));
        std::optional<MessageReplyPreview> reply;
        if (self->replyTarget) {
            reply = MessageReplyPreview{self->replyTarget->id, self->replyTarget->userName,
                                        replyExcerptOf(*self->replyTarget)};
        }
        const qint64 replyTo = self->replyTarget ? self->replyTarget->id : 0;
        self->enqueueMessage(profileFrameKeyOf(*account).value_or(QString()).trimmed(),
                             account->avatarUrl.value_or(QString()), account->groupId.value_or(0), account->id,
                             account->name, reply, replyTo, text, EnqueueOptions{false, replyTo > 0, ids});
    } catch (...) {
        if (self && self->mounted()) emit self->toastRequested(translateText(stripExceptionPrefix(std::current_exception())));
    }
}

}  // namespace quorvinel
