#include "social/comments/anime_comments_sheet_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/auth/user_api.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/errors.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/awaited_dialog.h"
#include "core/ui/dialog_metrics.h"
#include "core/ui/post_frame_batcher.h"
#include "core/ui/view_insets.h"
#include "core/values/json_value_readers.h"
#include "core/widgets/member_avatar.h"
#include "social/comments/anime_comment_rules.h"
#include "social/comments/anime_comments_api.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>

#include <algorithm>

namespace quorvinel {
namespace {

AnimeCommentsSheetServices realSheetServices() {
    AnimeCommentsSheetServices s;
    s.getCommentsTree = &AnimeCommentsApi::getCommentsTree;
    s.fetchAuthorDecor = [](qint64 userId) -> Task<CommentAuthorDecor> {
        const UserAccount account = co_await UserApi::getUsersListById(userId);
        // Another user: the frame and decoration others see, not the ones the
        // account chose for itself.
        const MemberDecor member = MemberDecor::of(account);
        co_return CommentAuthorDecor{memberFrameKey(member), memberDecorationKey(member), account.currentRank};
    };
    s.refreshDecorCatalog = [] { return ProfileDecorCatalog::refresh(); };
    s.showNotice = [](QQuickItem* context, const QString& text) {
        if (!context) return;
        AppToastData data;
        data.message = text;
        showAppToast(context, std::move(data));
    };
    s.addComments = &AnimeCommentsApi::addComments;
    s.updateAnimeComment = &AnimeCommentsApi::updateAnimeComment;
    s.deleteAnimeComment = &AnimeCommentsApi::deleteAnimeComment;
    s.rateAnimeComment = &AnimeCommentsApi::rateAnimeComment;
    s.reportAnimeComment = &AnimeCommentsApi::reportAnimeComment;
    s.askEditedText = [](QQuickItem* context, QString text) -> Task<std::optional<QString>> {
        const QVariant answer = co_await runAwaitedDialog(
            context, QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/CommentEditDialog.qml")),
            {{QStringLiteral("text"), text}});
        if (answer.typeId() != QMetaType::QString) co_return std::nullopt;
        co_return answer.toString();
    };
    s.confirmDelete = [](QQuickItem* context) -> Task<bool> {
        const QVariant answer = co_await runAwaitedDialog(
            context, QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/AppConfirmDialog.qml")),
            {{QStringLiteral("title"), translateText(QStringLiteral("Удалить комментарий?"))},
             {QStringLiteral("text"), translateText(QStringLiteral("Комментарий будет удалён."))}});
        co_return answer.toBool();
    };
    s.askReport = [](QQuickItem* context, QString commentText) -> Task<std::optional<CommentReportChoice>> {
        const double screenWidth = context && context->window() ? context->window()->width() : 800;
        const QVariant answer = co_await runAwaitedDialog(
            context, QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/CommentReportDialog.qml")),
            {{QStringLiteral("commentText"), commentText},
             {QStringLiteral("bodyWidth"), adaptiveDialogWidth(screenWidth)}});
        const QVariantMap map = answer.toMap();
        if (map.isEmpty()) co_return std::nullopt;
        co_return CommentReportChoice{map.value(QStringLiteral("reason")).toString(),
                                      map.value(QStringLiteral("message")).toString().trimmed()};
    };
    s.showRules = [](QQuickItem* context) {
        launch([view = QPointer<QQuickItem>(context)]() -> Task<void> {
            co_await runAwaitedDialog(view, QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/CommentRulesDialog.qml")),
                                      {});
        });
    };
    // The bottom inset of the application's first view, in logical pixels.
    s.keyboardInset = [] {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (auto* quick = qobject_cast<QQuickWindow*>(window)) return viewBottomInset(quick);
        }
        return 0.0;
    };
    s.afterNextFrame = [](QQuickItem* context, std::function<void()> work) {
        runAfterNextFrame(context, context ? static_cast<QObject*>(context) : QCoreApplication::instance(),
                          std::move(work));
    };
    return s;
}

// Only the number 1 or true continue paging.
bool continuesPaging(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<qint64>() == 1;
    if (value.is_number_float()) return value.get<double>() == 1.0;
    return false;
}

void sortNewestFirst(QList<AnimeComment>& list) {
    std::stable_sort(list.begin(), list.end(), compareCommentsNewestFirst);
}

bool anyExpandedIn(const QList<AnimeComment>& list) {
    return std::any_of(list.begin(), list.end(),
                       [](const AnimeComment& c) { return c.expanded || anyExpandedIn(c.replies); });
}

QString colorText(const QColor& color) { return color.name(QColor::HexRgb); }

}  // namespace

