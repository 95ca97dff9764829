// Where the reader stands: older pages near the end of the list, following
// the newest message, the scroll anchor kept across list changes, the jump
// to the newest messages, the jump to one message (with the window around
// it when it is not loaded) and the first positioning after the load.
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"
#include "core/messages/conversations_store.h"
#include "messages/group_chat/group_chat_load_rules.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {
namespace {

Task<void> animateOn(QPointer<PositionedListAdapter> adapter, int index, double alignment, int ms, QEasingCurve curve) {
    if (!adapter) co_return;
    co_await adapter->animateTo(index, alignment, ms, curve);
}

int indexOfMessage(const QList<GroupChatMessage>& messages, qint64 id) {
    for (int i = 0; i < messages.size(); ++i) {
        if (messages.at(i).id == id) return i;
    }
    return -1;
}

QList<ListItemPosition> positionsOf(const QVariantList& maps) {
    QList<ListItemPosition> out;
    for (const QVariant& v : maps) {
        const QVariantMap m = v.toMap();
        bool ok = false;
        const int index = m.value(QStringLiteral("index")).toInt(&ok);
        if (!ok) continue;
        out << ListItemPosition{index, m.value(QStringLiteral("leading")).toDouble(),
                                m.value(QStringLiteral("trailing")).toDouble()};
    }
    return out;
}

}  // namespace

void GroupChatScreenState::setListAdapter(PositionedListAdapter* adapter) {
    if (adapter == adapter_) return;
    adapter_ = adapter;
    emit listAdapterChanged();
}

GroupChatListDriver GroupChatScreenState::listDriver() const {
    if (driverForTesting_.animateTo) return driverForTesting_;
    GroupChatListDriver driver;
    QPointer<PositionedListAdapter> adapter = adapter_;
    driver.attached = [adapter] { return adapter && adapter->attached(); };
    driver.animateTo = [adapter](int index, double alignment, int ms, QEasingCurve curve) {
        return animateOn(adapter, index, alignment, ms, std::move(curve));
    };
    driver.atNewest = [adapter] { return adapter && adapter->atLeadingEdge(); };
    return driver;
}

bool GroupChatScreenState::listAttached() const {
    const GroupChatListDriver driver = listDriver();
    return driver.attached && driver.attached();
}

void GroupChatScreenState::onListPositionsChanged(const QVariantList& visible) { onListPositions(positionsOf(visible)); }

void GroupChatScreenState::onListPositions(const QList<ListItemPosition>& visible) {
    if (!mounted()) return;
    maybeLoadOlder(visible);
    updateFollowNewest(visible);
    // Kept from the latest report: the positions do not move between it and
    // the list change that needs it.
    scrollAnchor_ = captureScrollAnchor(visible);
}

void GroupChatScreenState::maybeLoadOlder(const QList<ListItemPosition>& visible) {
    const OlderPageGate gate{loading_, loadingOlder_, listHiddenWhilePositioning_, hasMoreOlder_, userScrolled,
                             int(list_.messages().size())};
    if (!shouldLoadOlderPage(gate, visible)) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadOlderMessages();
    });
}

void GroupChatScreenState::requestOlderMessages() {
    if (loading_ || loadingOlder_ || listHiddenWhilePositioning_ || !hasMoreOlder_ || !userScrolled ||
        list_.messages().isEmpty()) {
        return;
    }
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadOlderMessages();
    });
}

void GroupChatScreenState::updateFollowNewest(const QList<ListItemPosition>& visible) {
    // A hidden list is still being positioned: where it stands says nothing.
    if (listHiddenWhilePositioning_) return;
    FollowNewestReading reading = readFollowNewest(visible, historyWindow, farthestVisibleIndex);
    if (holdingNewestScroll() && !historyWindow) reading.followNewest = true;
    bool changed = reading.followNewest != followNewest() || reading.farthestVisibleIndex != farthestVisibleIndex;
    bool clearDivider = false;
    bool flushed = false;
    if (reading.followNewest && !positioningToUnread()) {
        if (list_.showUnreadDivider()) {
            clearDivider = true;
            changed = true;
        }
        if (!list_.bufferedNewById().isEmpty()) flushed = list_.flushBufferedNew();
    }
    if (!changed && !flushed) return;
    setFollowNewest(reading.followNewest);
    farthestVisibleIndex = reading.farthestVisibleIndex;
    if (clearDivider) list_.clearUnreadDivider();
    rebuild();
}

std::optional<ScrollAnchor> GroupChatScreenState::captureScrollAnchor(const QList<ListItemPosition>& visible) const {
    if (loading_ || listHiddenWhilePositioning_ || positioningToUnread() || followNewest() ||
        list_.messages().isEmpty() || !listAttached()) {
        return std::nullopt;
    }
    QList<qint64> ids;
    ids.reserve(list_.messages().size());
    for (const GroupChatMessage& m : list_.messages()) ids << m.id;
    return pickScrollAnchor(visible, ids);
}

