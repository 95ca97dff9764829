#include "social/post/user_post_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/posts/post_date_labels.h"
#include "core/posts/user_post_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_text_scale.h"
#include "core/ui/app_toast.h"
#include "core/widgets/member_avatar.h"
#include "social/feed/post_card_map.h"
#include "social/feed/post_card_rules.h"
#include "social/post/post_page_dialogs.h"
#include "social/post/photo_mosaic.h"
#include "social/post/post_page_layout.h"
#include "social/post/quiz_leaderboard_sheet.h"
#include "social/post/user_post_page_push.h"

namespace quorvinel {
namespace {

UserPostScreenServices realPostServices() {
    UserPostScreenServices s;
    s.signedInUserId = [] { return UserSession::instance().currentUserId(); };
    s.getUserPostDetails = [](qint64 userId, qint64 postId) { return UserPostApi::getUserPostDetails(userId, postId); };
    s.getUserPostComments = [](qint64 userId, qint64 postId) { return UserPostApi::getUserPostComments(userId, postId); };
    s.addComment = [](qint64 userId, qint64 postId, qint64 parentId, QString text) {
        return UserPostApi::addUserPostComment(userId, postId, parentId, std::move(text));
    };
    s.updateComment = [](qint64 userId, qint64 commentId, QString text) {
        return UserPostApi::updateUserPostComment(userId, commentId, std::move(text));
    };
    s.deleteComment = [](qint64 userId, qint64 commentId) { return UserPostApi::deleteUserPostComment(userId, commentId); };
    s.report = [](qint64 userId, qint64 postId, qint64 commentId, QString reason, QString note) {
        return UserPostApi::reportUserPost(userId, postId, commentId, std::move(reason), std::move(note));
    };
    s.deletePost = [](qint64 userId, qint64 postId) { return UserPostApi::deleteUserPost(userId, postId); };
    s.setReaction = [](qint64 userId, qint64 postId, QString reaction) {
        return UserPostApi::setUserPostReaction(userId, postId, std::move(reaction));
    };
    s.refreshDecorCatalog = [] { return ProfileDecorCatalog::refresh(); };
    s.confirm = [](QQuickItem* view, QString title, QString text) { return askPostPageConfirmation(view, title, text); };
    s.askReport = [](QQuickItem* view, bool forComment) { return askPostReport(view, forComment); };
    s.askCommentText = [](QQuickItem* view, QString text) { return askCommentEdit(view, text); };
    s.openEditor = [](QQuickItem* view, UserPost post) -> Task<std::optional<UserPost>> {
        co_return co_await pushUserPostEditor(view, std::move(post));
    };
    s.openHashtag = [](QQuickItem* view, QString tag) {
        if (const auto open = UserPostsFeedServices::instance().openHashtagPage) open(view, std::move(tag));
    };
    s.openImageViewer = [](QQuickItem* view, QStringList urls, int index) {
        pushUserPostImageViewer(view, std::move(urls), index);
    };
    s.showToast = [](QQuickItem* view, QString text) {
        hideAppToast();
        AppToastData data;
        data.message = translateText(text);
        showAppToast(view, std::move(data));
    };
    s.votePoll = [](qint64 userId, qint64 postId, QList<qint64> ids) {
        return UserPostApi::voteUserPostPoll(userId, postId, std::move(ids));
    };
    s.getQuizState = [](qint64 userId, qint64 postId) { return UserPostApi::getUserPostQuizState(userId, postId); };
    s.openQuizRunner = [](QQuickItem* view, qint64 postId, UserPostQuiz quiz) {
        return pushUserPostQuizRunner(view, postId, std::move(quiz));
    };
    s.showLeaderboard = [](QQuickItem* view, UserPostQuiz quiz, QString subtitle, QString title) {
        return showQuizLeaderboardSheet(view, std::move(quiz), std::move(subtitle), std::move(title));
    };
    return s;
}

UserPostScreenServices& services() { return UserPostScreenServices::instance(); }

QVariantMap commentMap(const UserPostComment& c, bool busy) {
    const QColor colour = userPostGroupColor(c.author.groupId, c.author.groupTitle, QColor());
    return {{QStringLiteral("id"), double(c.id)},
            {QStringLiteral("parentId"), double(c.parentId)},
            {QStringLiteral("authorName"), c.author.name},
            {QStringLiteral("avatar"), memberAvatarOf(c.author).toMap()},
            {QStringLiteral("groupLabel"), userPostGroupBadgeLabel(c.author.groupTitle)},
            {QStringLiteral("groupColor"), colour.isValid() ? colour.name() : QString()},
            {QStringLiteral("dateLabel"), c.createdAt ? formatFeedDateLabel(c.createdAt) : QString()},
            {QStringLiteral("text"), c.text},
            {QStringLiteral("postAuthor"), c.isPostAuthor},
            {QStringLiteral("edited"), isCommentEdited(c)},
            {QStringLiteral("canReport"), canReportUserPostComment(c)},
            {QStringLiteral("canEdit"), c.canEdit},
            {QStringLiteral("canDelete"), c.canDelete},
            {QStringLiteral("busy"), busy}};
}

}  // namespace

UserPostScreenServices& UserPostScreenServices::instance() {
    static UserPostScreenServices s = realPostServices();
    return s;
}

void UserPostScreenServices::resetForTesting() { instance() = realPostServices(); }

UserPostScreenState::UserPostScreenState(QObject* parent) : QObject(parent) {
    // Connected first, so the views' bindings already read the new number.
    connect(this, &UserPostScreenState::changed, this, [this] { ++revision_; });
}

UserPostScreenState::~UserPostScreenState() = default;

qint64 UserPostScreenState::me() const { return services().signedInUserId ? services().signedInUserId() : 0; }

QVariant UserPostScreenState::postValue() const { return QVariant::fromValue(post_); }

void UserPostScreenState::setPostValue(const QVariant& post) {
    if (post.canConvert<UserPost>()) setPost(post.value<UserPost>());
}

void UserPostScreenState::setPost(const UserPost& post) {
    const bool arrived = started_ && post_.id < 1 && post.id >= 1;
    post_ = post;
    quizState_ = post.quiz;
    emit changed();
    // A page made before its post (inside the loader page) loads once it comes.
    if (arrived) refresh();
}

void UserPostScreenState::setFocusComments(bool focus) {
    if (focus == focusComments_) return;
    focusComments_ = focus;
    emit changed();
}

void UserPostScreenState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit changed();
}

