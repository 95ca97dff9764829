#include "messages/starts/invite_to_group_chat_page_state.h"

#include "core/decorations/profile_decor_refresher.h"

#include <QPointer>

namespace quorvinel {

InviteToGroupChatPageState::InviteToGroupChatPageState(ChatsLoader loadChats, QObject* parent)
    : QObject(parent), loader_(std::move(loadChats)) {}

void InviteToGroupChatPageState::onStart() {
    if (started_) return;
    started_ = true;
    refreshDecorCatalogThen(this, [this] { rebuild(); });
    // Without waiting for the catalogue.
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadChats();
    });
}

void InviteToGroupChatPageState::rebuild() {
    if (!mounted_) return;
    ++buildCount_;
    emit changed();
}

Task<void> InviteToGroupChatPageState::loadChats() {
    QPointer<InviteToGroupChatPageState> self(this);
    const quint64 gen = ++generation_;
    loading_ = true;
    QList<GroupChat> chats;
    try {
        chats = co_await loader_();
    } catch (const std::exception&) {
        // The page's own load shows its error; the start goes on.
    }
    if (!self || gen != self->generation_) co_return;
    self->chats_ = std::move(chats);
    self->loading_ = false;
    self->rebuild();
}

}  // namespace quorvinel
