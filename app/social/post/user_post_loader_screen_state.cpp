#include "social/post/user_post_loader_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/errors.h"
#include "social/feed/user_posts_feed_services.h"
#include "social/post/user_post_screen_state.h"

namespace quorvinel {

UserPostLoaderScreenState::UserPostLoaderScreenState(QObject* parent) : QObject(parent) {}

void UserPostLoaderScreenState::setPostIdNumber(double id) {
    if (qint64(id) == postId_) return;
    postId_ = qint64(id);
    emit changed();
}

QVariant UserPostLoaderScreenState::postValue() const { return post_ ? QVariant::fromValue(*post_) : QVariant(); }

void UserPostLoaderScreenState::componentComplete() {
    if (started_) return;
    started_ = true;
    QPointer<UserPostLoaderScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_loadPost();
    });
}

Task<void> UserPostLoaderScreenState::_loadPost() {
    QPointer<UserPostLoaderScreenState> self(this);
    co_await clock::delay(kDelay);
    if (!self) co_return;
    const auto& services = UserPostScreenServices::instance();
    const qint64 userId = services.signedInUserId ? services.signedInUserId() : 0;
    std::exception_ptr failure;
    std::optional<UserPost> post;
    try {
        if (userId < 1) throw MessageException(QStringLiteral("Требуется авторизация"));
        // A post id below 1 names no post: nothing is sent.
        if (postId_ < 1) throw MessageException(QStringLiteral("Пост не найден"));
        post = co_await services.getUserPostDetails(userId, postId_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (post) {
        post_ = post;
        phase_ = QStringLiteral("loaded");
    } else {
        errorDetails_ = apiErrorMessage(failure, QStringLiteral("открыть пост"));
        phase_ = QStringLiteral("failed");
    }
    emit changed();
}

}  // namespace quorvinel

#include "moc_user_post_loader_screen_state.cpp"