AnimeCommentsSheetServices& AnimeCommentsSheetServices::instance() {
    static AnimeCommentsSheetServices services = realSheetServices();
    return services;
}

void AnimeCommentsSheetServices::resetForTesting() { instance() = realSheetServices(); }

bool compareCommentsNewestFirst(const AnimeComment& a, const AnimeComment& b) { return b.id < a.id; }

AnimeCommentsSheetState::AnimeCommentsSheetState(QObject* parent) : QObject(parent) {}

AnimeCommentsSheetState::~AnimeCommentsSheetState() {
    ++generation_;
    ++_keyboardGeneration;
    _keyboardScrollTimer.stop();
    if (retained_) ConnectivityMonitor::instance().release();
}

// initState: the window's metrics, reachability (recorded only), the count,
// the decoration catalogue, then the first page.
void AnimeCommentsSheetState::componentComplete() {
    if (started_) return;
    started_ = true;
    // The on-screen keyboard and the window's size reach the composer's
    // keyboard tracking for the sheet's lifetime.
    connect(&ViewInsets::instance(), &ViewInsets::changed, this, &AnimeCommentsSheetState::onWindowMetricsChanged);
    _followWindowMetrics();
    ConnectivityMonitor::instance().retain();
    retained_ = true;
    connect(&AppReachability::instance(), &AppReachability::statusChanged, this,
            &AnimeCommentsSheetState::onConnectivityChanged);
    // Who is signed in decides the menus, the report buttons and the hints.
    connect(&UserSession::instance(), &UserSession::revisionChanged, this, [this] { _rebuild(); });
    onConnectivityChanged();
    _commentCount = initialCommentCount_;
    QPointer<AnimeCommentsSheetState> self(this);
    launch([self]() -> Task<void> {
        try {
            co_await AnimeCommentsSheetServices::instance().refreshDecorCatalog();
        } catch (...) {
        }
        if (self) self->_rebuild();
    });
    // A sheet made before its post is known waits for the id.
    if (postId_ > 0) {
        launch([self]() -> Task<void> {
            if (self) co_await self->_loadComments(true);
        });
    }
    if (composerFocusRequest_ > 0) _scheduleRootComposerFocus();
}

void AnimeCommentsSheetState::setPostId(qint64 postId) {
    if (postId == postId_) return;
    postId_ = postId;
    _ownComments.clear();
    emit postIdChanged();
    if (!started_) return;
    // Another post: what is in flight belongs to the old one.
    ++generation_;
    _loadingInitial = _loadingMore = false;
    QPointer<AnimeCommentsSheetState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_loadComments(true);
    });
}

QVariant AnimeCommentsSheetState::initialCommentCount() const {
    return initialCommentCount_ ? QVariant::fromValue(*initialCommentCount_) : QVariant();
}

void AnimeCommentsSheetState::setInitialCommentCount(const QVariant& count) {
    bool ok = false;
    const qint64 value = count.toLongLong(&ok);
    std::optional<qint64> next = count.isValid() && !count.isNull() && ok ? std::optional(value) : std::nullopt;
    if (next == initialCommentCount_) return;
    initialCommentCount_ = next;
    emit changed();
}

void AnimeCommentsSheetState::setComposerFocusRequest(int request) {
    if (request == composerFocusRequest_) return;
    composerFocusRequest_ = request;
    emit changed();
    if (started_ && request > 0) _scheduleRootComposerFocus();
}

