#include "social/feed/user_posts_feed_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/log/app_log_service.h"
#include "core/posts/post_date_labels.h"
#include "core/texts/translate.h"
#include "social/feed/post_card_map.h"
#include "social/feed/post_card_rules.h"
#include "social/feed/user_posts_feed_services.h"

#include <algorithm>

namespace quorvinel {
namespace {

UserPostsFeedServices& services() { return UserPostsFeedServices::instance(); }

qint64 createdMs(const UserPost& post) { return post.createdAt ? post.createdAt->toMSecsSinceEpoch() : 0; }

QVariantMap tileMap(const PostImageTile& tile) {
    return {{QStringLiteral("index"), tile.index}, {QStringLiteral("x"), tile.rect.x()},
            {QStringLiteral("y"), tile.rect.y()},  {QStringLiteral("width"), tile.rect.width()},
            {QStringLiteral("height"), tile.rect.height()}, {QStringLiteral("more"), tile.moreCount}};
}

}  // namespace

UserPostsFeedScreenState::UserPostsFeedScreenState(QObject* parent)
    : QObject(parent),
      cards_(new UserPostCardsModel([this](const UserPost& post) { return _cardOf(post); }, this)) {}

UserPostsFeedScreenState::~UserPostsFeedScreenState() {
    ++generation_;
    if (boundControls_) boundControls_->unbind();
}

qint64 UserPostsFeedScreenState::me() const {
    const auto& id = services().signedInUserId;
    return id ? id() : 0;
}

void UserPostsFeedScreenState::componentComplete() {
    if (started_) return;
    started_ = true;
    _bindControls();
    QPointer<UserPostsFeedScreenState> self(this);
    launch([self]() -> Task<void> {
        try {
            if (const auto refresh = services().refreshDecorCatalog) co_await refresh();
        } catch (...) {
            co_return;
        }
        if (self) self->cards_->refreshCards();
    });
    if (!initialPosts_.isEmpty()) {
        _setPosts(initialPosts_);
        loading_ = false;
        _markSeen(initialPosts_);
    }
    emit changed();
    launch([self]() -> Task<void> {
        if (self) co_await self->_load(true);
    });
}

// --- parameters ------------------------------------------------------------

void UserPostsFeedScreenState::_paramsChanged(bool reload) {
    emit parametersChanged();
    if (!started_) return;
    _syncControls();
    emit changed();
    if (!reload) return;
    emit jumpToTopRequested();
    QPointer<UserPostsFeedScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_load(true);
    });
}

void UserPostsFeedScreenState::setAuthorUserId(qint64 id) {
    if (id == params_.authorUserId) return;
    params_.authorUserId = id;
    _paramsChanged(true);
}

void UserPostsFeedScreenState::setTitle(const QString& title) {
    if (title == params_.title) return;
    params_.title = title;
    _paramsChanged(false);
}

void UserPostsFeedScreenState::setHashtag(const QString& hashtag) {
    if (hashtag == params_.hashtag) return;
    const bool reload = hashtag.trimmed() != params_.hashtag.trimmed();
    params_.hashtag = hashtag;
    _paramsChanged(reload);
}

void UserPostsFeedScreenState::setSiteFeed(bool siteFeed) {
    if (siteFeed == params_.siteFeed) return;
    params_.siteFeed = siteFeed;
    _paramsChanged(true);
}

void UserPostsFeedScreenState::setSearchQuery(const QString& query) {
    if (query == params_.searchQuery) return;
    const bool reload = query.trimmed() != params_.searchQuery.trimmed();
    params_.searchQuery = query;
    _paramsChanged(reload);
}

void UserPostsFeedScreenState::setControls(UserFeedControls* controls) {
    if (controls == controls_) return;
    controls_ = controls;
    emit parametersChanged();
    if (started_) _bindControls();
}

void UserPostsFeedScreenState::setInitialPostsValue(const QVariant& posts) {
    setInitialPosts(posts.value<QList<UserPost>>());
}

void UserPostsFeedScreenState::setInitialPosts(const QList<UserPost>& posts) {
    initialPosts_ = posts;
    emit parametersChanged();
}

