// Another chat picked in the rail: the question before a draft is lost, then
// the chosen chat's screen in place of this one.
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"

#include <QPointer>

namespace quorvinel {
namespace {

GroupChatScreenState::LeaveDraftAsker& leaveDraftAsker() {
    static GroupChatScreenState::LeaveDraftAsker asker;
    return asker;
}

const QUrl kGroupChatScreen(QStringLiteral("qrc:/Quorvinel/GroupChats/GroupChatScreen.qml"));

Task<void> replaceOnNavigator(GroupChatListItem chat, ConversationSwitchFade fade) {
    return untilDestroyed(replacePageOnNavigator(kGroupChatScreen, {{QStringLiteral("chatId"), double(chat.chatId)},
                                                              {QStringLiteral("title"), chat.title},
                                                              {QStringLiteral("avatar"), chat.avatar.value_or(QString())},
                                                              {QStringLiteral("fadeInMs"), fade.inMs},
                                                              {QStringLiteral("backFadeMs"), fade.backMs}}));
}

}  // namespace

bool GroupChatScreenState::hasComposerDraft() const {
    return composerHoldsDraft(composerText_, replyTarget.has_value(), editTarget.has_value(),
                              !pendingAttachments.isEmpty());
}

void GroupChatScreenState::setLeaveDraftAsker(LeaveDraftAsker asker) { leaveDraftAsker() = std::move(asker); }

Task<bool> GroupChatScreenState::confirmLeaveDraft() {
    if (!hasComposerDraft()) co_return true;
    const ConversationLeaveTexts texts = conversationLeaveTexts(editTarget.has_value(), true);
    if (const LeaveDraftAsker& ask = leaveDraftAsker()) co_return co_await ask(this, texts);
    // A screen closed with the question open drops it: no answer, no switch.
    co_return co_await leaveQuestion_.askShowing([this, &texts] { emit leaveDraftDialogRequested(texts.title, texts.text); });
}

void GroupChatScreenState::answerLeaveDraft(bool go) { leaveQuestion_.answer(go); }

void GroupChatScreenState::switchConversationFromView(const QVariant& chat, bool wideLandscape) {
    if (!chat.canConvert<GroupChatListItem>()) return;
    launch([self = QPointer(this), item = chat.value<GroupChatListItem>(), wideLandscape]() -> Task<void> {
        if (self) co_await self->switchConversation(item, wideLandscape);
    });
}

Task<void> GroupChatScreenState::switchConversation(GroupChatListItem chat, bool wideLandscape) {
    if (!mounted() || chat.chatId == chatId_) co_return;
    QPointer<GroupChatScreenState> self(this);
    const bool go = co_await confirmLeaveDraft();
    if (!self || !self->mounted() || !go) co_return;
    const auto replace = GroupChatScreenHooks::instance().replaceChat;
    const ConversationSwitchFade fade = conversationSwitchFade(wideLandscape);
    if (replace) co_await replace(std::move(chat), fade);
    else co_await replaceOnNavigator(std::move(chat), fade);
}

}  // namespace quorvinel