void AnimeCommentsSheetState::setContext(QQuickItem* context) {
    if (context_ == context) return;
    if (context_) disconnect(context_, nullptr, this, nullptr);
    context_ = context;
    if (context_) {
        connect(context_, &QQuickItem::windowChanged, this, [this] { _followWindowMetrics(); });
    }
    _followWindowMetrics();
    emit changed();
}

void AnimeCommentsSheetState::_followWindowMetrics() {
    QQuickWindow* window = context_ ? context_->window() : nullptr;
    if (window == metricsWindow_) return;
    if (metricsWindow_) disconnect(metricsWindow_, nullptr, this, nullptr);
    metricsWindow_ = window;
    if (!started_ || !window) {
        metricsWindow_ = nullptr;
        return;
    }
    connect(window, &QWindow::widthChanged, this, &AnimeCommentsSheetState::onWindowMetricsChanged);
    connect(window, &QWindow::heightChanged, this, &AnimeCommentsSheetState::onWindowMetricsChanged);
}

namespace {

qint64 treeSize(const QList<AnimeComment>& comments) {
    qint64 size = comments.size();
    for (const AnimeComment& c : comments) size += treeSize(c.replies);
    return size;
}

}  // namespace

QString AnimeCommentsSheetState::headerTitle() const {
    std::optional<qint64> count = _commentCount ? _commentCount : initialCommentCount_;
    // A count lower than the comments on show is stale (the title's record
    // lags behind its tree): the header never contradicts the list under it.
    // Without a count the loaded records are only a page: no count is shown.
    if (const qint64 shown = treeSize(_comments); count && *count < shown) count = shown;
    if (!count) return translateText(QStringLiteral("Комментарии"));
    return translateTextWith(QStringLiteral("Комментарии ({count})"), {{QStringLiteral("count"), *count}});
}

QString AnimeCommentsSheetState::listState() const {
    if (_comments.isEmpty()) return _loadingInitial ? QStringLiteral("loading") : QStringLiteral("empty");
    return QStringLiteral("list");
}

void AnimeCommentsSheetState::onConnectivityChanged() {
    const AppReachabilityStatus status = AppReachability::instance().status();
    const std::optional<bool> now = status == AppReachabilityStatus::Online    ? std::optional(true)
                                    : status == AppReachabilityStatus::Offline ? std::optional(false)
                                                                               : std::nullopt;
    const std::optional<bool> before = _online;
    _online = now;
    if (before == false && now == true) {
        QPointer<AnimeCommentsSheetState> self(this);
        launch([self]() -> Task<void> {
            if (self) co_await self->_reloadComments();
        });
    }
}

// ---- reading ----

AnimeComment AnimeCommentsSheetState::_parseComment(const Json& map, int depth) {
    AnimeComment comment = AnimeComment::fromJson(map, depth);
    if (comment.userId && *comment.userId > 0) {
        QPointer<AnimeCommentsSheetState> self(this);
        const qint64 userId = *comment.userId;
        launch([self, userId]() -> Task<void> {
            if (self) co_await self->_loadAuthorDecor(userId);
        });
    }
    return comment;
}

QList<AnimeComment> AnimeCommentsSheetState::_readItems(const Json& result, int depth) {
    QList<AnimeComment> page;
    const Json& items = jsonValueAt(result, "items");
    if (!items.is_array()) return page;
    for (const Json& item : items) {
        if (item.is_object()) page << _parseComment(item, depth);
    }
    return page;
}

Task<void> AnimeCommentsSheetState::_loadComments(bool reset) {
    if (_loadingInitial || _loadingMore) co_return;
    if (reset) {
        _offset = 0;
        _hasMore = true;
        _comments.clear();
        _expandedTexts.clear();
        _revealedSpoilers.clear();
    }
    if (!_hasMore) co_return;
    (reset ? _loadingInitial : _loadingMore) = true;
    _rebuild();
    QPointer<AnimeCommentsSheetState> self(this);
    const quint64 gen = generation_;
    try {
        const Json result =
            co_await AnimeCommentsSheetServices::instance().getCommentsTree(kPageSize, _offset, 0, postId_);
        if (!self || gen != generation_) co_return;
        QList<AnimeComment> page = _readItems(result, 0);
        const qsizetype received = page.size();
        _mergeTopLevelPage(std::move(page), reset);
        _offset += received;
        _hasMore = continuesPaging(jsonValueAt(result, "has_more")) && received > 0;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || gen != generation_) co_return;
        if (_comments.isEmpty() && !isConnectivityError(failure)) {
            _notify(translateText(apiErrorMessage(failure, QStringLiteral("загрузить комментарии"))));
        }
    }
    _loadingInitial = false;
    _loadingMore = false;
    _rebuild();
}

