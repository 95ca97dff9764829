// The presence line under the peer's name, the "К новым" button and the
// jump to a found message.
#include "messages/pm/pm_dialog_screen_state.h"

#include "core/async/async.h"

#include "core/messages/conversation_utils.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/values/date_texts.h"

#include <QPointer>

namespace quorvinel {

QString pmPresenceText(bool typing, const std::optional<UserProfile>& profile, const QDateTime& now,
                       const QString& languageCode) {
    if (typing) return translateText(QStringLiteral("печатает"));
    if (!profile) return {};
    if (profile->isOnlineNow(now)) return translateText(QStringLiteral("онлайн"));
    if (!profile->lastSeenAt || !profile->lastSeenAt->isValid()) return translateText(QStringLiteral("был(а) давно"));
    const QDateTime seen = profile->lastSeenAt->toLocalTime();
    const QString time = formatClockTime(seen);
    // Calendar days in local time: a daylight-saving change moves no one
    // into another day.
    const qint64 daysAgo = seen.date().daysTo(now.toLocalTime().date());
    if (daysAgo == 0) {
        return translateTextWith(QStringLiteral("был(а) сегодня в {time}"), {{QStringLiteral("time"), time}});
    }
    if (daysAgo == 1) {
        return translateTextWith(QStringLiteral("был(а) вчера в {time}"), {{QStringLiteral("time"), time}});
    }
    return translateTextWith(QStringLiteral("был(а) {date} в {time}"),
                             {{QStringLiteral("date"), messageDayLabel(seen, languageCode)}, {QStringLiteral("time"), time}});
}

QString PmDialogScreenState::presenceText() const {
    return pmPresenceText(peerTypingNow(), peerProfile, clock::localNow(), AppSettings::instance().localeCode());
}

bool PmDialogScreenState::showJumpToNew() const {
    return !list_.isEmpty() && !newestInView_ && (isAroundWindow_ || scrollTargetId_ || largestVisibleIndex_ >= 50);
}

void PmDialogScreenState::jumpToNewestFromView() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->jumpToNewest();
    });
}

Task<void> PmDialogScreenState::jumpToNewest() {
    const qint64 userId = signedInUserId();
    QPointer<PmDialogScreenState> self(this);
    if (isAroundWindow_ && userId > 0) {
        try {
            const PmThreadPage page = co_await fetchFirstPage(true, 20, userId);
            if (!self) co_return;
            clearDialogUnread(peerId_);
            applyPeerTyping(page.typing);
            list_.setMessages(page.items);
            hasMoreOlder_ = page.hasMore.value_or(page.items.size() >= 20);
            userScrolled_ = false;
            isAroundWindow_ = false;
            initialPositioningPending_ = false;
            scrollTargetId_.reset();
            newestInView_ = true;
            largestVisibleIndex_ = 0;
            rebuild();
            syncDialogRow(page.items);
        } catch (...) {
            // The around window stays, and the button with it to try again:
            // scrolling on would count the window as the newest messages.
            co_return;
        }
        if (!self) co_return;
    }
    if (!list_.isEmpty()) emit jumpToNewestRequested();
}

void PmDialogScreenState::finishJumpToNewest() {
    isAroundWindow_ = false;
    initialPositioningPending_ = false;
    scrollTargetId_.reset();
    newestInView_ = true;
    largestVisibleIndex_ = 0;
    rebuild();
}

namespace {

PmDialogScreenState::MessageSearch& messageSearch() {
    static PmDialogScreenState::MessageSearch search;
    return search;
}

}  // namespace

void PmDialogScreenState::setMessageSearch(MessageSearch search) { messageSearch() = std::move(search); }

void PmDialogScreenState::searchInConversation() {
    const qint64 userId = signedInUserId();
    if (userId <= 0) return;
    const MessageSearch search = messageSearch();
    if (!search) {
        emit searchPageRequested(double(userId));
        return;
    }
    launch([self = QPointer(this), search, userId, peerId = peerId_]() -> Task<void> {
        const qint64 picked = co_await search(self ? self->screenItem() : nullptr, userId, peerId);
        if (self && picked >= 1) co_await self->jumpToMessage(picked);
    });
}

void PmDialogScreenState::jumpToMessageFromView(double messageId) {
    launch([self = QPointer(this), id = qint64(messageId)]() -> Task<void> {
        if (self) co_await self->jumpToMessage(id);
    });
}

Task<void> PmDialogScreenState::jumpToMessage(qint64 messageId) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || messageId < 1) co_return;
    const auto indexOf = [this, messageId]() {
        const QList<PmMessage>& messages = list_.messages();
        for (qsizetype i = 0; i < messages.size(); ++i) {
            if (messages[i].id == messageId) return int(i);
        }
        return -1;
    };
    if (indexOf() < 0) {
        QPointer<PmDialogScreenState> self(this);
        const auto around = liveApi_.getThreadAround;
        QList<PmMessage> page;
        try {
            page = co_await around(messageId, peerId_, userId);
        } catch (...) {
            co_return;  // the list stays as it was
        }
        if (!self) co_return;
        list_.setMessages(QList<PmMessage>(page.crbegin(), page.crend()));
        isAroundWindow_ = true;
        userScrolled_ = false;
        hasMoreOlder_ = page.size() >= 20;
        scrollTargetId_.reset();
        newestInView_ = false;
        largestVisibleIndex_ = 0;
        rebuild();
    }
    const int index = indexOf();
    if (index >= 0) emit jumpToMessageRequested(double(messageId), index);
}

void PmDialogScreenState::finishJumpToMessage(double messageId) {
    highlightMessage(qint64(messageId));
    scrollTargetId_.reset();
    initialPositioningPending_ = false;
    rebuild();
}

void PmDialogScreenState::highlightMessage(qint64 messageId) {
    if (messageId < 1) return;
    const int generation = ++highlightGeneration_;
    ++dayChipGeneration_;  // the chip's hide timer ends with the jump
    highlightedMessageId = messageId;
    rebuild();
    clock::singleShot(std::chrono::seconds(2), this, [this, generation]() {
        if (generation != highlightGeneration_) return;
        highlightedMessageId.reset();
        rebuild();
    });
}

}  // namespace quorvinel