void GroupChatScreenState::restoreScrollAnchor(std::optional<ScrollAnchor> anchor) {
    if (!anchor) return;
    launch([self = QPointer(this), anchor = *anchor, jump = jumpGeneration_]() -> Task<void> {
        co_await clock::delay(kFrameDelay);
        // A jump meanwhile decides where the list stands.
        if (!self || !self->mounted() || jump != self->jumpGeneration_ || !self->listAttached()) co_return;
        const int index = indexOfMessage(self->list_.messages(), anchor.messageId);
        if (index < 0) co_return;
        const GroupChatListDriver driver = self->listDriver();
        try {
            co_await driver.animateTo(index, anchor.leading, 0, QEasingCurve(QEasingCurve::Linear));
        } catch (...) {
        }
    });
}

bool GroupChatScreenState::qmlJumpButtonShown() const {
    return jumpButtonShown(int(list_.messages().size()), followNewest(), historyWindow, list_.unreadCount(),
                           farthestVisibleIndex);
}

void GroupChatScreenState::jumpToNewestFromView() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->jumpToNewest();
    });
}

Task<void> GroupChatScreenState::jumpToNewest() {
    QPointer<GroupChatScreenState> self(this);
    ++jumpGeneration_;
    scrollAnchor_.reset();
    if (historyWindow) {
        const bool reloaded = co_await reloadNewestPage();
        if (!self || !reloaded || !mounted()) co_return;
    }
    if (list_.flushBufferedNew()) {
        rebuild();
        co_await clock::delay(kFrameDelay);
        if (self && mounted()) co_await jumpToNewest();
        co_return;
    }
    if (list_.messages().isEmpty()) co_return;
    for (int attempt = 0; !listAttached(); ++attempt) {
        if (attempt >= kMaxFrameRetries) co_return;
        co_await clock::delay(kFrameDelay);
        if (!self || !mounted()) co_return;
    }
    const GroupChatListDriver driver = listDriver();
    co_await driver.animateTo(0, isMessageListReversed() ? 1.0 : 0.0, 300, cubicEase(0.215, 0.61, 0.355, 1.0));
    if (!self || !mounted()) co_return;
    list_.clearUnreadDivider();
    setFollowNewest(true);
    historyWindow = false;
    farthestVisibleIndex = 0;
    setPositioningToUnread(false);
    listHiddenWhilePositioning_ = false;
    rebuild();
}

Task<void> GroupChatScreenState::scrollListToNewest(int request) {
    QPointer<GroupChatScreenState> self(this);
    // The newest message decides where the list stands: a positioning or an
    // anchor restore still waiting for its frame gives way.
    ++jumpGeneration_;
    scrollAnchor_.reset();
    const GroupChatListDriver driver = listDriver();
    const double alignment = isMessageListReversed() ? 1.0 : 0.0;
    const QEasingCurve curve = cubicEase(0.215, 0.61, 0.355, 1.0);
    co_await driver.animateTo(0, alignment, 160, curve);
    // The newest row can still be on its way (its delegate made over the
    // next frames): placed again once it is there.
    for (int attempt = 0; self && driver.atNewest && !driver.atNewest() && attempt < kMaxFrameRetries; ++attempt) {
        co_await clock::delay(kFrameDelay);
        if (!self || !self->mounted() || self->scrollRequestGeneration != request) co_return;
        co_await driver.animateTo(0, alignment, 0, curve);
    }
    // A first positioning it cut short shows the list where it now stands.
    if (self && self->mounted() && self->scrollRequestGeneration == request) self->revealList();
}

Task<bool> GroupChatScreenState::reloadNewestPage() {
    if (signedInUserId() < 1) co_return false;
    QPointer<GroupChatScreenState> self(this);
    const quint64 gen = loadGeneration_;
    const QString keyAtStart = sessionKey_;
    GroupChatMessagePage page;
    try {
        page = co_await fetchFirstPage(true, 20);
    } catch (...) {
        co_return false;
    }
    if (!self || !mounted()) co_return false;
    if (!isReplySessionCurrent(gen, keyAtStart, page.sessionKey)) {
        adoptReplySessionKey(gen, page.sessionKey);
        co_return false;
    }
    qint64 highest = 0;
    for (const GroupChatMessage& m : page.messages) highest = std::max(highest, m.id);
    ConversationsStore::instance().markGroupChatRead(chatId_);
    if (isEveningScreen() && sessionKey_.isEmpty()) switchEveningSession(normalizeEveningSessionKey(page.sessionKey));
    replaceMessages(page.messages);
    if (isEveningScreen()) {
        list_.setMaxKnownMessageId(highest);
        list_.resetKnownIdsCursor();
    }
    hasMoreOlder_ = page.hasMore.value_or(page.messages.size() >= kFirstPageSize);
    userScrolled = false;
    historyWindow = false;
    list_.clearUnreadDivider();
    setPositioningToUnread(false);
    listHiddenWhilePositioning_ = false;
    setFollowNewest(true);
    farthestVisibleIndex = 0;
    rebuild();
    co_return true;
}

void GroupChatScreenState::jumpToMessage(double messageId) {
    const qint64 id = qint64(messageId);
    if (id < 1 || !mounted()) return;
    launch([self = QPointer(this), id]() -> Task<void> {
        if (self) co_await self->jumpToMessageId(id);
    });
}