void UserPostsFeedScreenState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit parametersChanged();
}

// --- shared controls -------------------------------------------------------

void UserPostsFeedScreenState::_bindControls() {
    if (boundControls_ && boundControls_ != controls_) boundControls_->unbind();
    boundControls_ = controls_;
    if (!controls_) return;
    QPointer<UserPostsFeedScreenState> self(this);
    UserFeedControls::Callbacks callbacks;
    callbacks.onFilterChanged = [self](const FeedFilterSet& filters) {
        if (self) self->_setFilter(filters);
    };
    callbacks.onNewPost = [self] {
        if (self) self->createPost();
    };
    callbacks.onRefresh = [self] {
        if (self) self->refresh();
    };
    controls_->bind(canPost(), filters_, std::move(callbacks));
}

void UserPostsFeedScreenState::_syncControls() {
    if (controls_) controls_->update(canPost(), filters_);
}

// --- derived values --------------------------------------------------------

QString UserPostsFeedScreenState::shownTitle() const { return feedScreenTitle(params_, me()); }

bool UserPostsFeedScreenState::canPost() const { return feedCanPost(params_, me()); }

QString UserPostsFeedScreenState::emptyText() const {
    return feedEmptyText(params_, me(), filters_, counters_.friendsTotal);
}

QString UserPostsFeedScreenState::bodyState() const {
    if (me() < 1) return QStringLiteral("auth");
    if (posts_.isEmpty()) {
        if (loading_) return QStringLiteral("loading");
        if (error_) return QStringLiteral("error");
        return QStringLiteral("empty");
    }
    return QStringLiteral("list");
}

bool UserPostsFeedScreenState::isFilterActive(const QString& filter) const {
    const auto value = enums::enumFromValueName<FriendFeedFilter>(filter);
    return value && isFeedFilterActive(filters_, *value);
}

QString UserPostsFeedScreenState::filterLabel(const QString& filter) const {
    const auto value = enums::enumFromValueName<FriendFeedFilter>(filter);
    return value ? friendFeedFilterLabel(*value) : QString();
}

const UserPost* UserPostsFeedScreenState::_find(qint64 id) const {
    for (const UserPost& post : posts_)
        if (post.id == id) return &post;
    return nullptr;
}

QVariantMap UserPostsFeedScreenState::_cardOf(const UserPost& post) const {
    return userPostCardMap(post, me(), appLanguage(), reacting(post.id));
}

QVariantMap UserPostsFeedScreenState::cardLayout(double postId, double cardWidth, double windowWidth,
                                                 double windowHeight) const {
    QVariantMap layout;
    const UserPost* post = _find(qint64(postId));
    if (!post) return layout;
    constexpr double padding = 16;
    const double inner = std::isfinite(cardWidth) ? qMax(0.0, cardWidth - 2 * padding) : cardWidth;
    const bool wide = usesWidePostLayout(*post, cardWidth, windowWidth, windowHeight);
    const TextMeasurer& measurer = postCardMeasurer();
    const PostCardFonts fonts = PostCardFonts::standard();
    const PostActionChips chips = PostActionChips::of(*post, appLanguage());
    const int images = int(postPreviewUrls(*post).size());
    QVariantList tiles;
    if (wide) {
        const double imageWidth = qMax(0.0, (inner - kPostWideGap) * 3 / 5);
        const double columnWidth = qMax(0.0, inner - kPostWideGap - imageWidth);
        for (const PostImageTile& tile : postImageTiles(images, imageWidth, kPostWideImageBlockHeight)) tiles << tileMap(tile);
        layout.insert(QStringLiteral("imageWidth"), imageWidth);
        layout.insert(QStringLiteral("imageHeight"), kPostWideImageBlockHeight);
        layout.insert(QStringLiteral("columnWidth"), columnWidth);
        layout.insert(QStringLiteral("contentFits"), postWideContentFits(*post, columnWidth, chips, measurer, fonts));
        layout.insert(QStringLiteral("stacked"), postActionBarStacked(columnWidth, chips, measurer, fonts.chip));
    } else {
        for (const PostImageTile& tile : postImageTiles(images, inner, kPostImageBlockHeight)) tiles << tileMap(tile);
        layout.insert(QStringLiteral("imageWidth"), inner);
        layout.insert(QStringLiteral("imageHeight"), kPostImageBlockHeight);
        layout.insert(QStringLiteral("columnWidth"), inner);
        layout.insert(QStringLiteral("contentFits"), false);
        layout.insert(QStringLiteral("stacked"), postActionBarStacked(inner, chips, measurer, fonts.chip));
    }
    layout.insert(QStringLiteral("wide"), wide);
    layout.insert(QStringLiteral("tiles"), tiles);
    return layout;
}