Task<void> AnimeCommentsSheetState::_loadReplies(qint64 commentId, bool reset) {
    AnimeComment* comment = _find(commentId);
    if (!comment || comment->loadingReplies) co_return;
    if (!reset && !comment->hasMoreReplies && !comment->replies.isEmpty()) {
        comment->expanded = true;
        _rebuild();
        co_return;
    }
    comment->loadingReplies = true;
    if (reset) {
        comment->replies.clear();
        comment->repliesOffset = 0;
        comment->hasMoreReplies = comment->childrenCount > 0;
    }
    comment->expanded = true;
    const qint64 start = comment->repliesOffset;
    const int depth = comment->depth + 1;
    _rebuild();
    QPointer<AnimeCommentsSheetState> self(this);
    const quint64 gen = generation_;
    try {
        const Json result =
            co_await AnimeCommentsSheetServices::instance().getCommentsTree(kPageSize, start, commentId, postId_);
        if (!self || gen != generation_) co_return;
        QList<AnimeComment> page = _readItems(result, depth);
        // The tree may have changed while the page was on its way.
        AnimeComment* parent = _find(commentId);
        if (parent) {
            const qint64 total = readFirstIntField(result, {"total"}).value_or(parent->childrenCount);
            parent->childrenCount = total;
            parent->totalReplies = std::max(parent->totalReplies, total);
            _mergeReplyPage(*parent, std::move(page), reset, start);
            parent->hasMoreReplies = parent->repliesOffset < parent->childrenCount;
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || gen != generation_) co_return;
        const AnimeComment* parent = _find(commentId);
        if (parent && parent->replies.isEmpty() && !isConnectivityError(failure)) {
            _notify(translateText(apiErrorMessage(failure, QStringLiteral("загрузить ответы"))));
        }
    }
    if (AnimeComment* parent = _find(commentId)) parent->loadingReplies = false;
    _rebuild();
}

Task<void> AnimeCommentsSheetState::_reloadComments() {
    if (_loadingInitial || _loadingMore) co_return;
    const qint64 limit =
        _comments.isEmpty() ? kPageSize : std::clamp<qint64>(_comments.size(), kPageSize, kReloadLimitMax);
    QPointer<AnimeCommentsSheetState> self(this);
    const quint64 gen = generation_;
    try {
        const Json result = co_await AnimeCommentsSheetServices::instance().getCommentsTree(limit, 0, 0, postId_);
        if (!self || gen != generation_) co_return;
        QList<AnimeComment> page = _readItems(result, 0);
        const qsizetype received = page.size();
        _mergeTopLevelPage(std::move(page), true);
        _offset = received;
        _hasMore = continuesPaging(jsonValueAt(result, "has_more"));
        _rebuild();
    } catch (...) {
        // Quiet: the list on screen stays.
    }
}

Task<void> AnimeCommentsSheetState::_loadAuthorDecor(qint64 userId) {
    if (userId <= 0) co_return;
    const std::optional<UserAccount>& account = UserSession::instance().current();
    if (account && account->id == userId) {
        _authorFrameKeys.insert(userId, profileFrameKeyOf(*account));
        _authorAvatarDecorKeys.insert(userId, profileAvatarKeyOf(*account));
        _authorRanks.insert(userId, account->currentRank);
        co_return;
    }
    if (_authorFrameKeys.contains(userId) || _authorLookupsInFlight.contains(userId)) co_return;
    _authorLookupsInFlight.insert(userId);
    QPointer<AnimeCommentsSheetState> self(this);
    CommentAuthorDecor decor;
    try {
        decor = co_await AnimeCommentsSheetServices::instance().fetchAuthorDecor(userId);
    } catch (...) {
        // Failures are cached too: the user is not asked for again.
        decor = {};
    }
    if (!self) co_return;
    _authorFrameKeys.insert(userId, decor.frameKey);
    _authorAvatarDecorKeys.insert(userId, decor.avatarDecorKey);
    _authorRanks.insert(userId, decor.rank);
    _authorLookupsInFlight.remove(userId);
    _rebuild();
}