void UserPostScreenState::setComposerText(const QString& text) {
    if (text == composerText_) return;
    composerText_ = text;
    emit composerTextChanged();
}

void UserPostScreenState::componentComplete() {
    if (started_) return;
    started_ = true;
    QPointer<UserPostScreenState> self(this);
    launch([self]() -> Task<void> {
        try {
            if (const auto refresh = services().refreshDecorCatalog) co_await refresh();
        } catch (...) {
            co_return;
        }
        if (self) emit self->changed();
    });
    _syncPollSelection();
    if (focusComments_) emit commentFocusRequested();
    launch([self]() -> Task<void> {
        if (self) co_await self->_reloadPost();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->_loadComments();
    });
}

// --- what the view shows ---------------------------------------------------

QVariantMap UserPostScreenState::card() const {
    QVariantMap card = userPostCardMap(post_, me(), appLanguage(), false);
    QVariantList options;
    if (post_.hasShowablePoll()) {
        qint64 total = 0;
        for (const UserPostPollOption& option : post_.poll->options) total += qMax<qint64>(0, option.votesCount);
        for (const UserPostPollOption& option : post_.poll->options) {
            const qint64 votes = qMax<qint64>(0, option.votesCount);
            options << QVariantMap{{QStringLiteral("text"), translateText(option.text)},
                                   {QStringLiteral("votes"), double(votes)},
                                   {QStringLiteral("share"), total > 0 ? double(votes) / double(total) : 0.0},
                                   {QStringLiteral("mine"), post_.poll->myOptionIds.contains(option.id)}};
        }
    }
    card.insert(QStringLiteral("pollOptions"), options);
    // Server addresses reach the image views only when they may be loaded;
    // an unloadable one keeps its place (tiles and viewer pages agree) and
    // shows as a broken picture.
    QStringList images;
    for (const QString& url : postPreviewUrls(post_)) images << (isShowablePictureAddress(url) ? url : QString());
    card.insert(QStringLiteral("images"), images);
    // The page shows the poll beside the quiz; the card's summary shows one.
    card.insert(QStringLiteral("pollShown"), post_.hasShowablePoll());
    return card;
}

QString UserPostScreenState::pageTitle() const {
    const QString title = post_.title.trimmed();
    return title.isEmpty() ? translateText(QStringLiteral("Пост")) : translateText(title);
}

QString UserPostScreenState::commentsHeader() const {
    return translateTextWith(QStringLiteral("Комментарии ({count})"), {{QStringLiteral("count"), post_.commentsCount}});
}