// --- loading ---------------------------------------------------------------

void UserPostsFeedScreenState::_setPosts(QList<UserPost> posts) {
    posts_ = std::move(posts);
    cards_->setPosts(posts_);
}

Task<void> UserPostsFeedScreenState::_load(bool reset) {
    QPointer<UserPostsFeedScreenState> self(this);
    const qint64 userId = me();
    if (userId < 1) {
        loading_ = loadingMore_ = false;
        error_ = translateText(QStringLiteral("Требуется авторизация"));
        _syncControls();
        emit changed();
        co_return;
    }
    if (reset) {
        ++generation_;
        loading_ = true;
        loadingMore_ = false;
        error_.reset();
        hasMore_ = true;
    } else {
        if (loading_ || loadingMore_ || !hasMore_) co_return;
        loadingMore_ = true;
    }
    emit changed();
    const quint64 gen = generation_;
    const bool withCounters = reset && feedIsFriendsNews(params_);
    FriendsFeedQuery query;
    query.searchQuery = params_.searchQuery.trimmed();
    query.peerId = params_.authorUserId;
    query.filterCode = feedFilterCode(filters_);
    query.hashtag = params_.hashtag;
    query.siteScope = params_.siteFeed;
    const qint64 start = reset ? 0 : nextStart_;
    const bool site = params_.siteFeed;

    std::exception_ptr failure;
    std::optional<PagedResult<UserPost>> page;
    std::optional<FriendsCounters> counters;
    try {
        Task<PagedResult<UserPost>> feed = services().getFriendsFeed(kPageSize, start, userId, query);
        std::optional<Task<FriendsCounters>> countersTask;
        if (withCounters) countersTask = services().getFriendsCounters(userId);
        // Both are awaited, so a failure of either is never left unobserved.
        try {
            page = co_await feed;
        } catch (...) {
            failure = std::current_exception();
        }
        if (countersTask) {
            try {
                counters = co_await *countersTask;
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || gen != generation_) co_return;

    if (!failure && page) {
        QList<UserPost> next = reset ? QList<UserPost>() : posts_;
        QSet<qint64> shown;
        for (const UserPost& post : next) shown.insert(post.id);
        for (const UserPost& post : page->items) {
            if (shown.contains(post.id)) continue;
            shown.insert(post.id);
            next << post;
        }
        nextStart_ = start + page->items.size();
        _setPosts(std::move(next));
        if (counters) counters_ = *counters;
        hasMore_ = page->hasMore;
        error_.reset();
        nextPageBackoff_ = false;
        _syncControls();
        _markSeen(reset ? page->items : posts_);
    } else {
        error_ = apiErrorMessage(failure, site ? QStringLiteral("загрузить общую ленту")
                                               : QStringLiteral("загрузить ленту друзей"));
        if (!reset) nextPageBackoff_ = true;
    }
    loading_ = loadingMore_ = false;
    _syncControls();
    emit changed();
}

void UserPostsFeedScreenState::_markSeen(const QList<UserPost>& posts) {
    const qint64 userId = me();
    const qint64 author = params_.authorUserId;
    if (author <= 0 || author == userId || userId < 1) return;
    qint64 newest = 0;
    for (const UserPost& post : posts) {
        if (post.author.id != author || !post.createdAt) continue;
        newest = qMax(newest, post.createdAt->toSecsSinceEpoch());
    }
    if (newest <= 0 || !services().markSeen) return;
    launch([author, newest, userId]() -> Task<void> {
        std::exception_ptr failure;
        try {
            co_await services().markSeen(author, newest, userId);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) co_await AppLogService::instance().logError(failure, QString(), QStringLiteral("UserPostsFeed mark seen"));
    });
}

// --- filters and scrolling -------------------------------------------------

void UserPostsFeedScreenState::_setFilter(const FeedFilterSet& filters) {
    const FeedFilterSet normal = normalizeFeedFilters(filters);
    if (normal == filters_) return;
    filters_ = normal;
    error_.reset();
    hasMore_ = true;
    _syncControls();
    emit changed();
    emit jumpToTopRequested();
    QPointer<UserPostsFeedScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_load(true);
    });
}

