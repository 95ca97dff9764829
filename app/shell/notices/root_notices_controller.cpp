#include "shell/notices/root_notices_controller.h"

#include "core/api/api_failure_texts.h"
#include "core/async/async.h"
#include "core/boot/mute_settings.h"
#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/messages/message_plain_text.h"
#include "core/messages/messages_api.h"
#include "core/messages/open_conversations.h"
#include "core/net/connectivity_probe.h"
#include "core/notices/app_notices_api.h"
#include "core/notices/new_episode_merge.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "desktop/notifications/desktop_notification_service.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/notices/qml_notice_presenter.h"
#include "core/startup/start_routines.h"

#include <QPointer>

namespace quorvinel {
namespace {

const QString kPumpContext = QStringLiteral("LegacyRootScreen._pumpAppNotices");
const QString kShowNextContext = QStringLiteral("LegacyRootScreen._showNextQueuedNotice");
const QString kToastContext = QStringLiteral("LegacyRootScreen._maybeShowDesktopServerNotice");
const QString kUnreadContext = QStringLiteral("LegacyRootScreen._refreshPmUnread");

const ServiceReset screenHooksReset([] { NoticeScreenHooks::resetForTesting(); });

// Sets a busy flag for the life of a job and clears it on every way out,
// unless the owner is gone by then.
class BusyMark {
public:
    BusyMark(RootNoticesController* owner, bool& flag) : owner_(owner), flag_(&flag) { flag = true; }
    ~BusyMark() {
        if (owner_) *flag_ = false;
    }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    QPointer<RootNoticesController> owner_;
    bool* flag_;
};

qint64 wholeNumber(const Json& value) {
    if (value.is_null()) return 0;
    return parseIntegerText(jsonTextForm(value).trimmed()).value_or(0);
}

QString trimmedText(const Json& value) { return value.is_null() ? QString() : jsonTextForm(value).trimmed(); }

bool isEveningChatForToasts(const GroupChat& chat) { return chat.isEveningChat(); }

}  // namespace

NoticeScreenHooks& NoticeScreenHooks::instance() {
    static NoticeScreenHooks hooks;
    return hooks;
}

void NoticeScreenHooks::resetForTesting() { instance() = {}; }

RootNoticeServices RootNoticeServices::defaults() {
    RootNoticeServices s;
    s.currentUserId = [] { return UserSession::instance().currentUserId(); };
    s.isOffline = [] {
        return AppReachability::instance().status() == AppReachabilityStatus::Offline ||
               ConnectivityProbe::instance().lastResult() == false;
    };
    s.fetchNotices = [](qint64 userId) { return fetchAppNotices(userId); };
    s.markRead = [](qint64 noticeId, qint64 userId, QList<qint64> extraIds) {
        return markAppNoticesRead(noticeId, userId, std::move(extraIds));
    };
    s.acceptFriendRequest = &FriendsApi::acceptFriendRequest;
    s.rejectFriendRequest = &FriendsApi::rejectFriendRequest;
    s.getPmDialogs = [](int limit, int start, qint64 userId) { return MessagesApi::getPmDialogs(limit, start, userId); };
    s.getGroupChats = [](int limit, int start, qint64 userId) {
        return MessagesApi::getGroupChats(limit, start, userId);
    };
    s.loadArchive = &MessagesArchive::load;
    s.rememberEveningChats = &EveningChatRegistry::rememberFromChats;
    s.showToast = [](QString body, QString payload, QString title) {
        return DesktopNotificationService::instance().show(std::move(body), std::move(payload), std::move(title));
    };
    s.showToastOnce = [](QString body, QString payload, QString title, QString onceKey) {
        return DesktopNotificationService::instance().showOnce(std::move(body), std::move(payload), std::move(title),
                                                               std::move(onceKey));
    };
    return s;
}

RootNoticesController::RootNoticesController(RootNoticeServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

RootNoticesController::~RootNoticesController() = default;

void RootNoticesController::resetNoticeState() {
    noticeQueue_.clear();
    queuedNoticeIds_.clear();
    dismissedNoticeIds_.clear();
}

Task<void> RootNoticesController::markReadIgnoringFailure(qint64 noticeId, qint64 userId) {
    if (noticeId <= 0) co_return;
    try {
        co_await services_.markRead(noticeId, userId, {});
    } catch (...) {
        // Read marks are best effort: an unmarked notice comes back at a later poll.
    }
}

Task<void> RootNoticesController::pumpAppNotices() {
    const qint64 userId = services_.currentUserId();
    if (!alive() || noticeDialogOpen_ || noticePumpRunning_ || userId <= 0 || services_.isOffline()) co_return;
    QPointer<RootNoticesController> self(this);
    BusyMark busy(this, noticePumpRunning_);
    std::exception_ptr failure;
    try {
        const QList<Json> fetched = co_await services_.fetchNotices(userId);
        if (!self || !alive()) co_return;
        for (const Json& notice : aggregateNewEpisodeNotices(fetched)) {
            const qint64 id = noticeIdOf(notice);
            if (id < 1 || queuedNoticeIds_.contains(id) || dismissedNoticeIds_.contains(id)) continue;
            const bool newEpisode = isNewEpisodeNotice(notice);
            if (newEpisode || isEveningOpenNotice(notice) || isTournamentRoundNotice(notice)) {
                co_await maybeShowDesktopServerNotice(notice, id);
                if (!self) co_return;
                const QList<qint64> merged = newEpisode ? noticeSourceIds(notice) : QList<qint64>();
                try {
                    co_await services_.markRead(id, userId, merged);
                } catch (...) {
                    // Ignored: the notice returns at a later poll, its toast does not.
                }
                if (!self) co_return;
                continue;
            }
            co_await maybeShowDesktopServerNotice(notice, id);
            if (!self) co_return;
            queuedNoticeIds_.insert(id);
            noticeQueue_.append(notice);
        }
        // The poll stays running until the first queued notice is handled.
        if (!noticeQueue_.isEmpty()) co_await showNextQueuedNotice();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) reportError(failure, QString(), kPumpContext);
}

void RootNoticesController::scheduleNextQueuedNotice() {
    QPointer<RootNoticesController> self(this);
    async::post([self] {
        if (!self) return;
        launch([self]() -> Task<void> {
            std::exception_ptr failure;
            try {
                co_await self->showNextQueuedNotice();
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) reportError(failure, QString(), kShowNextContext);
        });
    });
}

Task<void> RootNoticesController::showNextQueuedNotice() {
    const qint64 userId = services_.currentUserId();
    if (!alive() || noticeDialogOpen_ || noticeQueue_.isEmpty() || userId <= 0) co_return;
    QPointer<RootNoticesController> self(this);
    std::exception_ptr failure;
    {
        BusyMark busy(this, noticeDialogOpen_);
        const Json notice = noticeQueue_.takeFirst();
        const qint64 id = noticeIdOf(notice);
        if (id > 0) queuedNoticeIds_.remove(id);
        try {
            const bool handled = co_await handleFriendNotice(notice, id, userId);
            if (self && !handled) {
                const NoticeDialogContent content = buildNoticeDialog(notice);
                std::shared_ptr<NoticePresenter> presenter = presenter_;
                bool confirmed = false;
                if (presenter) confirmed = co_await presenter->showNoticeDialog(content);
                if (self) co_await markReadIgnoringFailure(id, userId);
                if (self && confirmed && noticeHasTarget(notice)) co_await openNoticeTarget(notice);
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The flag is clear here; queued notices follow one dialog at a time.
    if (self && alive() && !noticeQueue_.isEmpty()) scheduleNextQueuedNotice();
    if (failure) std::rethrow_exception(failure);
}

Task<bool> RootNoticesController::handleFriendNotice(Json notice, qint64 noticeId, qint64 userId) {
    // Compared as sent: the kind is not lower-cased here.
    const QString type = trimmedText(jsonValueAt(notice, "type"));
    if (!type.startsWith(u"friend_")) co_return false;
    const Json& payloadValue = jsonValueAt(notice, "payload");
    const Json payload = payloadValue.is_object() ? payloadValue : Json::object();
    const qint64 peerId = wholeNumber(firstNonNullValue(payload, {"peer_id", "user_id"}));
    const qint64 requestId = wholeNumber(jsonValueAt(payload, "request_id"));
    const Json& nameValue = jsonValueAt(payload, "peer_name");
    const QString peerName = trimmedText(nameValue.is_null() ? jsonValueAt(notice, "title") : nameValue);
    const QString avatar = trimmedText(firstNonNullValue(payload, {"peer_avatar", "avatar"}));
    const QString title = trimmedText(jsonValueAt(notice, "title"));
    const QString body = trimmedText(jsonValueAt(notice, "body"));
    QPointer<RootNoticesController> self(this);
    const std::optional<qint64> request = requestId >= 1 ? std::optional<qint64>(requestId) : std::nullopt;

    if (type == u"friend_request") {
        if (peerId < 1) {
            co_await markReadIgnoringFailure(noticeId, userId);
            co_return true;
        }
        std::optional<FriendRequestNoticeAction> action;
        if (std::shared_ptr<NoticePresenter> presenter = presenter_) {
            action = co_await presenter->showFriendRequestNoticeDialog(
                avatar, body, peerName.isEmpty() ? translateText(QStringLiteral("Пользователь")) : peerName, title);
        }
        if (!self) co_return true;
        if (action == FriendRequestNoticeAction::Accept) {
            co_await services_.acceptFriendRequest(peerId, request, userId);
            if (!self) co_return true;
            co_await markReadIgnoringFailure(noticeId, userId);
            if (self) co_await refreshPmUnread();
        } else if (action == FriendRequestNoticeAction::Reject) {
            co_await services_.rejectFriendRequest(peerId, request, userId);
            if (self) co_await markReadIgnoringFailure(noticeId, userId);
        } else if (noticeId > 0) {
            // Put off: stays unread on the server, out of the dialog until the next reset.
            dismissedNoticeIds_.insert(noticeId);
        }
        co_return true;
    }
    if (type == u"friend_accept" || type == u"friend_reject" || type == u"friend_remove") {
        co_await markReadIgnoringFailure(noticeId, userId);
        if (self) co_await refreshPmUnread();
        co_return true;
    }
    co_return false;
}

Task<void> RootNoticesController::openNoticeTarget(Json notice) {
    if (!alive()) co_return;
    const Json normalized = normalizeNotice(notice);
    const Json& ownType = jsonValueAt(notice, "type");
    const QString type = trimmedText(ownType.is_null() ? jsonValueAt(normalized, "type") : ownType);
    const QString noticeType = trimmedText(jsonValueAt(normalized, "notice_type"));
    const QString admin = trimmedText(jsonValueAt(normalized, "admin_notice")).toLower();
    if (type != u"admin_info" && noticeType != u"admin_info" && admin != u"1" && admin != u"true") co_return;
    std::shared_ptr<NoticePresenter> presenter = presenter_;
    if (!presenter) co_return;
    const std::optional<NoticeTargetRoute> route = noticeTargetRoute(notice);
    if (!route) {
        presenter->showTextToast(translateText(QStringLiteral("Не удалось определить материал оповещения")));
        co_return;
    }
    QPointer<RootNoticesController> self(this);
    std::exception_ptr failure;
    try {
        co_await presenter->openRoute(*route);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && alive()) presenter->showTextToast(apiErrorMessage(failure, QStringLiteral("открыть материал")));
}

Task<void> RootNoticesController::maybeShowDesktopServerNotice(Json notice, qint64 noticeId) {
    if (noticeId <= 0) co_return;
    std::exception_ptr failure;
    try {
        toastNotices_.insert(noticeId, notice);
        const NoticeDialogContent content = buildNoticeDialog(notice);
        QString payload = QStringLiteral("notice:") + QString::number(noticeId);
        if (isNewEpisodeNotice(notice)) {
            payload = newEpisodeToastPayload(notice, noticeId);
        } else if (isEveningOpenNotice(notice)) {
            if (const qint64 chatId = noticeEveningChatId(notice); chatId > 0) {
                payload = QStringLiteral("chat:") + QString::number(chatId);
            }
        } else if (isTournamentRoundNotice(notice)) {
            const NoticeTournamentTarget target = noticeTournamentTarget(notice);
            if (target.tournamentId > 0) {
                payload = QStringLiteral("tournament:") + QString::number(target.tournamentId) + u':' +
                          QString::number(target.round);
            }
        }
        co_await services_.showToastOnce(content.body, payload, content.title,
                                         QStringLiteral("server_notice_") + QString::number(noticeId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) reportError(failure, QString(), kToastContext);
}

void RootNoticesController::clearUnreadBaseline(bool zeroCount) {
    dialogUnreadSeen_.clear();
    chatUnreadSeen_.clear();
    unreadBaselineTaken_ = false;
    if (zeroCount && unreadConversationCount_ != 0) {
        unreadConversationCount_ = 0;
        emit unreadConversationCountChanged();
    }
}

Task<void> RootNoticesController::refreshPmUnread() {
    const qint64 userId = services_.currentUserId();
    if (userId <= 0 || unreadRefreshRunning_ || services_.isOffline()) co_return;
    QPointer<RootNoticesController> self(this);
    BusyMark busy(this, unreadRefreshRunning_);
    std::exception_ptr failure;
    try {
        // The three loads run side by side; each is awaited, so none fails unobserved.
        Task<QList<PmDialog>> dialogsLoad = services_.getPmDialogs(kUnreadPageSize, 0, userId);
        Task<QList<GroupChat>> chatsLoad = services_.getGroupChats(kUnreadPageSize, 0, userId);
        Task<MessagesArchive> archiveLoad = services_.loadArchive();
        std::exception_ptr loadFailure;
        QList<PmDialog> dialogs;
        QList<GroupChat> chats;
        MessagesArchive archive;
        try {
            dialogs = co_await dialogsLoad;
        } catch (...) {
            loadFailure = std::current_exception();
        }
        try {
            chats = co_await chatsLoad;
        } catch (...) {
            if (!loadFailure) loadFailure = std::current_exception();
        }
        try {
            archive = co_await archiveLoad;
        } catch (...) {
            if (!loadFailure) loadFailure = std::current_exception();
        }
        // The controller goes with its root screen; a refresh that outlived it stops here.
        if (!self || !alive()) co_return;
        if (loadFailure) std::rethrow_exception(loadFailure);
        co_await services_.rememberEveningChats(chats);
        // Readings of another user are dropped.
        if (!self || services_.currentUserId() != userId) co_return;

        QSet<qint64> archivedPeers;
        QSet<qint64> archivedChats;
        for (const ArchivedConversation& entry : archive.pm) archivedPeers.insert(entry.id);
        for (const ArchivedGroupChat& entry : archive.chat) archivedChats.insert(entry.id);
        QList<PmDialog> unreadDialogs;
        QList<GroupChat> unreadChats;
        for (const PmDialog& dialog : dialogs) {
            if (!archivedPeers.contains(dialog.peerId) && dialog.unread >= 1) unreadDialogs.append(dialog);
        }
        for (const GroupChat& chat : chats) {
            if (!archivedChats.contains(chat.id) && chat.unread >= 1) unreadChats.append(chat);
        }
        co_await notifyNewMessages(unreadChats, unreadDialogs);
        if (!self || !alive()) co_return;
        const int count = int(unreadDialogs.size() + unreadChats.size());
        if (count != unreadConversationCount_) {
            unreadConversationCount_ = count;
            emit unreadConversationCountChanged();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) reportError(failure, QString(), kUnreadContext);
}

Task<void> RootNoticesController::notifyNewMessages(QList<GroupChat> chats, QList<PmDialog> dialogs) {
    const qint64 me = services_.currentUserId();
    if (me <= 0) co_return;
    QHash<qint64, qint64> dialogReadings;
    QHash<qint64, qint64> chatReadings;
    for (const PmDialog& dialog : dialogs) dialogReadings.insert(dialog.peerId, dialog.unread);
    for (const GroupChat& chat : chats) {
        if (!isEveningChatForToasts(chat)) chatReadings.insert(chat.id, chat.unread);
    }
    if (!unreadBaselineTaken_) {
        // The first reading after start or sign-in only sets the baseline.
        dialogUnreadSeen_ = dialogReadings;
        chatUnreadSeen_ = chatReadings;
        unreadBaselineTaken_ = true;
        co_return;
    }
    QPointer<RootNoticesController> self(this);
    const PmMuteSettings& pmMutes = PmMuteSettings::instance();
    for (const PmDialog& dialog : dialogs) {
        const QString folder = dialog.folder.trimmed().toLower();
        if (dialog.unread <= dialogUnreadSeen_.value(dialog.peerId, 0)) continue;
        if (dialog.lastSenderId == me) continue;
        if (folder == u"outbox" || folder == u"sent") continue;
        if (dialog.peerId == OpenConversations::openPmPeerId()) {
            // No toast for the conversation on screen: it fetches the news.
            PmThreadEvents::instance().post(dialog.peerId);
            continue;
        }
        if (pmMutes.globalMuted() || pmMutes.mutedPeers().contains(dialog.peerId)) continue;
        const QString name = dialog.peerName.trimmed();
        co_await services_.showToast(
            messageNotificationText(dialog.lastText, translateText(QStringLiteral("Новое личное сообщение"))),
            QStringLiteral("pm:") + QString::number(dialog.peerId),
            name.isEmpty() ? QStringLiteral("Quorvinel") : name);
        if (!self) co_return;
    }
    for (const GroupChat& chat : chats) {
        if (isEveningChatForToasts(chat)) continue;
        if (chat.unread <= chatUnreadSeen_.value(chat.id, 0)) continue;
        if (chat.lastUserId == me) continue;
        if (chat.id == OpenConversations::openGroupChatId()) continue;
        if (chat.id > 0 && (EveningChatRegistry::defaultIds().contains(chat.id) ||
                            ChatMuteSettings::mutedChatIds().contains(chat.id))) {
            continue;
        }
        const QString title = chat.title.trimmed();
        co_await services_.showToast(
            messageNotificationText(chat.lastText, translateText(QStringLiteral("Новое сообщение в беседе"))),
            QStringLiteral("chat:") + QString::number(chat.id),
            title.isEmpty() ? translateText(QStringLiteral("Групповой чат")) : title);
        if (!self) co_return;
    }
    dialogUnreadSeen_ = dialogReadings;
    chatUnreadSeen_ = chatReadings;
}

void registerRootNoticeHooks(std::function<RootNoticesController*(LegacyRootScreenState&)> controllerOf) {
    RootScreenHooks& hooks = RootScreenHooks::instance();
    // The badge is the count of conversations with unread messages; a failed
    // refresh keeps the controller's count, and so the badge.
    hooks.refreshPmUnread = [controllerOf](LegacyRootScreenState& state) {
        QPointer<RootNoticesController> target = controllerOf(state);
        if (!target) return;
        QPointer<LegacyRootScreenState> screen(&state);
        launch([target, screen]() -> Task<void> {
            co_await target->refreshPmUnread();
            if (target && screen) screen->setUnreadTotal(target->unreadConversationCount());
        });
    };
    hooks.resetPmUnreadState = [controllerOf](LegacyRootScreenState& state) {
        if (RootNoticesController* target = controllerOf(state)) target->clearUnreadBaseline(true);
    };
    hooks.pumpAppNotices = [controllerOf](LegacyRootScreenState& state) {
        QPointer<RootNoticesController> target = controllerOf(state);
        if (target) launch([target] { return target->pumpAppNotices(); });
    };
    hooks.clearNoticeQueue = [controllerOf](LegacyRootScreenState& state) {
        if (RootNoticesController* target = controllerOf(state)) target->resetNoticeState();
    };
}

void registerRootNoticeHooks(RootNoticesController* controller) {
    QPointer<RootNoticesController> target(controller);
    registerRootNoticeHooks([target](LegacyRootScreenState&) { return target.data(); });
}

RootNoticesController* rootNoticesControllerOf(LegacyRootScreenState& screen) {
    static const QString kName = QStringLiteral("rootNoticesController");
    if (auto* existing = screen.findChild<RootNoticesController*>(kName, Qt::FindDirectChildrenOnly)) return existing;
    auto* controller = new RootNoticesController(RootNoticeServices::defaults(), &screen);
    controller->setObjectName(kName);
    if (QQuickItem* view = screen.view()) controller->setPresenter(std::make_shared<QmlNoticePresenter>(view));
    return controller;
}

namespace {
const StartRoutineRegistration rootNoticeHooks{
    {QStringLiteral("RootNotices.hooks"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         registerRootNoticeHooks(&rootNoticesControllerOf);
         co_return;
     }}};
}  // namespace

}  // namespace quorvinel

#include "moc_root_notices_controller.cpp"
