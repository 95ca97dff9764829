#include "shell/root/root_notification_router.h"

#include "core/api/api_failure_texts.h"
#include "core/catalog/anime_lookup.h"
#include "core/log/app_log_service.h"
#include "core/messages/messages_api.h"
#include "core/notices/notice_readers.h"
#include "core/posts/user_post_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "desktop/desktop_window_service.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/notices/root_notices_controller.h"
#include "shell/root/root_pages.h"
#include "shell/title/title_opener.h"

#include <QPointer>
#include <QQuickItem>

namespace quorvinel {
namespace {

qint64 toastPieceNumber(const QString& piece) {
    bool ok = false;
    const qint64 value = piece.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

QString trimmedOrTranslated(const QString& text, const QString& fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? translateText(fallback) : trimmed;
}

// The first row of a conversation list that matches; a failed lookup
// leaves none, and the conversation still opens with its default title.
template <class Row, class Matches>
Task<std::optional<Row>> firstMatchingRow(Task<QList<Row>> rows, Matches matches) {
    try {
        for (const Row& row : co_await rows) {
            if (matches(row)) co_return row;
        }
    } catch (...) {
    }
    co_return std::nullopt;
}

}  // namespace

ToastPayload ToastPayload::parse(const QString& payload) {
    const QStringList pieces = payload.trimmed().split(u':');
    ToastPayload parsed;
    parsed.kind = pieces.value(0).trimmed().toLower();
    if (pieces.size() > 1) parsed.id = toastPieceNumber(pieces.at(1));
    if (pieces.size() > 2) parsed.second = toastPieceNumber(pieces.at(2));
    return parsed;
}

RootClickServices RootClickServices::defaults(LegacyRootScreenState& screen) {
    QPointer<LegacyRootScreenState> root(&screen);
    RootClickServices s;
    s.isShown = [root] { return root && root->mounted(); };
    s.signedIn = [] { return UserSession::instance().isSignedIn(); };
    s.userId = [] { return UserSession::instance().currentUserId(); };
    s.showAppWindow = [] { return quorvinel::showAppWindow(); };
    s.showGuestSignInSheet = [root]() -> Task<void> {
        if (root) co_await root->showGuestSignInSheet(false);
    };
    s.openMessagesTab = [root]() -> Task<void> {
        if (root) co_await root->openMessagesTabAwaited(true);
    };
    s.getPmDialogs = [](int limit, int start, qint64 userId) { return MessagesApi::getPmDialogs(limit, start, userId); };
    s.getGroupChats = [](int limit, int start, qint64 userId) {
        return MessagesApi::getGroupChats(limit, start, userId);
    };
    s.pushPage = [root](QString pageName, QString title, QVariantMap properties) -> Task<void> {
        const auto push = RootScreenHooks::instance().pushPage;
        if (!root || !push) co_return;
        co_await push(*root, std::move(pageName), std::move(title), std::move(properties));
    };
    s.refreshPmUnread = [root]() -> Task<void> {
        if (!root) co_return;
        QPointer<RootNoticesController> notices = rootNoticesControllerOf(*root);
        if (!notices) co_return;
        co_await notices->refreshPmUnread();
        if (root && notices) root->setUnreadTotal(notices->unreadConversationCount());
    };
    s.getUserPostDetails = [](qint64 userId, qint64 postId) { return UserPostApi::getUserPostDetails(userId, postId); };
    s.fetchAnimeById = [](qint64 id) { return quorvinel::fetchAnimeById(id); };
    s.pushTitle = [root](AnimeDetails title) -> Task<void> {
        if (!root) co_return;
        TitleRouteArgs args;
        args.anime = std::move(title);
        co_await pushAnimeTitleRoute(std::move(args), root->navigator());
    };
    s.toastNotice = [root](qint64 noticeId) -> std::optional<Json> {
        if (!root) return std::nullopt;
        const QHash<qint64, Json>& notices = rootNoticesControllerOf(*root)->toastNotices();
        const auto found = notices.constFind(noticeId);
        if (found == notices.cend()) return std::nullopt;
        return *found;
    };
    s.openNoticeTarget = [root](Json notice) -> Task<void> {
        if (!root) co_return;
        QPointer<RootNoticesController> notices = rootNoticesControllerOf(*root);
        if (notices) co_await notices->openNoticeTarget(std::move(notice));
    };
    s.showToast = [root](QString text) {
        if (root) showTextToast(QPointer<QQuickItem>(root->view()), text);
    };
    s.reportError = [](std::exception_ptr failure, QString context) {
        launch([failure, context]() -> Task<void> { co_await quorvinel::reportError(failure, QString(), context); });
    };
    return s;
}

RootNotificationRouter::RootNotificationRouter(RootClickServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

void RootNotificationRouter::toast(const QString& text) const {
    if (services_.showToast) services_.showToast(text);
}

QStringList RootNotificationRouter::takeKeptClicks() {
    QStringList kept;
    kept.swap(pending_);
    return kept;
}

Task<void> RootNotificationRouter::handleClick(QString payload) {
    QPointer<RootNotificationRouter> self(this);
    const QString trimmed = payload.trimmed();
    if (trimmed.isEmpty()) co_return;
    std::exception_ptr failure;
    try {
        if (services_.showAppWindow) co_await services_.showAppWindow();
        if (!self || !self->shown()) co_return;
        if (!self->services_.signedIn()) {
            co_await self->services_.showGuestSignInSheet();
            if (!self || !self->shown() || !self->services_.signedIn()) co_return;
        }
        const ToastPayload parsed = ToastPayload::parse(trimmed);
        const QString& kind = parsed.kind;
        if (kind == u"pm") {
            co_await self->openPmDialog(parsed.id);
        } else if (kind == u"chat" || kind == u"group_chat") {
            co_await self->openGroupChat(parsed.id);
        } else if (kind == u"post" || kind == u"user_post") {
            co_await self->openPost(parsed.id);
        } else if (kind == u"anime" || kind == u"anime_release" || kind == u"new_episode" || kind == u"news") {
            co_await self->openTitle(parsed.id);
        } else if (kind == u"tournament" || kind == u"tournament_round") {
            co_await self->openTournamentRound(parsed.id, parsed.second);
        } else if (kind == u"notice") {
            co_await self->openNotice(parsed.id);
        } else {
            co_await self->services_.openMessagesTab();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self) co_return;
    if (self->services_.reportError) self->services_.reportError(failure, kClickContext + trimmed + u')');
    if (self->shown()) self->toast(apiErrorMessage(failure, QStringLiteral("открыть уведомление")));
}

Task<void> RootNotificationRouter::handlePendingClicks(QStringList payloads) {
    QPointer<RootNotificationRouter> self(this);
    for (const QString& payload : payloads) {
        if (!self || !self->shown()) co_return;
        co_await self->handleClick(payload);
    }
}

Task<void> RootNotificationRouter::openPmDialog(qint64 peerId) {
    QPointer<RootNotificationRouter> self(this);
    if (peerId < 1 || !shown()) {
        co_await services_.openMessagesTab();
        co_return;
    }
    std::optional<PmDialog> row;
    if (services_.signedIn()) {
        // Made before the wait: no capturing temporary inside a co_await.
        Task<std::optional<PmDialog>> lookup =
            firstMatchingRow(services_.getPmDialogs(kConversationLookupLimit, 0, services_.userId()),
                             [peerId](const PmDialog& dialog) { return dialog.peerId == peerId; });
        row = co_await lookup;
    }
    if (!self || !self->shown()) co_return;
    PmDialogPageArgs page;
    page.peerId = peerId;
    page.peerName = trimmedOrTranslated(row ? row->peerName : QString(), QStringLiteral("Пользователь"));
    page.peerAvatarUrl = row && row->avatar ? *row->avatar : QString();
    if (row) page.peerGroupId = row->peerGroupId;
    page.unreadCount = row ? row->unread : 0;
    QVariantMap properties = pmDialogPageProperties(page);
    const QString title = page.peerName;
    co_await self->services_.pushPage(QStringLiteral("pmDialogScreen"), title, std::move(properties));
    if (!self) co_return;
    co_await self->services_.refreshPmUnread();
}

Task<void> RootNotificationRouter::openGroupChat(qint64 chatId) {
    QPointer<RootNotificationRouter> self(this);
    if (chatId < 1 || !shown()) {
        co_await services_.openMessagesTab();
        co_return;
    }
    std::optional<GroupChat> row;
    if (services_.signedIn()) {
        Task<std::optional<GroupChat>> lookup =
            firstMatchingRow(services_.getGroupChats(kConversationLookupLimit, 0, services_.userId()),
                             [chatId](const GroupChat& chat) { return chat.id == chatId; });
        row = co_await lookup;
    }
    if (!self || !self->shown()) co_return;
    const QString title = trimmedOrTranslated(row ? row->title : QString(), QStringLiteral("Групповой чат"));
    QVariantMap properties = groupChatPageProperties(chatId, title, row && row->avatar ? *row->avatar : QString());
    co_await self->services_.pushPage(QStringLiteral("groupChatScreen"), title, std::move(properties));
    if (!self) co_return;
    co_await self->services_.refreshPmUnread();
}

Task<void> RootNotificationRouter::openPost(qint64 postId) {
    QPointer<RootNotificationRouter> self(this);
    if (!services_.signedIn() || postId <= 0 || !shown()) co_return;
    // A failure reaches the click's own handling.
    const UserPost post = co_await services_.getUserPostDetails(services_.userId(), postId);
    if (!self || !self->shown()) co_return;
    QVariantMap properties{
        {QStringLiteral("postId"), post.id > 0 ? post.id : postId},
        {QStringLiteral("postTitle"), post.title},
        {QStringLiteral("dashboard"), true},
    };
    co_await self->services_.pushPage(QStringLiteral("userPostScreen"), post.title, std::move(properties));
}

Task<void> RootNotificationRouter::openTitle(qint64 postId) {
    QPointer<RootNotificationRouter> self(this);
    if (!shown()) co_return;
    if (postId < 1) {
        toast(translateText(QStringLiteral("Не удалось определить аниме для оповещения")));
        co_return;
    }
    std::exception_ptr failure;
    try {
        const std::optional<AnimeDetails> title = co_await services_.fetchAnimeById(postId);
        if (!self || !self->shown()) co_return;
        if (!title) {
            self->toast(translateText(QStringLiteral("Аниме из оповещения пока недоступно")));
            co_return;
        }
        co_await self->services_.pushTitle(*title);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && self->shown()) self->toast(apiErrorMessage(failure, QStringLiteral("открыть аниме")));
}

Task<void> RootNotificationRouter::openTournamentRound(qint64 tournamentId, qint64 roundNo) {
    if (!shown() || tournamentId <= 0) co_return;
    // Its own page, not the root's tab: standalone, with empty preset lists.
    QVariantMap properties{
        {QStringLiteral("initialTournamentId"), tournamentId},
        {QStringLiteral("initialRoundNo"), roundNo},
        {QStringLiteral("standalone"), true},
    };
    co_await services_.pushPage(QStringLiteral("tournamentsScreen"), translateText(QStringLiteral("Турниры")),
                                std::move(properties));
}

Task<void> RootNotificationRouter::openNotice(qint64 noticeId) {
    const std::optional<Json> found = services_.toastNotice ? services_.toastNotice(noticeId) : std::nullopt;
    if (!found) {
        // Not offered during this run (after a restart, say).
        co_await services_.openMessagesTab();
        co_return;
    }
    const Json notice = *found;
    if (isTournamentRoundNotice(notice)) {
        const NoticeTournamentTarget target = noticeTournamentTarget(notice);
        co_await openTournamentRound(target.tournamentId, target.round);
        co_return;
    }
    if (isNewEpisodeNotice(notice)) {
        co_await openTitle(noticeAnimeId(notice));
        co_return;
    }
    if (isEveningOpenNotice(notice)) {
        if (const qint64 chatId = noticeEveningChatId(notice); chatId > 0) {
            co_await openGroupChat(chatId);
            co_return;
        }
    }
    if (services_.openNoticeTarget) co_await services_.openNoticeTarget(notice);
}

RootNotificationRouter* rootNotificationRouterOf(LegacyRootScreenState& screen) {
    static const QString kName = QStringLiteral("rootNotificationRouter");
    if (auto* existing = screen.findChild<RootNotificationRouter*>(kName, Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    auto* router = new RootNotificationRouter(RootClickServices::defaults(screen), &screen);
    router->setObjectName(kName);
    return router;
}

}  // namespace quorvinel

#include "moc_root_notification_router.cpp"