void UserPostsFeedScreenState::setFilter(const QString& filter) {
    if (const auto value = enums::enumFromValueName<FriendFeedFilter>(filter)) _setFilter({*value});
}

void UserPostsFeedScreenState::refresh() {
    QPointer<UserPostsFeedScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_refresh();
    });
}

void UserPostsFeedScreenState::loadMore() {
    nextPageBackoff_ = false;
    QPointer<UserPostsFeedScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_load(false);
    });
}

void UserPostsFeedScreenState::scrolled(double offset, double maxExtent) {
    if (!std::isfinite(offset) || !std::isfinite(maxExtent)) return;
    const bool toTop = offset > kToTopOffset;
    if (toTop != showToTop_) {
        showToTop_ = toTop;
        emit showToTopChanged();
    }
    if (offset < maxExtent - kNextPageZone) {
        // Leaving the end lets a failed next page be asked for again.
        nextPageBackoff_ = false;
        return;
    }
    if (loading_ || loadingMore_ || !hasMore_ || nextPageBackoff_) return;
    QPointer<UserPostsFeedScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_load(false);
    });
}

void UserPostsFeedScreenState::signedInFromGate() {
    loading_ = true;
    loadingMore_ = false;
    error_.reset();
    hasMore_ = true;
    emit changed();
    refresh();
}

// --- posts -----------------------------------------------------------------

void UserPostsFeedScreenState::openPost(double postId, bool focusComments) {
    QPointer<UserPostsFeedScreenState> self(this);
    const qint64 id = qint64(postId);
    launch([self, id, focusComments]() -> Task<void> {
        if (self) co_await self->_openPost(id, focusComments);
    });
}

Task<void> UserPostsFeedScreenState::_openPost(qint64 postId, bool focusComments) {
    if (openingPostId_ == postId) co_return;
    QPointer<UserPostsFeedScreenState> self(this);
    openingPostId_ = postId;
    emit changed();
    const auto clearOpening = [self, postId] {
        if (self && self->openingPostId_ == postId) {
            self->openingPostId_.reset();
            emit self->changed();
        }
    };
    co_await clock::delay(kOpenDelay);
    if (!self) co_return;
    const UserPost* found = _find(postId);
    if (!found) {
        clearOpening();
        co_return;
    }
    UserPostPageResult result;
    try {
        result = co_await services().openPostPage(view_, *found, focusComments);
    } catch (...) {
        clearOpening();
        throw;
    }
    if (!self) co_return;
    if (result.deleted) {
        _removePost(postId);
        launch([self]() -> Task<void> {
            if (self) co_await self->_load(true);
        });
    } else if (result.changed) {
        _applyUpdatedPost(*result.changed);
    }
    clearOpening();
}

void UserPostsFeedScreenState::openAuthor(double postId) {
    const UserPost* post = _find(qint64(postId));
    if (!post) return;
    const qint64 userId = me();
    if (userId > 0 && post->author.id == userId) {
        openPost(postId, false);
        return;
    }
    if (post->author.id > 0 && services().openPublicProfile) services().openPublicProfile(view_, post->author.id);
}

void UserPostsFeedScreenState::openHashtag(const QString& tag) {
    if (hashtagFeedTag(tag).isEmpty() || !services().openHashtagPage) return;
    services().openHashtagPage(view_, tag);
}

void UserPostsFeedScreenState::_applyUpdatedPost(const UserPost& post) {
    for (qsizetype i = 0; i < posts_.size(); ++i) {
        if (posts_.at(i).id != post.id) continue;
        QList<UserPost> next = posts_;
        next[i] = post;
        _setPosts(std::move(next));
        emit changed();
        return;
    }
    _upsertPost(post);
}