std::optional<CommentAuthorDecor> AnimeCommentsSheetState::authorDecor(qint64 userId) const {
    if (!_authorFrameKeys.contains(userId)) return std::nullopt;
    return CommentAuthorDecor{_authorFrameKeys.value(userId), _authorAvatarDecorKeys.value(userId),
                              _authorRanks.value(userId)};
}

// ---- merging ----

OwnCommentOverride* AnimeCommentsSheetState::_own(qint64 id) {
    for (auto& [key, entry] : _ownComments) {
        if (key == id) return &entry;
    }
    return nullptr;
}

bool AnimeCommentsSheetState::hasOwnComment(qint64 id) const {
    return std::any_of(_ownComments.begin(), _ownComments.end(), [id](const auto& e) { return e.first == id; });
}

void AnimeCommentsSheetState::rememberOwnComment(const AnimeComment& record) {
    OwnCommentOverride entry{record, record.text, record.isSpoiler};
    if (OwnCommentOverride* held = _own(record.id)) {
        *held = std::move(entry);
    } else {
        _ownComments.emplace_back(record.id, std::move(entry));
    }
}

void AnimeCommentsSheetState::_applyOwnOverride(AnimeComment& comment, bool dropWhenSame) {
    OwnCommentOverride* entry = _own(comment.id);
    if (!entry) return;
    if (dropWhenSame && entry->text == comment.text && entry->isSpoiler == comment.isSpoiler) {
        const qint64 id = comment.id;
        std::erase_if(_ownComments, [id](const auto& e) { return e.first == id; });
        return;
    }
    comment.text = entry->text;
    comment.isSpoiler = entry->isSpoiler;
}

void AnimeCommentsSheetState::_mergeTopLevelPage(QList<AnimeComment> page, bool reset) {
    for (AnimeComment& comment : page) _applyOwnOverride(comment, true);
    QHash<qint64, qsizetype> held;
    for (qsizetype i = 0; i < _comments.size(); ++i) held.insert(_comments[i].id, i);

    if (reset) {
        QList<AnimeComment> taken;
        QSet<qint64> inPage;
        for (AnimeComment& comment : page) {
            if (inPage.contains(comment.id)) continue;
            inPage.insert(comment.id);
            if (held.contains(comment.id) && _own(comment.id)) {
                AnimeComment kept = _comments[held.value(comment.id)];
                _applyOwnOverride(kept, false);
                taken << std::move(kept);
            } else {
                taken << std::move(comment);
            }
        }
        QList<AnimeComment> collected;
        for (const auto& [id, entry] : _ownComments) {
            if (entry.record.parentId != 0 || inPage.contains(entry.record.id)) continue;
            AnimeComment record = entry.record;
            record.text = entry.text;
            record.isSpoiler = entry.isSpoiler;
            collected << std::move(record);
        }
        _comments = collected + taken;
    } else {
        QSet<qint64> seen;
        for (const AnimeComment& comment : _comments) seen.insert(comment.id);
        for (AnimeComment& comment : page) {
            if (!seen.contains(comment.id)) {
                seen.insert(comment.id);
                _comments << std::move(comment);
            } else if (AnimeComment* existing = findCommentIn(_comments, comment.id); existing && existing->parentId == 0) {
                _applyOwnOverride(*existing, false);
            }
        }
    }
    sortNewestFirst(_comments);
}