Task<void> GroupChatScreenState::jumpToMessageId(qint64 id, int attempt) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || id <= 0 || !mounted()) {
        revealList();
        co_return;
    }
    QPointer<GroupChatScreenState> self(this);
    if (attempt == 0) {
        ++jumpGeneration_;
        scrollAnchor_.reset();
    }
    const int jump = jumpGeneration_;
    int index = indexOfMessage(list_.messages(), id);
    if (index < 0 && attempt == 0) {
        const quint64 gen = loadGeneration_;
        const QString keyAtStart = sessionKey_;
        GroupChatMessagePage page;
        try {
            page = co_await api_.around(chatId_, id, userId);
        } catch (...) {
            // The list keeps what it showed.
            if (self) self->revealList();
            co_return;
        }
        if (!self || !mounted()) co_return;
        if (!isReplySessionCurrent(gen, keyAtStart, page.sessionKey)) {
            adoptReplySessionKey(gen, page.sessionKey);
            revealList();
            co_return;
        }
        QList<GroupChatMessage> window = page.messages;
        std::reverse(window.begin(), window.end());
        const int size = int(window.size());
        syncLinksFromFields();
        replaceMessages(std::move(window));
        syncFieldsFromLinks();
        historyWindow = true;
        userScrolled = false;
        hasMoreOlder_ = size >= kFirstPageSize;
        list_.clearUnreadDivider();
        setPositioningToUnread(false);
        setFollowNewest(false);
        farthestVisibleIndex = 0;
        rebuild();
        index = indexOfMessage(list_.messages(), id);
    }
    if (index < 0) {
        revealList();
        co_return;
    }
    co_await clock::delay(kFrameDelay);
    if (!self || !mounted() || jump != jumpGeneration_) co_return;
    if (!listAttached()) {
        if (!mayWaitForTheList(attempt)) revealList();
        else co_await jumpToMessageId(id, attempt + 1);
        co_return;
    }
    index = indexOfMessage(list_.messages(), id);
    if (index < 0) {
        revealList();
        co_return;
    }
    const GroupChatListDriver driver = listDriver();
    try {
        co_await driver.animateTo(index, isMessageListReversed() ? 0.35 : 0.12, 260, cubicEase(0.0, 0.0, 0.58, 1.0));
    } catch (...) {
    }
    if (!self) co_return;
    highlightTimer.stop();
    dayLabelHideTimer.stop();
    if (mounted()) {
        highlightedMessageId = id;
        rebuild();
        highlightTimer.start(kHighlightLength, [this] {
            if (!mounted()) return;
            highlightedMessageId.reset();
            rebuild();
        });
    }
    revealList();
}

Task<void> GroupChatScreenState::scrollToFirstUnread(int attempt) {
    QPointer<GroupChatScreenState> self(this);
    const std::optional<qint64> divider = list_.unreadDividerMessageId();
    if (!divider || list_.messages().isEmpty() || indexOfMessage(list_.messages(), *divider) < 0) {
        // The first unread message is gone: show the list where it stands.
        revealList();
        co_return;
    }
    co_await clock::delay(kFrameDelay);
    if (!self || !mounted()) co_return;
    if (!listAttached()) {
        if (!mayWaitForTheList(attempt)) revealList();
        else co_await scrollToFirstUnread(attempt + 1);
        co_return;
    }
    const int index = indexOfMessage(list_.messages(), *divider);
    if (index < 0) {
        revealList();
        co_return;
    }
    const GroupChatListDriver driver = listDriver();
    try {
        co_await driver.animateTo(index, isMessageListReversed() ? 0.92 : 0.08, 320, cubicEase(0.215, 0.61, 0.355, 1.0));
    } catch (...) {
        if (self) self->revealList();
        throw;
    }
    if (self) revealList();
}

bool GroupChatScreenState::mayWaitForTheList(int attempt) const {
    // The list's first rows are made between frames and it attaches once they
    // stand, which a slow machine can take longer over than the retries: while
    // it stays hidden the reveal deadline bounds the wait.
    return attempt + 1 < kMaxFrameRetries || listHiddenWhilePositioning_;
}

void GroupChatScreenState::revealList() {
    revealTimer_.stop();
    if (!listHiddenWhilePositioning_ && !positioningToUnread()) return;
    setPositioningToUnread(false);
    listHiddenWhilePositioning_ = false;
    if (mounted()) rebuild();
}

void GroupChatScreenState::afterFirstLoad() {
    if (!mounted()) return;
    // However the positioning ends, the list is shown within a bounded time.
    if (listHiddenWhilePositioning_) {
        revealTimer_.start(kRevealDeadline, [this] { revealList(); });
    }
    if (targetMessageId_ >= 1) {
        launch([self = QPointer(this), target = targetMessageId_]() -> Task<void> {
            if (self) co_await self->jumpToMessageId(target);
        });
    } else if (positioningToUnread()) {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->scrollToFirstUnread();
        });
    } else {
        finishFirstPositioning();
    }
}

}  // namespace quorvinel
