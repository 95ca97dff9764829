#include "social/feed/user_posts_feed_services.h"

#include "core/decorations/profile_decor_catalog.h"
#include "core/session/user_session.h"
#include "social/feed/post_card_rules.h"
#include "shell/rootview/root_view_rules.h"
#include "core/posts/user_post_api.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel {
namespace {

const QUrl kFeedPageUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/UserPostsFeedScreen.qml"));
const QUrl kHashtagPageUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/HashtagPostsPage.qml"));

void pushPage(const QUrl& url, const QVariantMap& properties) {
    QQuickItem* stack = RootViewRules::instance().navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) return;
    auto* component = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, stack);
    // StackView.push is a script method; it takes the component and the properties.
    QJSValue stackValue = engine->toScriptValue(stack);
    const QJSValue pushed = stackValue.property(QStringLiteral("push")).callWithInstance(
        stackValue, {engine->toScriptValue(component), engine->toScriptValue(properties)});
    if (QObject* page = pushed.toQObject()) {
        QObject::connect(page, &QObject::destroyed, component, &QObject::deleteLater);
    } else {
        component->deleteLater();
    }
}

UserPostsFeedServices realFeedServices() {
    UserPostsFeedServices s;
    s.signedInUserId = [] { return UserSession::instance().currentUserId(); };
    s.getFriendsFeed = [](qint64 limit, qint64 start, qint64 userId, FriendsFeedQuery query) {
        return FriendsFeedApi::getFriendsFeed(limit, start, userId, std::move(query));
    };
    s.getFriendsCounters = [](qint64 userId) { return FriendsApi::getFriendsCounters(userId); };
    s.loadSeen = [](qint64 userId) { return FriendStorySeenStore::load(userId); };
    s.markSeen = [](qint64 friendId, qint64 seconds, qint64 userId) -> Task<void> {
        co_await FriendStorySeenStore::markSeen(friendId, seconds, userId);
    };
    s.refreshDecorCatalog = [] { return ProfileDecorCatalog::refresh(); };
    s.setReaction = [](qint64 userId, qint64 postId, QString reaction) {
        return UserPostApi::setUserPostReaction(userId, postId, std::move(reaction));
    };
    s.openPostPage = [](QQuickItem* view, UserPost post, bool focusComments) -> Task<UserPostPageResult> {
        const auto open = UserPostsFeedOpeners::instance().openPostPage;
        if (!open) co_return UserPostPageResult{};
        co_return co_await open(view, std::move(post), focusComments);
    };
    s.openPostEditor = [](QQuickItem* view) -> Task<std::optional<UserPost>> {
        const auto open = UserPostsFeedOpeners::instance().openPostEditor;
        if (!open) co_return std::nullopt;
        co_return co_await open(view);
    };
    s.openFeedPage = [](QQuickItem* view, UserPostsFeedPageArgs args) { pushUserPostsFeedPage(view, std::move(args)); };
    s.openHashtagPage = [](QQuickItem* view, QString tag) { pushHashtagPostsPage(view, tag); };
    s.openPublicProfile = [](QQuickItem* view, qint64 userId) {
        if (const auto open = UserPostsFeedOpeners::instance().openPublicProfile) open(view, userId);
    };
    s.showToast = [](QQuickItem* view, AppToastData data) { return showAppToast(view, std::move(data)); };
    s.hideToast = [] { hideAppToast(); };
    return s;
}

}  // namespace

UserPostsFeedOpeners& UserPostsFeedOpeners::instance() {
    static UserPostsFeedOpeners openers;
    return openers;
}

UserPostsFeedServices& UserPostsFeedServices::instance() {
    static UserPostsFeedServices services = realFeedServices();
    return services;
}

void UserPostsFeedServices::resetForTesting() { instance() = realFeedServices(); }

void pushUserPostsFeedPage(QQuickItem* view, UserPostsFeedPageArgs args) {
    Q_UNUSED(view);
    pushPage(kFeedPageUrl, QVariantMap{
                               {QStringLiteral("authorUserId"), double(args.authorUserId)},
                               {QStringLiteral("title"), args.title},
                               {QStringLiteral("hashtag"), args.hashtag},
                               {QStringLiteral("initialPosts"), QVariant::fromValue(args.initialPosts)},
                               {QStringLiteral("objectName"), QStringLiteral("userPostsFeedPage")},
                           });
}

void pushHashtagPostsPage(QQuickItem* view, const QString& tag) {
    Q_UNUSED(view);
    if (hashtagFeedTag(tag).isEmpty()) return;
    pushPage(kHashtagPageUrl, QVariantMap{{QStringLiteral("tag"), tag}});
}

}  // namespace quorvinel