QVariantList UserPostScreenState::threadRows() const {
    QVariantList rows;
    for (const CommentThread& thread : userPostCommentThreads(comments_)) {
        QVariantList replies;
        for (const UserPostComment& reply : thread.replies) replies << commentMap(reply, commentsBusy_.contains(reply.id));
        rows << QVariantMap{{QStringLiteral("comment"), commentMap(thread.comment, commentsBusy_.contains(thread.comment.id))},
                            {QStringLiteral("replies"), replies}};
    }
    return rows;
}

QString UserPostScreenState::replyBanner() const {
    if (!replyTo_) return {};
    return translateTextWith(QStringLiteral("Ответ пользователю {name}"), {{QStringLiteral("name"), replyTo_->author.name}});
}

QString UserPostScreenState::composerHint() const {
    return translateText(replyTo_ ? QStringLiteral("Написать ответ...") : QStringLiteral("Написать комментарий..."));
}

QVariantMap UserPostScreenState::contentLayout(double width, double windowWidth, double windowHeight) const {
    PostPageLayoutInput input;
    input.x = width;
    input.screenWidth = windowWidth;
    input.screenHeight = windowHeight;
    // The texts are drawn at the window's text scale: the lines beside the
    // pictures are counted and measured at it too.
    input.textScale = WindowTextScaler::scaleOf(view_);
    return postPageLayout(post_, quizState_, input, postCardMeasurer());
}

bool UserPostScreenState::actionBarStacked(double width) const {
    QFont chipFont;
    chipFont.setPixelSize(13);
    chipFont.setWeight(QFont::DemiBold);
    return postActionBarStacked(width, PostActionChips::of(post_, appLanguage()), postCardMeasurer(), chipFont);
}

const UserPostComment* UserPostScreenState::_findComment(qint64 id) const {
    for (const UserPostComment& c : comments_)
        if (c.id == id) return &c;
    return nullptr;
}

void UserPostScreenState::_toast(const QString& text) {
    if (services().showToast) services().showToast(view_, text);
}

void UserPostScreenState::_syncPollSelection() {
    selectedPollOptionIds_ = post_.poll ? post_.poll->myOptionIds : QList<qint64>();
}

void UserPostScreenState::_replacePost(const UserPost& post, bool syncPoll) {
    post_ = post;
    postChanged_ = true;
    if (syncPoll) _syncPollSelection();
    emit changed();
}

// --- closing ---------------------------------------------------------------

void UserPostScreenState::_finish(bool deleted) {
    if (finished_) return;
    finished_ = true;
    emit finished(deleted, deleted || !postChanged_ ? QVariant() : QVariant::fromValue(post_));
}

void UserPostScreenState::closeWithResult() { _finish(false); }

// --- the post --------------------------------------------------------------

Task<void> UserPostScreenState::_reloadPost() {
    const qint64 userId = me();
    if (userId < 1 || post_.id < 1) co_return;
    QPointer<UserPostScreenState> self(this);
    reloadingPost_ = true;
    emit changed();
    std::optional<UserPost> fresh;
    try {
        fresh = co_await services().getUserPostDetails(userId, post_.id);
    } catch (...) {
    }
    if (!self) co_return;
    if (fresh) {
        const std::optional<UserPostQuiz> quiz = fresh->quiz ? fresh->quiz : quizState_;
        UserPost next = quiz ? fresh->copyWith(std::nullopt, *quiz) : *fresh;
        // Opening the page counts a view: a new count is what the opener gets back.
        if (next.viewsCount != post_.viewsCount) postChanged_ = true;
        post_ = next;
        quizState_ = quiz;
        _syncPollSelection();
    }
    reloadingPost_ = false;
    emit changed();
}

