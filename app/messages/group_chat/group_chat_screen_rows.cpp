// The message rows: the day headers and the unread divider, the floating
// day label, hover, the name cache for system messages and forwards, the
// taps inside a bubble, and the reactions with their optimistic counts.
#include "messages/group_chat/group_chat_bubble_rules.h"
#include "messages/group_chat/group_chat_rows.h"
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/errors.h"
#include "core/messages/conversation_utils.h"
#include "core/messages/message_reactions.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "messages/shared/chat_image_gallery.h"
#include "shell/title/title_opener.h"

#include <QPointer>

#include <memory>

namespace quorvinel {
namespace {

bool topOrder() { return AppSettings::instance().chatMessageOrder() == u"top"; }

QDateTime dateOf(const GroupChatMessage& m) { return m.date.toLocalTime(); }

}  // namespace

bool GroupChatScreenState::showsDayHeaderAt(int index) const {
    return isDayBoundary(list_.messages(), index, dateOf, topOrder());
}

bool GroupChatScreenState::showsUnreadDividerAt(int index) const {
    const auto& messages = list_.messages();
    if (!list_.showUnreadDivider() || !list_.unreadDividerMessageId()) return false;
    if (index < 0 || index >= messages.size()) return false;
    return messages[index].id == *list_.unreadDividerMessageId();
}

int GroupChatScreenState::dayGroupHeaderIndex(int index) const {
    return int(dayGroupStartIndex(list_.messages(), index, dateOf, topOrder()));
}

QVariantList GroupChatScreenState::qmlRows() const {
    if (rowsCache_) return *rowsCache_;
    QVariantList out;
    const auto& messages = list_.messages();
    out.reserve(messages.size());
    const qint64 userId = signedInUserId();
    const int yearMonth = currentYearMonth();
    const QString language = AppSettings::instance().localeCode();
    for (int i = 0; i < messages.size(); ++i) {
        QVariantMap row = groupChatBubbleMap(messages[i], userId, userNamesById, yearMonth);
        row[QStringLiteral("index")] = i;
        row[QStringLiteral("showsDayHeader")] = showsDayHeaderAt(i);
        row[QStringLiteral("dayLabel")] = messageDayLabel(messages[i].date, language);
        row[QStringLiteral("showsUnreadDivider")] = showsUnreadDividerAt(i);
        row[QStringLiteral("isLast")] = i == messages.size() - 1;
        out << row;
    }
    rowsCache_ = out;
    return out;
}

void GroupChatScreenState::updateFloatingDayLabel(bool scrolling, const QVariantList& positions) {
    const auto& messages = list_.messages();
    if (messages.isEmpty() || positions.isEmpty() || !mounted()) return;
    QList<ListItemPosition> items;
    for (const QVariant& v : positions) {
        const QVariantMap map = v.toMap();
        items << ListItemPosition{map.value(QStringLiteral("index")).toInt(),
                                  map.value(QStringLiteral("leading")).toDouble(),
                                  map.value(QStringLiteral("trailing")).toDouble()};
    }
    const std::optional<ListItemPosition> far = farthestItem(items);
    if (!far || far->index < 0 || far->index >= messages.size()) return;
    const QString label = messageDayLabel(messages[far->index].date, AppSettings::instance().localeCode());
    const bool show = scrolling && !dayHeaderShown(items, dayGroupHeaderIndex(far->index));
    if (label != dayLabelText || show != dayLabelVisible) {
        dayLabelText = label;
        dayLabelVisible = show;
        emit dayLabelChanged();
    }
    if (show) scheduleDayLabelHide();
    else dayLabelHideTimer.stop();
}

void GroupChatScreenState::onScrollEnded() {
    listScrolling = false;
    if (dayLabelVisible) scheduleDayLabelHide();
}

void GroupChatScreenState::setMessageHovered(double messageId, bool inside) {
    if (!mounted()) return;
    const qint64 id = qint64(messageId);
    if (inside) {
        if (hoveredMessageId == id) return;
        hoveredMessageId = id;
    } else {
        if (hoveredMessageId != id) return;
        hoveredMessageId.reset();
    }
    emit hoverChanged();
}

void GroupChatScreenState::resolveUserName(qint64 userId) { resolveUserNames({userId}); }

void GroupChatScreenState::resolveUserNames(const QList<qint64>& userIds) {
    const auto lookup = api_.userName;
    if (!lookup) return;
    QList<qint64> wanted;
    for (const qint64 userId : userIds) {
        if (userId < 1 || !userNamesById.value(userId).trimmed().isEmpty() || namesInFlight_.contains(userId)) continue;
        if (wanted.contains(userId)) continue;
        namesInFlight_.insert(userId);
        wanted << userId;
    }
    if (wanted.isEmpty()) return;
    // The names asked for together are placed together: the rows are built
    // once for all of them, not once for each answer.
    struct Batch {
        qsizetype left = 0;
        QHash<qint64, QString> names;
    };
    const auto batch = std::make_shared<Batch>();
    batch->left = wanted.size();
    // Asked for while the rows are being built: the answers come after.
    QMetaObject::invokeMethod(this, [this, lookup, wanted, batch] {
        for (const qint64 userId : wanted) {
            launch([self = QPointer(this), lookup, userId, batch]() -> Task<void> {
                QString name;
                try {
                    name = co_await lookup(userId);
                } catch (...) {
                }
                if (!self) co_return;
                self->namesInFlight_.remove(userId);
                // A name that cannot be loaded is asked for again at a later build.
                if (!name.trimmed().isEmpty()) batch->names.insert(userId, name.trimmed());
                if (--batch->left > 0 || batch->names.isEmpty()) co_return;
                self->userNamesById.insert(batch->names);
                ++self->namesVersion_;
                self->rebuild();
            });
        }
    }, Qt::QueuedConnection);
}

void GroupChatScreenState::resolveMissingNames() {
    QList<qint64> wanted;
    for (const GroupChatMessage& m : list_.messages()) {
        const qint64 code = m.forwardFromMsgId;
        const bool systemLine = m.isSystem && (code == 1 || code == 2) && m.userId >= 1;
        if ((systemLine || !m.isSystem) && m.forwardFromUserId >= 1) wanted << m.forwardFromUserId;
    }
    resolveUserNames(wanted);
}

void GroupChatScreenState::openProfile(double userId) {
    const auto& open = GroupChatScreenHooks::instance().openPublicProfile;
    if (qint64(userId) >= 1 && open) open(qint64(userId));
}

void GroupChatScreenState::openPhotos(double messageId, int photoIndex) {
    const GroupChatMessage* found = nullptr;
    for (const GroupChatMessage& m : list_.messages()) {
        if (m.id == qint64(messageId)) found = &m;
    }
    if (!found) return;
    QList<PmAttachment> photos;
    for (const PmAttachment& a : GroupChatBubbleContent::of(*found, signedInUserId()).items) {
        if (a.kind == PmAttachmentKind::Image) photos << a;
    }
    if (photos.isEmpty()) return;
    const int position = std::clamp(photoIndex, 0, int(photos.size()) - 1);
    if (const auto& open = GroupChatScreenHooks::instance().openPhotos) open(photos, position);
    else pushChatImageGallery(nullptr, photos, position);
}

void GroupChatScreenState::openRecommendedTitleOf(double messageId, int attachmentIndex, int titleIndex) {
    for (const GroupChatMessage& m : list_.messages()) {
        if (m.id != qint64(messageId)) continue;
        const QList<PmAttachment> items = GroupChatBubbleContent::of(m, signedInUserId()).items;
        if (attachmentIndex < 0 || attachmentIndex >= items.size()) return;
        const QList<AnimeRecommendationItem>& titles = items[attachmentIndex].items;
        if (titleIndex < 0 || titleIndex >= titles.size()) return;
        launch([self = QPointer(this), title = titles[titleIndex]]() -> Task<void> {
            if (self) co_await self->openRecommendedTitle(title);
        });
        return;
    }
}

Task<void> GroupChatScreenState::openRecommendedTitle(AnimeRecommendationItem title) {
    QPointer<GroupChatScreenState> self(this);
    const auto fetch = api_.fetchTitle;
    std::optional<AnimeDetails> loaded;
    try {
        loaded = co_await fetch(title.postId);
    } catch (...) {
        if (self && self->mounted()) {
            emit self->toastRequested(translateText(stripExceptionPrefix(std::current_exception())));
        }
        co_return;
    }
    if (!self || !self->mounted()) co_return;
    if (!loaded) {
        emit toastRequested(translateText(QStringLiteral("Аниме больше недоступно")));
        co_return;
    }
    if (const auto& open = GroupChatScreenHooks::instance().openTitle) {
        open(*loaded);
        co_return;
    }
    TitleRouteArgs args;
    args.anime = std::move(*loaded);
    co_await pushAnimeTitleRoute(args);
}

void GroupChatScreenState::toggleReactionOf(double messageId, const QString& key) {
    launch([self = QPointer(this), id = qint64(messageId), key]() -> Task<void> {
        if (self) co_await self->toggleReaction(id, key);
    });
}

Task<void> GroupChatScreenState::toggleReaction(qint64 messageId, QString rawKey) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || messageId < 1 || !mounted()) co_return;
    std::optional<GroupChatMessage> message;
    for (const GroupChatMessage& m : list_.messages()) {
        if (m.id == messageId) message = m;
    }
    if (!message || message->deletedAt >= 1 || message->isSystem) co_return;
    const QString key = normalizeReactionKey(rawKey);
    if (key.isEmpty()) co_return;
    const QString old = normalizeReactionKey(message->myReaction);
    const QString next = old == key ? QString() : key;
    // Only this message is rolled back on failure: what else changed in the
    // list meanwhile (a poll, another toggle) stays.
    const GroupChatMessage before = *message;
    QList<GroupChatMessage> list = list_.messages();
    for (GroupChatMessage& m : list) {
        if (m.id != messageId) continue;
        m.reactions = applyReactionChange(next, old, m.reactions);
        m.myReaction = next;
    }
    list_.replaceMessages(std::move(list));
    rebuild();

    QPointer<GroupChatScreenState> self(this);
    const auto react = api_.react;
    std::exception_ptr failure;
    try {
        co_await react(chatId_, messageId, next, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted()) co_return;
    if (!failure) {
        co_await self->pollNewMessages(false);
        co_return;
    }
    QList<GroupChatMessage> current = list_.messages();
    for (GroupChatMessage& m : current) {
        // A newer copy from the server (another fingerprint than ours) wins.
        if (m.id == messageId && m.myReaction == next) {
            m.reactions = before.reactions;
            m.myReaction = before.myReaction;
        }
    }
    list_.replaceMessages(std::move(current));
    rebuild();
    emit toastRequested(translateText(stripExceptionPrefix(failure)));
}

}  // namespace quorvinel
