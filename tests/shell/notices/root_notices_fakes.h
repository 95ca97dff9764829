#pragma once

// Fake services and presenter for the root screen's notice handling.

#include "core/errors.h"
#include "shell/notices/root_notices_controller.h"

#include <QList>

#include <gtest/gtest.h>

#include <deque>

namespace quorvinel::test {

struct ToastRecord {
    QString body;
    QString payload;
    QString title;
    QString onceKey;  // empty for show()
};

struct FakeNoticeWorld {
    qint64 user = 1;
    bool offline = false;
    std::deque<QList<Json>> fetches;  // each poll takes the first; empty: no notices
    std::optional<Completer<QList<Json>>> heldFetch;  // set: the next fetch waits for it
    bool holdNextFetch = false;
    int fetchCount = 0;
    QList<std::pair<qint64, QList<qint64>>> marks;
    bool failMarks = false;
    QList<std::pair<qint64, std::optional<qint64>>> accepts;
    QList<std::pair<qint64, std::optional<qint64>>> rejects;
    bool failAccept = false;
    std::deque<QList<PmDialog>> dialogs;  // each refresh takes the first; the last stays
    std::deque<QList<GroupChat>> chats;
    MessagesArchive archive;
    bool failDialogs = false;
    bool holdNextDialogs = false;
    std::optional<Completer<QList<PmDialog>>> heldDialogs;  // set: the held dialogs load
    int unreadLoads = 0;
    int eveningChatRemembers = 0;
    QList<ToastRecord> toasts;
    bool failToastOnce = false;

    template <class T>
    static T takeOrLast(std::deque<T>& queue) {
        if (queue.empty()) return {};
        T value = queue.front();
        if (queue.size() > 1) queue.pop_front();
        return value;
    }

    RootNoticeServices services() {
        RootNoticeServices s;
        s.currentUserId = [this] { return user; };
        s.isOffline = [this] { return offline; };
        s.fetchNotices = [this](qint64) -> Task<QList<Json>> {
            ++fetchCount;
            if (holdNextFetch) {
                holdNextFetch = false;
                heldFetch.emplace();
                return heldFetch->task();
            }
            QList<Json> next;
            if (!fetches.empty()) {
                next = fetches.front();
                fetches.pop_front();
            }
            return Task<QList<Json>>::fromValue(next);
        };
        s.markRead = [this](qint64 id, qint64, QList<qint64> extra) -> Task<void> {
            marks.append({id, extra});
            if (failMarks) return Task<void>::fromError(std::make_exception_ptr(MessageException("mark failed")));
            return Task<void>::ready();
        };
        s.acceptFriendRequest = [this](qint64 peer, std::optional<qint64> request, qint64) -> Task<FriendshipState> {
            accepts.append({peer, request});
            if (failAccept) {
                return Task<FriendshipState>::fromError(std::make_exception_ptr(MessageException("Не удалось принять заявку")));
            }
            return Task<FriendshipState>::fromValue(FriendshipState{});
        };
        s.rejectFriendRequest = [this](qint64 peer, std::optional<qint64> request, qint64) -> Task<FriendshipState> {
            rejects.append({peer, request});
            return Task<FriendshipState>::fromValue(FriendshipState{});
        };
        s.getPmDialogs = [this](int limit, int start, qint64) -> Task<QList<PmDialog>> {
            ++unreadLoads;
            EXPECT_EQ(limit, 200);
            EXPECT_EQ(start, 0);
            if (failDialogs) return Task<QList<PmDialog>>::fromError(std::make_exception_ptr(MessageException("down")));
            if (holdNextDialogs) {
                holdNextDialogs = false;
                heldDialogs.emplace();
                return heldDialogs->task();
            }
            return Task<QList<PmDialog>>::fromValue(takeOrLast(dialogs));
        };
        s.getGroupChats = [this](int limit, int, qint64) -> Task<QList<GroupChat>> {
            EXPECT_EQ(limit, 200);
            return Task<QList<GroupChat>>::fromValue(takeOrLast(chats));
        };
        s.loadArchive = [this] { return Task<MessagesArchive>::fromValue(archive); };
        s.rememberEveningChats = [this](QList<GroupChat>) {
            ++eveningChatRemembers;
            return Task<void>::ready();
        };
        s.showToast = [this](QString body, QString payload, QString title) {
            toasts.append({body, payload, title, {}});
            return Task<void>::ready();
        };
        s.showToastOnce = [this](QString body, QString payload, QString title, QString key) -> Task<void> {
            if (failToastOnce) return Task<void>::fromError(std::make_exception_ptr(MessageException("toast")));
            toasts.append({body, payload, title, key});
            return Task<void>::ready();
        };
        return s;
    }
};

class FakePresenter : public NoticePresenter {
public:
    struct Dialog {
        NoticeDialogContent content;
        Completer<bool> answer;
    };
    struct Prompt {
        QString avatar, body, name, title;
        Completer<std::optional<FriendRequestNoticeAction>> answer;
    };

    Task<bool> showNoticeDialog(NoticeDialogContent content) override {
        ++open;
        maxOpen = std::max(maxOpen, open);
        dialogs.append({content, {}});
        Task<bool> answer = dialogs.last().answer.task();
        const bool result = co_await answer;
        --open;
        co_return result;
    }
    Task<std::optional<FriendRequestNoticeAction>> showFriendRequestNoticeDialog(QString avatar, QString body,
                                                                                 QString name, QString title) override {
        ++open;
        maxOpen = std::max(maxOpen, open);
        prompts.append({avatar, body, name, title, {}});
        Task<std::optional<FriendRequestNoticeAction>> answer = prompts.last().answer.task();
        const std::optional<FriendRequestNoticeAction> result = co_await answer;
        --open;
        co_return result;
    }
    Task<void> openRoute(NoticeTargetRoute route) override {
        routes.append(route);
        if (failRoutes) throw MessageException(QStringLiteral("Нет сети"));
        co_return;
    }
    void showTextToast(const QString& text) override { textToasts.append(text); }

    QList<Dialog> dialogs;
    QList<Prompt> prompts;
    QList<NoticeTargetRoute> routes;
    QStringList textToasts;
    bool failRoutes = false;
    int open = 0;
    int maxOpen = 0;
};

}  // namespace quorvinel::test
