// What the taps inside a bubble open (a recommended title, an invited
// watch room, the link menu of a PDF) and the bubble's hover and day header.
#include "messages/pm/pm_dialog_screen_state.h"

#include "messages/pm/pm_attachment_opening.h"
#include "messages/pm/pm_message_bubble.h"
#include "messages/shared/chat_image_gallery.h"
#include "messages/shared/chat_links.h"
#include "messages/shared/chat_pages.h"
#include "messages/shared/conversation_switch.h"
#include "messages/shared/day_boundary.h"
#include "messages/starts/evening_chat_rules_view_state.h"
#include "messages/starts/recommend_anime_picker.h"

#include "core/async/async.h"
#include "core/catalog/anime_lookup.h"
#include "core/errors.h"
#include "core/posts/external_link_opener.h"
#include "core/messages/conversation_utils.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "shell/title/title_opener.h"

#include <QDesktopServices>
#include <QPointer>

namespace quorvinel {
namespace {

PmDialogPages& pagesForTesting() {
    static PmDialogPages pages;
    return pages;
}

const QUrl kPmDialogScreen(QStringLiteral("qrc:/Quorvinel/Messages/PmDialogScreen.qml"));
const QUrl kGroupChatScreen(QStringLiteral("qrc:/Quorvinel/GroupChats/GroupChatScreen.qml"));
const QUrl kPublicProfileScreen(QStringLiteral("qrc:/Quorvinel/Profile/Public/PublicProfileScreen.qml"));


}  // namespace

void PmDialogScreenState::setPagesForTesting(PmDialogPages pages) { pagesForTesting() = std::move(pages); }

void PmDialogScreenState::initPages() {
    const PmDialogPages& fake = pagesForTesting();
    pages_.fetchTitle = fake.fetchTitle ? fake.fetchTitle : &fetchAnimeById;
    pages_.openTitle = fake.openTitle ? fake.openTitle : [](AnimeDetails anime) {
        TitleRouteArgs args;
        args.anime = std::move(anime);
        launch([args]() -> Task<void> { co_await pushAnimeTitleRoute(args); });
    };
    // The room screen joins and loads the room itself.
    pages_.openWatchRoom = fake.openWatchRoom ? fake.openWatchRoom : [](QString roomId) {
        pushWatchRoomPage(roomId);
    };
    pages_.openGallery = fake.openGallery ? fake.openGallery : [](QList<PmAttachment> images, int index) {
        pushChatImageGallery(nullptr, images, index);
    };
    pages_.replaceConversation = fake.replaceConversation ? fake.replaceConversation : [](PmConversationArgs args) {
        QVariantList rail;
        for (const PmDialogListItem& row : args.railRows) rail << QVariant::fromValue(row);
        return untilDestroyed(replacePageOnNavigator(
            kPmDialogScreen, {{QStringLiteral("peerId"), double(args.peerId)},
                              {QStringLiteral("peerName"), args.peerName},
                              {QStringLiteral("peerAvatarUrl"), args.peerAvatarUrl.value_or(QString())},
                              {QStringLiteral("peerGroupId"), args.peerGroupId ? QVariant(double(*args.peerGroupId)) : QVariant()},
                              {QStringLiteral("unreadCount"), 0},
                              {QStringLiteral("railRows"), rail},
                              {QStringLiteral("railShowsFriends"), args.railShowsFriends},
                              {QStringLiteral("fadeInMs"), args.fadeInMs},
                              {QStringLiteral("backFadeMs"), args.backFadeMs}}));
    };
    pages_.openGroupChat = fake.openGroupChat ? fake.openGroupChat
                                              : [](qint64 chatId, QString title, QString avatar, qint64 messageId) {
        return untilDestroyed(pushPageOnNavigator(kGroupChatScreen, {{QStringLiteral("chatId"), double(chatId)},
                                                                {QStringLiteral("title"), title},
                                                                {QStringLiteral("avatar"), avatar},
                                                                {QStringLiteral("targetMessageId"), double(messageId)}}));
    };
    pages_.showGroupChatSheet = fake.showGroupChatSheet ? fake.showGroupChatSheet
                                                        : [self = QPointer(this)](GroupChat chat) -> Task<void> {
        if (!self) co_return;
        // The evening chat shows its rules and hours with the reminder bell;
        // any other chat its card with the join.
        if (chat.isEveningChat()) {
            co_await showEveningChatRulesSheet(activeWindowContentItem(), std::move(chat));
            co_return;
        }
        emit self->groupChatCardRequested(groupChatCardOf(chat, self->forwardCardMessageId_));
    };
    pages_.launchFile = fake.launchFile ? fake.launchFile : [](QUrl url) -> Task<bool> {
        co_return QDesktopServices::openUrl(url);
    };
    pages_.openInAppPage = fake.openInAppPage ? fake.openInAppPage : [self = QPointer(this)](QUrl url) {
        // The view's own handling when the app has no web page.
        if (!openInAppWebPage(nullptr, url) && self) emit self->inAppPageRequested(url);
    };
    pages_.openPublicProfile = fake.openPublicProfile ? fake.openPublicProfile : [](qint64 userId) {
        pushPageOnNavigator(kPublicProfileScreen,
                            {{QStringLiteral("userId"), double(userId)}, {QStringLiteral("fromConversations"), true}});
    };
}

void PmDialogScreenState::setMessageHovered(double messageId, bool inside) {
    if (usesTvLayout()) return;
    const qint64 id = qint64(messageId);
    if (inside) {
        if (hoveredMessageId == id) return;
        hoveredMessageId = id;
    } else {
        if (hoveredMessageId != id) return;
        hoveredMessageId.reset();
    }
    rebuild();
}

void PmDialogScreenState::startReplyTo(double messageId) {
    if (const PmMessage* message = shownMessage(qint64(messageId))) startReply(*message);
}

bool PmDialogScreenState::showsDaySeparator(int index) const {
    const bool top = AppSettings::instance().chatMessageOrder() == u"top";
    return isDayBoundary(list_.messages(), index, [](const PmMessage& m) { return m.date; }, top);
}

QString PmDialogScreenState::daySeparatorLabel(int index) const {
    if (index < 0 || index >= list_.size()) return {};
    return messageDayLabel(list_.messages()[index].date, AppSettings::instance().localeCode());
}

Task<void> PmDialogScreenState::openRecommendedTitle(AnimeRecommendationItem item) {
    QPointer<PmDialogScreenState> self(this);
    const auto fetch = pages_.fetchTitle;
    std::optional<AnimeDetails> title;
    try {
        title = co_await fetch(item.postId);
    } catch (...) {
        if (self) emit self->toastRequested(translateText(stripExceptionPrefix(std::current_exception())));
        co_return;
    }
    if (!self) co_return;
    if (!title) {
        emit toastRequested(translateText(QStringLiteral("Аниме больше недоступно")));
        co_return;
    }
    pages_.openTitle(*title);
}

void PmDialogScreenState::openRecommendedTitleOf(double messageId, int attachmentIndex, int itemIndex) {
    const PmMessage* message = shownMessage(qint64(messageId));
    if (!message) return;
    const QList<PmAttachment> attachments = PmBubbleContent::of(*message).attachments;
    if (attachmentIndex < 0 || attachmentIndex >= attachments.size()) return;
    const QList<AnimeRecommendationItem>& items = attachments[attachmentIndex].items;
    if (itemIndex < 0 || itemIndex >= items.size()) return;
    launch([self = QPointer(this), item = items[itemIndex]]() -> Task<void> {
        if (self) co_await self->openRecommendedTitle(item);
    });
}

void PmDialogScreenState::openWatchRoomInvite(double messageId) {
    const PmMessage* message = shownMessage(qint64(messageId));
    if (!message) return;
    const std::optional<WatchRoomInvite> invite = PmBubbleContent::of(*message).invite;
    if (invite && invite->isValid()) pages_.openWatchRoom(invite->roomId);
}

void PmDialogScreenState::showAttachmentLinkActions(QQuickItem* context, double messageId, int index) {
    const PmMessage* message = shownMessage(qint64(messageId));
    if (!message) return;
    const QList<PmAttachment> attachments = PmBubbleContent::of(*message).attachments;
    if (index < 0 || index >= attachments.size()) return;
    const PmAttachment& attachment = attachments[index];
    const QString url = attachmentFileUrl(attachment);
    if (url.isEmpty()) {
        emit toastRequested(translateText(QStringLiteral("Не удалось обработать ссылку")));
        return;
    }
    const QString subject = attachment.name.isEmpty() ? QStringLiteral("document.pdf") : attachment.name;
    launch([target = QPointer<QQuickItem>(context), url, subject]() {
        return showChatLinkMenu(target, url, subject, false);
    });
}

}  // namespace quorvinel