Task<void> UserPostScreenState::_setReaction(QString reaction) {
    const qint64 userId = me();
    if (userId < 1 || post_.id < 1) co_return;
    const QString wanted = reaction.trimmed().toLower();
    const QString sent = wanted == post_.myReaction ? QString() : wanted;
    QPointer<UserPostScreenState> self(this);
    std::exception_ptr failure;
    std::optional<UserPost> updated;
    try {
        updated = co_await services().setReaction(userId, post_.id, sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (updated) _replacePost(*updated);
    else _toast(apiErrorMessage(failure, QStringLiteral("поставить реакцию")));
}

Task<void> UserPostScreenState::_report(std::optional<qint64> commentId) {
    const qint64 userId = me();
    if (userId < 1) {
        _toast(QStringLiteral("Требуется авторизация"));
        co_return;
    }
    if (commentId) {
        const UserPostComment* comment = _findComment(*commentId);
        if (!comment) co_return;
        if (const QString refusal = userPostCommentReportRefusal(*comment); !refusal.isEmpty()) {
            _toast(refusal);
            co_return;
        }
    } else if (const QString refusal = userPostReportRefusal(post_); !refusal.isEmpty()) {
        _toast(refusal);
        co_return;
    }
    QPointer<UserPostScreenState> self(this);
    const std::optional<UserPostReportChoice> choice = co_await services().askReport(view_, commentId.has_value());
    if (!self || !choice) co_return;
    std::exception_ptr failure;
    try {
        co_await services().report(userId, post_.id, commentId.value_or(0), choice->reason, choice->note.trimmed());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    _toast(failure ? apiErrorMessage(failure, QStringLiteral("отправить жалобу"))
                   : QStringLiteral("Жалоба отправлена модераторам"));
}

Task<void> UserPostScreenState::_deletePost() {
    const qint64 userId = me();
    // One question at a time, and no second deletion while one runs.
    if (userId < 1 || post_.id < 1 || deletingPost_ || askingDelete_) co_return;
    QPointer<UserPostScreenState> self(this);
    askingDelete_ = true;
    const bool yes = co_await services().confirm(view_, translateText(QStringLiteral("Удалить пост?")),
                                                 translateText(QStringLiteral("Пост исчезнет из вашей ленты и из ленты друзей.")));
    if (!self) co_return;
    askingDelete_ = false;
    if (!yes || deletingPost_) co_return;
    deletingPost_ = true;
    emit changed();
    std::exception_ptr failure;
    try {
        co_await services().deletePost(userId, post_.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    deletingPost_ = false;
    emit changed();
    if (failure) _toast(apiErrorMessage(failure, QStringLiteral("удалить пост")));
    else _finish(true);
}

Task<void> UserPostScreenState::_editPost() {
    if (!canEditPost() || !services().openEditor) co_return;
    QPointer<UserPostScreenState> self(this);
    const std::optional<UserPost> saved = co_await services().openEditor(view_, post_);
    if (self && saved) _replacePost(*saved);
}

// --- comments --------------------------------------------------------------

Task<void> UserPostScreenState::_loadComments() {
    const qint64 userId = me();
    if (userId < 1 || post_.id < 1) {
        loadingComments_ = false;
        commentsError_ = translateText(QStringLiteral("Требуется авторизация"));
        emit changed();
        co_return;
    }
    QPointer<UserPostScreenState> self(this);
    loadingComments_ = true;
    commentsError_.reset();
    emit changed();
    std::exception_ptr failure;
    std::optional<PagedResult<UserPostComment>> page;
    try {
        page = co_await services().getUserPostComments(userId, post_.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (page) comments_ = page->items;
    else commentsError_ = apiErrorMessage(failure, QStringLiteral("загрузить комментарии"));
    loadingComments_ = false;
    emit changed();
}

Task<void> UserPostScreenState::_submitComment() {
    const qint64 userId = me();
    if (userId < 1 || post_.id < 1 || sendingComment_) co_return;
    const std::optional<QString> text = normalizeCommentText(composerText_);
    if (!text) co_return;
    const qint64 parentId = commentReplyParentId(replyTo_);
    QPointer<UserPostScreenState> self(this);
    sendingComment_ = true;
    emit changed();
    std::exception_ptr failure;
    std::optional<UserPostCommentResult> result;
    try {
        result = co_await services().addComment(userId, post_.id, parentId, *text);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    sendingComment_ = false;
    if (result) {
        setComposerText(QString());
        replyTo_.reset();
        comments_ = insertUserPostComment(comments_, result->comment);
        _replacePost(result->post ? *result->post : withCommentCountMoved(post_, 1), false);
        emit commentFocusRequested();
    } else {
        emit changed();
        _toast(apiErrorMessage(failure, QStringLiteral("отправить комментарий")));
    }
}

Task<void> UserPostScreenState::_editComment(qint64 commentId) {
    const UserPostComment* comment = _findComment(commentId);
    if (!comment || !comment->canEdit || commentsBusy_.contains(commentId)) co_return;
    const QString current = comment->text;
    QPointer<UserPostScreenState> self(this);
    const std::optional<QString> edited = co_await services().askCommentText(view_, current);
    if (!self || !edited) co_return;
    const std::optional<QString> text = normalizeCommentText(*edited);
    const qint64 userId = me();
    if (!text || *text == current || userId < 1 || commentsBusy_.contains(commentId)) co_return;
    commentsBusy_.insert(commentId);
    emit changed();
    std::exception_ptr failure;
    std::optional<UserPostCommentResult> result;
    try {
        result = co_await services().updateComment(userId, commentId, *text);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    commentsBusy_.remove(commentId);
    if (result) {
        for (UserPostComment& c : comments_)
            if (c.id == commentId) c = result->comment;
        // Only a post from the server resets the poll's ticks; without one
        // the choices being made stay.
        _replacePost(result->post ? *result->post : post_, result->post.has_value());
    } else {
        emit changed();
        _toast(apiErrorMessage(failure, QStringLiteral("обновить комментарий")));
    }
}

Task<void> UserPostScreenState::_deleteComment(qint64 commentId) {
    const UserPostComment* comment = _findComment(commentId);
    // One deletion per comment: a second "Да" while one runs does nothing.
    if (!comment || !comment->canDelete || commentsBusy_.contains(commentId)) co_return;
    QPointer<UserPostScreenState> self(this);
    const bool yes = co_await services().confirm(view_, translateText(QStringLiteral("Удалить комментарий?")),
                                                 translateText(QStringLiteral("Комментарий исчезнет из поста.")));
    const qint64 userId = me();
    if (!self || !yes || userId < 1 || commentsBusy_.contains(commentId) || !_findComment(commentId)) co_return;
    commentsBusy_.insert(commentId);
    emit changed();
    std::exception_ptr failure;
    std::optional<UserPost> updated;
    bool done = false;
    try {
        updated = co_await services().deleteComment(userId, commentId);
        done = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    commentsBusy_.remove(commentId);
    if (done) {
        comments_.removeIf([commentId](const UserPostComment& c) { return c.id == commentId; });
        _replacePost(updated ? *updated : withCommentCountMoved(post_, -1), updated.has_value());
    } else {
        emit changed();
        _toast(apiErrorMessage(failure, QStringLiteral("удалить комментарий")));
    }
}

// --- the view's actions ----------------------------------------------------

void UserPostScreenState::react(const QString& reaction) {
    QPointer<UserPostScreenState> self(this);
    launch([self, reaction]() -> Task<void> {
        if (self) co_await self->_setReaction(reaction);
    });
}

void UserPostScreenState::reportPost() {
    QPointer<UserPostScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_report(std::nullopt);
    });
}

void UserPostScreenState::reportComment(double commentId) {
    QPointer<UserPostScreenState> self(this);
    const qint64 id = qint64(commentId);
    launch([self, id]() -> Task<void> {
        if (self) co_await self->_report(id);
    });
}

void UserPostScreenState::deletePost() {
    QPointer<UserPostScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_deletePost();
    });
}

void UserPostScreenState::editPost() {
    QPointer<UserPostScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_editPost();
    });
}

void UserPostScreenState::refresh() {
    QPointer<UserPostScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_reloadPost();
        if (self) co_await self->_loadComments();
    });
}

void UserPostScreenState::reloadComments() {
    QPointer<UserPostScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_loadComments();
    });
}

