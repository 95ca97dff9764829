// The --chat mode of quorvinel-pm-exchange: the same run in a group chat,
// through the group chat screen's state (its tick and poll, composer and
// outgoing queue). Prints the same "sent" and "got" lines, and also
//   reaction <id> <key> <count>   another member's reaction shows on a message
//   edited <id> <text>            a message of another member shows "изменено"
// After every --say went out and every --expect arrived, --react KEY puts
// that reaction on the newest message of another member and --edit TEXT
// turns the last said message into TEXT. The other member may edit before
// this one polled the original: a message first seen already edited into an
// --expect-edited text stands for the one --expect text still missing.
#include "group_chat_exchange.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "messages/group_chat/group_chat_bubble_rules.h"
#include "messages/group_chat/group_chat_screen_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSet>

#include <cstdio>
#include <memory>

namespace quorvinel {
namespace {

void printLine(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class GroupEventPrinter {
public:
    GroupEventPrinter(GroupChatScreenState& state, QStringList said, qint64 userId)
        : state_(state), said_(std::move(said)), userId_(userId) {}

    // What the first load holds is history, but for the peer's expected
    // texts: a peer that started sooner may have sent them already.
    void startAfterFirstLoad(const QStringList& expected) {
        for (const GroupChatMessage& m : state_.list().messages()) {
            const bool awaited = m.userId != userId_ && expected.contains(m.text);
            if (m.id > 0 && !awaited) seen_.insert(m.id);
        }
        started_ = true;
    }
    void check() {
        if (!started_) return;
        // Oldest first: messages that arrive in one poll print in order.
        const QList<GroupChatMessage>& list = state_.list().messages();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const GroupChatMessage& m = *it;
            if (m.id < 1 || m.deletedAt > 0 || m.isSystem) continue;
            const bool mine = m.userId == userId_;
            const bool editedNow = !mine && groupMessageMetaText(m).contains(QStringLiteral("изменено"));
            if (!seen_.contains(m.id)) {
                seen_.insert(m.id);
                if (editedNow) arrivedEdited_ += 1;
                if (mine && said_.contains(m.text)) {
                    printLine(QStringLiteral("sent %1 %2").arg(m.id).arg(m.text));
                    lastSentId_ = m.id;
                } else if (!mine) {
                    printLine(QStringLiteral("got %1 %2").arg(m.id).arg(m.text));
                    got_ << m.text;
                    newestOtherId_ = std::max(newestOtherId_, m.id);
                }
            }
            for (const MessageReaction& r : m.reactions) {
                // Counts that are not only one's own.
                if (r.count - (r.mine ? 1 : 0) < 1) continue;
                const QString key = QStringLiteral("%1 %2").arg(m.id).arg(r.key);
                if (reactionsShown_.contains(key)) continue;
                reactionsShown_.insert(key);
                printLine(QStringLiteral("reaction %1 %2 %3").arg(m.id).arg(r.key).arg(r.count));
                reactionSeen_ = true;
            }
            if (editedNow && !editedShown_.contains(m.id)) {
                editedShown_.insert(m.id);
                printLine(QStringLiteral("edited %1 %2").arg(m.id).arg(m.text));
                edited_ << m.text;
            }
        }
    }
    bool gotAll(const QStringList& expected) const {
        int missing = 0;
        for (const QString& text : expected) {
            if (!got_.contains(text) && !edited_.contains(text)) missing += 1;
        }
        return missing <= arrivedEdited_;
    }
    bool editedAll(const QStringList& expected) const {
        for (const QString& text : expected) {
            if (!edited_.contains(text)) return false;
        }
        return true;
    }
    bool reactionSeen() const { return reactionSeen_; }
    qint64 lastSentId() const { return lastSentId_; }
    qint64 newestOtherId() const { return newestOtherId_; }

private:
    GroupChatScreenState& state_;
    QStringList said_;
    qint64 userId_ = 0;
    QSet<qint64> seen_;
    QSet<QString> reactionsShown_;
    QSet<qint64> editedShown_;
    QStringList got_;
    QStringList edited_;
    qint64 lastSentId_ = 0;
    qint64 newestOtherId_ = 0;
    int arrivedEdited_ = 0;
    bool reactionSeen_ = false;
    bool started_ = false;
};

// Types each text into the composer and sends it as Enter does, 300 ms
// apart.
Task<void> typeAndSend(QPointer<GroupChatScreenState> state, QStringList texts) {
    using namespace std::chrono_literals;
    for (const QString& text : texts) {
        co_await clock::delay(300ms);
        if (!state) co_return;
        state->setComposerText(text);
        co_await state->sendComposed();
    }
}

}  // namespace

int runGroupChatExchange(const GroupChatExchangeOptions& o, qint64 userId, qint64 limitMs, QElapsedTimer& elapsed) {
    auto state = std::make_unique<GroupChatScreenState>();
    state->setChatId(o.chatId);
    state->setTitle(QStringLiteral("Беседа"));
    state->start();
    while ((state->loading() || !state->chatLoaded()) && elapsed.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The newest messages are in view, as in the open screen.
    state->onListPositions({ListItemPosition{0, 0.0, 0.1}});
    GroupEventPrinter printer(*state, o.say, userId);
    printer.startAfterFirstLoad(o.expect);
    QObject::connect(state.get(), &GroupChatScreenState::stateChanged, [&printer] { printer.check(); });
    const Task<void> typing = typeAndSend(QPointer<GroupChatScreenState>(state.get()), o.say);

    bool reacted = o.react.isEmpty();
    bool edited = o.edit.isEmpty();
    std::optional<qint64> doneAt;
    while (elapsed.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        printer.check();
        const bool idle = typing.isReady() && state->pendingSends().isEmpty() && !state->draining();
        const bool arrived = printer.gotAll(o.expect);
        if (idle && arrived && !reacted && printer.newestOtherId() > 0) {
            reacted = true;
            state->toggleReactionOf(double(printer.newestOtherId()), o.react);
        }
        if (idle && arrived && !edited && printer.lastSentId() > 0) {
            edited = true;
            state->startEdit(double(printer.lastSentId()));
            state->setComposerText(o.edit);
            state->sendFromComposer();
        }
        const bool extras = (!o.expectReaction || printer.reactionSeen()) && printer.editedAll(o.expectEdited);
        if (!doneAt && idle && arrived && extras && reacted && edited && !state->savingEdit) doneAt = elapsed.elapsed();
        if (doneAt && elapsed.elapsed() - *doneAt >= qint64(o.lingerSeconds) * 1000) return 0;
    }
    return 1;
}

}  // namespace quorvinel