void AnimeCommentsSheetState::_mergeReplyPage(AnimeComment& parent, QList<AnimeComment> page, bool reset,
                                              qint64 start) {
    const qsizetype pageLength = page.size();
    for (AnimeComment& reply : page) _applyOwnOverride(reply, true);
    QHash<qint64, AnimeComment> held;
    for (const AnimeComment& reply : parent.replies) held.insert(reply.id, reply);

    QList<AnimeComment> result = reset ? QList<AnimeComment>() : parent.replies;
    QSet<qint64> seen;
    for (const AnimeComment& reply : result) seen.insert(reply.id);
    auto reapply = [&](qint64 id) {
        for (AnimeComment& r : result) {
            if (r.id == id) _applyOwnOverride(r, false);
        }
    };
    for (AnimeComment& reply : page) {
        if (seen.contains(reply.id)) {
            reapply(reply.id);
            continue;
        }
        seen.insert(reply.id);
        if (held.contains(reply.id) && _own(reply.id)) {
            AnimeComment kept = held.value(reply.id);
            _applyOwnOverride(kept, false);
            result << std::move(kept);
        } else {
            result << std::move(reply);
        }
    }
    for (const auto& [id, entry] : _ownComments) {
        if (entry.record.parentId != parent.id || seen.contains(entry.record.id)) continue;
        AnimeComment record = entry.record;
        record.text = entry.text;
        record.isSpoiler = entry.isSpoiler;
        seen.insert(record.id);
        result << std::move(record);
    }
    sortNewestFirst(result);
    parent.replies = std::move(result);
    parent.repliesOffset = std::max({parent.repliesOffset, start + pageLength, qint64(parent.replies.size())});
}

// ---- threads ----

AnimeComment* AnimeCommentsSheetState::_find(qint64 id) { return findCommentIn(_comments, id); }

const AnimeComment* AnimeCommentsSheetState::findComment(qint64 id) const {
    return findCommentIn(const_cast<QList<AnimeComment>&>(_comments), id);
}

bool AnimeCommentsSheetState::_anyThreadExpanded() const { return anyExpandedIn(_comments); }

void AnimeCommentsSheetState::_collapseThread(AnimeComment& comment) {
    comment.expanded = false;
    for (AnimeComment& reply : comment.replies) _collapseThread(reply);
}

void AnimeCommentsSheetState::closeBranch(qint64 commentId) {
    if (AnimeComment* comment = _find(commentId)) {
        comment->expanded = false;
        _rebuild();
    }
}

void AnimeCommentsSheetState::collapseAllThreads() {
    for (AnimeComment& comment : _comments) _collapseThread(comment);
    _rebuild();
}

void AnimeCommentsSheetState::revealSpoiler(qint64 commentId) {
    _revealedSpoilers.insert(commentId);
    _rebuild();
}

void AnimeCommentsSheetState::loadMore() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_loadComments(false);
    });
}

void AnimeCommentsSheetState::openReplies(qint64 commentId) {
    const AnimeComment* comment = _find(commentId);
    if (!comment) return;
    const bool reset = comment->replies.isEmpty();
    launch([self = QPointer(this), commentId, reset]() -> Task<void> {
        if (self) co_await self->_loadReplies(commentId, reset);
    });
}

void AnimeCommentsSheetState::loadMoreReplies(qint64 commentId) {
    launch([self = QPointer(this), commentId]() -> Task<void> {
        if (self) co_await self->_loadReplies(commentId, false);
    });
}

void AnimeCommentsSheetState::_notify(const QString& text) {
    AnimeCommentsSheetServices::instance().showNotice(context_, text);
}

// ---- what the view shows ----