void UserPostScreenState::submitComment() {
    QPointer<UserPostScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_submitComment();
    });
}

void UserPostScreenState::startReply(double commentId) {
    const UserPostComment* comment = _findComment(qint64(commentId));
    if (!comment) return;
    replyTo_ = *comment;
    emit changed();
    emit commentFocusRequested();
}

void UserPostScreenState::clearReply() {
    if (!replyTo_) return;
    replyTo_.reset();
    emit changed();
}

void UserPostScreenState::editComment(double commentId) {
    QPointer<UserPostScreenState> self(this);
    const qint64 id = qint64(commentId);
    launch([self, id]() -> Task<void> {
        if (self) co_await self->_editComment(id);
    });
}

void UserPostScreenState::deleteComment(double commentId) {
    QPointer<UserPostScreenState> self(this);
    const qint64 id = qint64(commentId);
    launch([self, id]() -> Task<void> {
        if (self) co_await self->_deleteComment(id);
    });
}

void UserPostScreenState::openHashtag(const QString& tag) {
    const QString clean = hashtagFeedTag(tag);
    if (!clean.isEmpty() && services().openHashtag) services().openHashtag(view_, clean);
}

}  // namespace quorvinel

namespace quorvinel {

void UserPostScreenState::openImageViewer(int index) {
    QStringList urls = userPostViewerUrls(post_);
    for (QString& url : urls)
        if (!isShowablePictureAddress(url)) url.clear();
    if (urls.isEmpty() || !services().openImageViewer) return;
    services().openImageViewer(view_, urls, clampViewerIndex(index, int(urls.size())));
}

}  // namespace quorvinel

#include "moc_user_post_screen_state.cpp"