void UserPostsFeedScreenState::_upsertPost(const UserPost& post) {
    QList<UserPost> next{post};
    QSet<qint64> taken{post.id};
    for (const UserPost& listed : posts_) {
        if (taken.contains(listed.id)) continue;
        taken.insert(listed.id);
        next << listed;
    }
    std::stable_sort(next.begin(), next.end(), [](const UserPost& a, const UserPost& b) {
        const qint64 ta = createdMs(a), tb = createdMs(b);
        return ta != tb ? ta > tb : a.id > b.id;
    });
    _setPosts(std::move(next));
    hasMore_ = true;
    error_.reset();
    emit changed();
}

void UserPostsFeedScreenState::_removePost(qint64 postId) {
    QList<UserPost> next;
    for (const UserPost& post : posts_)
        if (post.id != postId) next << post;
    _setPosts(std::move(next));
    emit changed();
}

void UserPostsFeedScreenState::react(double postId, const QString& reaction) {
    QPointer<UserPostsFeedScreenState> self(this);
    const qint64 id = qint64(postId);
    launch([self, id, reaction]() -> Task<void> {
        if (self) co_await self->_react(id, reaction);
    });
}

Task<void> UserPostsFeedScreenState::_react(qint64 postId, QString reaction) {
    const qint64 userId = me();
    const UserPost* post = _find(postId);
    // Taps are not held back: each sends its own request.
    if (userId < 1 || !post) co_return;
    const QString sent = post->myReaction == reaction ? QString() : reaction;
    QPointer<UserPostsFeedScreenState> self(this);
    ++reacting_[postId];
    cards_->refreshCards();
    std::optional<UserPost> updated;
    std::exception_ptr failure;
    try {
        updated = co_await services().setReaction(userId, postId, sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (--reacting_[postId] <= 0) reacting_.remove(postId);
    if (updated) {
        _applyUpdatedPost(*updated);
        cards_->refreshCards();
        co_return;
    }
    cards_->refreshCards();
    AppToastData toast;
    toast.message = apiErrorMessage(failure, QStringLiteral("поставить реакцию"));
    if (services().hideToast) services().hideToast();
    if (services().showToast) services().showToast(view_, std::move(toast));
}

// --- writing ---------------------------------------------------------------

void UserPostsFeedScreenState::createPost() {
    QPointer<UserPostsFeedScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_createPost();
    });
}

Task<void> UserPostsFeedScreenState::_createPost() {
    if (!canPost() || !services().openPostEditor) co_return;
    QPointer<UserPostsFeedScreenState> self(this);
    const std::optional<UserPost> post = co_await services().openPostEditor(view_);
    if (!self || !post) co_return;
    _upsertPost(*post);
    co_await _load(true);
    if (!self) co_return;
    _showPublishedNotice();
}

void UserPostsFeedScreenState::_showPublishedNotice() {
    if (services().hideToast) services().hideToast();
    if (!services().showToast) return;
    AppToastData toast;
    toast.message = translateText(QStringLiteral("Пост опубликован"));
    toast.duration = kPublishedNoticeTime;
    const qint64 userId = me();
    if (!feedShowsOwnPosts(params_, userId)) {
        QPointer<QQuickItem> view = view_;
        toast.action = AppToastAction{translateText(QStringLiteral("Мои посты")), [view, userId] {
                                          UserPostsFeedPageArgs args;
                                          args.authorUserId = userId;
                                          args.title = translateText(QStringLiteral("Мои посты"));
                                          if (services().openFeedPage) services().openFeedPage(view, std::move(args));
                                      }};
    }
    const AppToastHandle handle = services().showToast(view_, std::move(toast));
    QPointer<UserPostsFeedScreenState> self(this);
    launch([self, handle]() -> Task<void> {
        co_await clock::delay(kPublishedNoticeClose);
        if (self) handle.close();
    });
}

}  // namespace quorvinel

#include "moc_user_posts_feed_screen_state.cpp"
