// The outbox: a message shows at once as a placeholder and is sent in the
// background, strictly one at a time in the order written. The queue lives
// in shared state, so a closed screen's messages are still sent; a send
// lost on the network is looked up on the server before it counts as
// failed.
#include "messages/pm/pm_dialog_screen_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/message_body.h"
#include "core/messages/message_send_support.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

constexpr auto kRecoveryWait = 900ms;
constexpr qint64 kRecoveryWindowMinutes = 3;

QString base36(quint64 value) { return QString::number(value, 36); }

PmMessage sentCopy(qint64 id, const QString& text, const QDateTime& date) {
    PmMessage m;
    m.id = id;
    m.isMine = true;
    m.text = text;
    m.date = date;
    m.isRead = true;
    return m;
}

QSet<qint64> recommendedIdsOf(const PmMessage& message) {
    QSet<qint64> ids;
    for (const PmAttachment& a : MessageBody::parse(message.text).attachments) {
        if (a.kind != PmAttachmentKind::AnimeRecommendation) continue;
        for (const AnimeRecommendationItem& item : a.items) ids.insert(item.postId);
    }
    return ids;
}

}  // namespace

QString PmDialogScreenState::makePmClientNonce() {
    const int counter = ++outbox_->nonceCounter;
    const quint64 micros = quint64(clock::nowMicros());
    return QStringLiteral("pm-%1-%2-%3").arg(peerId_).arg(base36(micros)).arg(counter);
}

void PmDialogScreenState::enqueueSend(qint64 userId, const QString& text, bool clearComposer, bool clearReply,
                                      const QList<qint64>& recommendedPostIds) {
    const qint64 nowMicros = clock::nowMicros();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMicros / 1000);
    const qint64 tempId = -nowMicros - outbox_->nonceCounter - 1;
    PmMessage placeholder = sentCopy(tempId, text, now);
    PendingPmSend entry{tempId, list_.maxMessageId(), text, now, makePmClientNonce(), recommendedPostIds};

    QList<PmMessage> messages = list_.messages();
    messages.prepend(placeholder);
    list_.setMessages(std::move(messages));
    if (clearReply) replyTarget.reset();
    isAroundWindow_ = false;
    scrollTargetId_.reset();
    newestInView_ = true;
    largestVisibleIndex_ = 0;
    rebuild();
    scrollToNewestSoon();
    putDialogRow(placeholder);
    if (clearComposer) setComposer(QString(), 0);
    outbox_->entries << entry;
    refocusComposer();
    launch([self = QPointer(this), userId]() -> Task<void> {
        if (self) co_await self->drainOutbox(userId);
    });
}

Task<void> PmDialogScreenState::drainOutbox(qint64 userId) {
    // The loop holds the queue and the calls, not the screen.
    co_await drainOutboxDetached(QPointer(this), outbox_, liveApi_, peerId_, userId);
}

Task<void> PmDialogScreenState::drainOutboxDetached(QPointer<PmDialogScreenState> self, std::shared_ptr<PmOutbox> outbox,
                                                    PmDialogLiveApi api, qint64 peerId, qint64 userId) {
    if (outbox->isSending) co_return;
    outbox->isSending = true;
    if (self) self->rebuild();
    while (!outbox->entries.isEmpty()) {
        PendingPmSend entry = outbox->entries.first();
        if (self) entry.knownMaxId = self->list_.maxMessageId();
        outbox->entries.first().knownMaxId = entry.knownMaxId;
        std::exception_ptr failure;
        try {
            Json reply;
            if (entry.recommendedPostIds.isEmpty()) {
                reply = co_await api.sendPm(PmSend{.clientNonce = entry.clientNonce, .text = entry.text, .peerId = peerId}, userId);
            } else {
                reply = co_await api.sendRecommendation(peerId, entry.recommendedPostIds, entry.clientNonce, userId);
            }
            qint64 id = parseIntOr(jsonValueAt(reply, "id"), 0);
            if (id < 1) id = entry.tempId;
            const qint64 seconds = parseIntOr(jsonValueAt(reply, "date"), 0);
            const QDateTime date = seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds) : entry.createdAt;
            const PmMessage sent = sentCopy(id, entry.text, date);
            if (self) {
                self->replacePlaceholder(entry.tempId, sent);
                self->putDialogRow(sent);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            bool recovered = false;
            if (isTransientNetworkError(failure) && self) recovered = co_await self->recoverAmbiguousSend(entry, userId);
            if (!recovered && self) {
                self->list_.removeIds({entry.tempId});
                self->rebuild();
                // The composer stays as it is: the text was cleared when it
                // queued, and what is written since is the person's.
                self->toast(stripExceptionPrefix(failure));
            }
        }
        if (!outbox->entries.isEmpty()) outbox->entries.removeFirst();
    }
    outbox->isSending = false;
    if (self) self->finishDrain();
}

void PmDialogScreenState::finishDrain() {
    rebuild();
    refocusComposer();
    if (outbox_->entries.isEmpty()) {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->pollThread();
        });
    }
}

void PmDialogScreenState::replacePlaceholder(qint64 tempId, const PmMessage& sent) {
    QList<PmMessage> list = list_.messages();
    bool replaced = false;
    for (PmMessage& m : list) {
        if (m.id == tempId) {
            m = sent;
            replaced = true;
        }
    }
    const bool known = std::any_of(list.cbegin(), list.cend(), [&](const PmMessage& m) { return m.id == sent.id; });
    if (!replaced && sent.id > 0 && !known) list.prepend(sent);
    list_.setMessages(PmMessageList::dedupeById(list));
    rebuild();
}

Task<bool> PmDialogScreenState::recoverAmbiguousSend(PendingPmSend entry, qint64 userId) {
    QPointer<PmDialogScreenState> self(this);
    const auto fetchLatest = liveApi_.fetchLatest;
    const qint64 peer = peerId_;
    try {
        co_await clock::delay(kRecoveryWait);
        const QList<PmMessage> latest = co_await fetchLatest(peer, userId);
        const std::optional<PmMessage> match = findServerCopy(latest, entry);
        if (!match) co_return false;
        if (self) self->replacePlaceholder(entry.tempId, *match);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

std::optional<PmMessage> PmDialogScreenState::findServerCopy(const QList<PmMessage>& latest, const PendingPmSend& entry) {
    const QSet<qint64> wanted(entry.recommendedPostIds.cbegin(), entry.recommendedPostIds.cend());
    for (const PmMessage& m : latest) {
        if (!m.isMine || m.isDeleted || m.id <= entry.knownMaxId) continue;
        const bool same = wanted.isEmpty() ? m.text.trimmed() == entry.text.trimmed() : recommendedIdsOf(m) == wanted;
        if (!same) continue;
        const qint64 minutes = entry.createdAt.secsTo(m.date) / 60;
        if (minutes >= -kRecoveryWindowMinutes && minutes <= kRecoveryWindowMinutes) return m;
    }
    return std::nullopt;
}

}  // namespace quorvinel
