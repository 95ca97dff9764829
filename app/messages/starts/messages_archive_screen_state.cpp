#include "messages/starts/messages_archive_screen_state.h"

#include "core/async/async.h"
#include "core/decorations/profile_decor_refresher.h"
#include "core/messages/messages_api.h"
#include "core/session/user_session.h"

#include <QPointer>

namespace quorvinel {

MessagesArchiveLoads MessagesArchiveLoads::defaults() {
    return {[] { return MessagesArchive::load(); },
            [](qint64 userId) { return MessagesApi::getPmDialogs(MessagesArchiveScreenState::kListLimit, 0, userId); },
            [](qint64 userId) {
                return MessagesApi::getGroupChats(MessagesArchiveScreenState::kListLimit, 0, userId);
            }};
}

MessagesArchiveScreenState::MessagesArchiveScreenState(MessagesArchiveLoads loads, QObject* parent)
    : QObject(parent), loads_(std::move(loads)) {}

void MessagesArchiveScreenState::start() {
    if (started_) return;
    started_ = true;
    refreshDecorCatalogThen(this, [this] { rebuild(); });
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

Task<void> MessagesArchiveScreenState::loadArchive() {
    QPointer<MessagesArchiveScreenState> self(this);
    const quint64 gen = ++generation_;
    loading_ = true;
    MessagesArchive archive;
    QList<PmDialog> dialogs;
    QList<GroupChat> chats;
    try {
        archive = co_await loads_.archive();
    } catch (const std::exception&) {
        // An unreadable archive shows as an empty one.
    }
    if (!self || gen != self->generation_) co_return;
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId > 0) {
        // Both lists at once; one failing leaves the other.
        auto dialogsLoad = [&]() -> Task<void> {
            try {
                dialogs = co_await self->loads_.dialogs(userId);
            } catch (const std::exception&) {
            }
        };
        auto chatsLoad = [&]() -> Task<void> {
            try {
                chats = co_await self->loads_.chats(userId);
            } catch (const std::exception&) {
            }
        };
        std::vector<Task<void>> both;
        both.push_back(dialogsLoad());
        both.push_back(chatsLoad());
        co_await async::whenAll(std::move(both));
    }
    if (!self || gen != self->generation_) co_return;
    self->archive_ = std::move(archive);
    self->dialogs_ = std::move(dialogs);
    self->chats_ = std::move(chats);
    self->loading_ = false;
    self->rebuild();
}

}  // namespace quorvinel