QVariantMap AnimeCommentsSheetState::_rowOf(const AnimeComment& c, const QString& answersTo) const {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    const qint64 authorId = c.userId.value_or(0);
    const bool own = account && authorId >= 1 && authorId == account->id;
    // The author's decorations: the sheet's lookups, else the account's own.
    std::optional<QString> frameKey = authorId >= 1 ? _authorFrameKeys.value(authorId) : std::nullopt;
    std::optional<QString> decorKey = authorId >= 1 ? _authorAvatarDecorKeys.value(authorId) : std::nullopt;
    if (!frameKey && own) frameKey = profileFrameKeyOf(*account);
    if (!decorKey && own) decorKey = profileAvatarKeyOf(*account);
    std::optional<RankLevel> rank;
    if (c.rank && (c.rank->id > 0 || !c.rank->name.isEmpty())) {
        rank = c.rank;
    } else if (const std::optional<RankLevel> held = _authorRanks.value(authorId);
               held && (held->id >= 1 || !held->name.isEmpty())) {
        rank = held;
    }
    QVariantMap row;
    row.insert(QStringLiteral("id"), c.id);
    row.insert(QStringLiteral("depth"), c.depth);
    row.insert(QStringLiteral("authorName"), c.authorName);
    row.insert(QStringLiteral("hasAuthor"), authorId >= 1);
    row.insert(QStringLiteral("answersTo"), answersTo.trimmed());
    row.insert(QStringLiteral("groupId"), c.groupId);
    row.insert(QStringLiteral("groupTitle"), c.groupTitle);
    row.insert(QStringLiteral("groupColor"), colorText(c.groupColor));
    row.insert(QStringLiteral("avatarUrl"), c.avatarUrl.value_or(QString()).trimmed());
    row.insert(QStringLiteral("framePath"), frameKey ? profileFrameAssetPath(*frameKey).value_or(QString()) : QString());
    row.insert(QStringLiteral("decorationPath"),
               decorKey ? profileAvatarAssetPath(*decorKey).value_or(QString()) : QString());
    row.insert(QStringLiteral("text"), c.text);
    row.insert(QStringLiteral("isSpoiler"), c.isSpoiler);
    row.insert(QStringLiteral("revealed"), _revealedSpoilers.contains(c.id));
    row.insert(QStringLiteral("longText"), isLongCommentText(c.text));
    row.insert(QStringLiteral("textExpanded"), _expandedTexts.contains(c.id));
    row.insert(QStringLiteral("timeText"), translateText(formatCommentTime(c.date, clock::localNow())));
    row.insert(QStringLiteral("signature"), c.showSignature ? c.signature.trimmed() : QString());
    row.insert(QStringLiteral("rating"), c.rating);
    row.insert(QStringLiteral("likes"), c.likes);
    row.insert(QStringLiteral("dislikes"), c.dislikes);
    row.insert(QStringLiteral("userVote"), c.userVote);
    row.insert(QStringLiteral("voteBusy"), _votesInFlight.contains(c.id));
    row.insert(QStringLiteral("busy"), _busyCommentIds.contains(c.id));
    row.insert(QStringLiteral("canManage"), canManageComment(c, account));
    row.insert(QStringLiteral("canReport"), canReportComment(c, account));
    row.insert(QStringLiteral("unconfirmed"), !isConfirmedComment(c));
    row.insert(QStringLiteral("hasReplies"), c.totalReplies >= 1 || !c.replies.isEmpty());
    row.insert(QStringLiteral("totalReplies"), c.totalReplies);
    row.insert(QStringLiteral("expanded"), c.expanded);
    row.insert(QStringLiteral("loadingReplies"), c.loadingReplies);
    row.insert(QStringLiteral("moreReplies"), c.expanded && c.hasMoreReplies && !c.loadingReplies);
    row.insert(QStringLiteral("repliesEmpty"), c.replies.isEmpty());
    row.insert(QStringLiteral("rankName"), rank ? rank->name : QString());
    if (rank) row.insert(QStringLiteral("rank"), QVariant::fromValue(*rank));
    return row;
}

QVariantList AnimeCommentsSheetState::rows() const {
    if (_rowsValue) return *_rowsValue;
    ++_rowsBuilt;
    QVariantList rows;
    for (const AnimeComment& comment : _comments) {
        QVariantMap row = _rowOf(comment, QString());
        QVariantList replies;
        for (const VisibleReplyEntry& entry : visibleReplies(comment)) replies << _rowOf(*entry.reply, entry.answersTo);
        row.insert(QStringLiteral("replies"), replies);
        rows << row;
    }
    _rowsValue = rows;
    return rows;
}

}  // namespace quorvinel

#include "moc_anime_comments_sheet_state.cpp"
