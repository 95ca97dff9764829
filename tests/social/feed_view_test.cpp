// The feed, its cards and the friends' news strip loaded from their QML
// module against the stand-in, with named shots of the friends' news beside
// the strip at 1280×820 (narrow cards) and 1920×1080 (wide cards).

#include "core/session/user_session.h"
#include "shell/rootview/root_view_rules.h"
#include "core/users/user_account.h"
#include "social/feed/friend_news_strip_state.h"
#include "social/feed/user_posts_feed_screen_state.h"
#include "social/feed/user_posts_feed_services.h"
#include "support/qml_test_loader.h"
#include "support/view_shot.h"
#include "tools/stand_in_client_test.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

QStringList feedShownTexts(QQuickItem* root) {
    QStringList out;
    if (!root || !root->isVisible()) return out;
    const QVariant text = root->property("text");
    if (text.isValid() && !text.toString().isEmpty()) out << text.toString();
    const QVariant title = root->property("groupTitle");
    if (title.isValid() && !title.toString().isEmpty()) out << title.toString();
    for (QQuickItem* child : root->childItems()) out += feedShownTexts(child);
    return out;
}

QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    if (!root) return out;
    if (root->objectName() == name) out << root;
    for (QQuickItem* child : root->childItems()) out += itemsNamed(child, name);
    return out;
}

class FeedViewTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        UserPostsFeedServices::resetForTesting();
        UserPostsFeedServices::instance().refreshDecorCatalog = [] { return Task<void>::ready(); };
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }
    void TearDown() override {
        UserPostsFeedServices::resetForTesting();
        test::StandInClientTest::TearDown();
    }

    // The friends' news with the strip on its right, as the home screen's
    // side panel places it.
    void showFriendsNews(int width, int height, const QString& shot, bool expectWide) {
        test::QmlTestLoader loader;
        QQuickWindow window;
        window.resize(width, height);
        window.show();
        auto* feed = qobject_cast<QQuickItem*>(
            loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/UserPostsFeedScreen.qml")),
                        {{QStringLiteral("embedded"), true}}));
        ASSERT_NE(feed, nullptr) << loader.warnings().join('\n').toStdString();
        auto* strip = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/FriendNewsStrip.qml"))));
        ASSERT_NE(strip, nullptr) << loader.warnings().join('\n').toStdString();
        feed->setParentItem(window.contentItem());
        feed->setSize(QSizeF(width - 360, height));
        strip->setParentItem(window.contentItem());
        strip->setX(width - 352);
        strip->setY(12);
        strip->setWidth(344);

        auto* state = feed->property("feedState").value<UserPostsFeedScreenState*>();
        ASSERT_NE(state, nullptr);
        ASSERT_TRUE(spinUntil([&] { return state->bodyState() == QLatin1String("list"); }, std::chrono::seconds(15)));
        EXPECT_EQ(state->posts().size(), 10);
        EXPECT_EQ(state->posts().first().id, 510);
        EXPECT_EQ(state->friendsCounters().friendsTotal, 12);  // the fixture the hub reads too
        auto* stripState = strip->property("stripState").value<FriendNewsStripState*>();
        ASSERT_TRUE(spinUntil([&] { return !stripState->loading(); }, std::chrono::seconds(15)));
        EXPECT_EQ(stripState->storyCount(), 3) << "newnick, demo2 and Kaori";

        QQuickItem* card = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (card = findItem(feed, QStringLiteral("friend-feed-card-510"))) != nullptr; }));
        EXPECT_EQ(findItem(card, QStringLiteral("friend-feed-wide-media-510"))->isVisible(), expectWide);
        const QStringList texts = feedShownTexts(card);
        EXPECT_TRUE(texts.contains(QStringLiteral("Админ"))) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("+2")));
        EXPECT_TRUE(texts.contains(QStringLiteral("#опенинг")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Друзьям")));
        EXPECT_TRUE(texts.contains(QStringLiteral("1,5к")));
        // The stand-in's newest post is minutes old: today's, or yesterday's
        // just after midnight.
        const std::optional<QDateTime> posted = state->posts().first().createdAt;
        ASSERT_TRUE(posted);
        const QString day = posted->toLocalTime().date() == QDate::currentDate() ? QStringLiteral("Сегодня • ")
                                                                                : QStringLiteral("Вчера • ");
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(day); }))
            << texts.join(" | ").toStdString();
        EXPECT_NE(findItem(card, expectWide ? QStringLiteral("friend-feed-action-bar-wide-510")
                                            : QStringLiteral("friend-feed-action-bar-wide-510")),
                  nullptr);
        const auto picturesSettled = [&] {
            const QList<QQuickItem*> tiles = itemsNamed(feed, QStringLiteral("post-image-tile"));
            return !tiles.isEmpty() && std::all_of(tiles.begin(), tiles.end(), [](QQuickItem* tile) {
                return !tile->isVisible() || tile->property("ready").toBool() || tile->property("failed").toBool();
            });
        };
        EXPECT_TRUE(spinUntil(picturesSettled, std::chrono::seconds(10)));
        test::spinFor(std::chrono::milliseconds(300));
        test::saveViewShot(window, shot);
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
};

TEST_F(FeedViewTest, FriendsNewsWithNarrowCardsAt1280) {
    showFriendsNews(1280, 820, QStringLiteral("friend-feed-1280x820"), false);
}

TEST_F(FeedViewTest, FriendsNewsWithWideCardsAt1920) {
    showFriendsNews(1920, 1080, QStringLiteral("friend-feed-1920x1080"), true);
}

TEST_F(FeedViewTest, ALikeGoesToTheStandInAndComesBack) {
    test::QmlTestLoader loader;
    auto* feed = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/HashtagPostsPage.qml")),
                                                       {{QStringLiteral("tag"), QStringLiteral(" ##опенинг")}}));
    ASSERT_NE(feed, nullptr) << loader.warnings().join('\n').toStdString();
    auto* state = feed->property("feedState").value<UserPostsFeedScreenState*>();
    EXPECT_EQ(state->shownTitle(), "#опенинг");
    ASSERT_TRUE(spinUntil([&] { return state->bodyState() == QLatin1String("list"); }, std::chrono::seconds(15)));
    ASSERT_EQ(state->posts().size(), 1);
    const qint64 likes = state->posts()[0].likesCount;
    state->react(510, QStringLiteral("like"));
    ASSERT_TRUE(spinUntil([&] { return state->posts()[0].myReaction == QLatin1String("like"); }));
    EXPECT_EQ(state->posts()[0].likesCount, likes + 1);
    state->react(510, QStringLiteral("like"));
    ASSERT_TRUE(spinUntil([&] { return state->posts()[0].myReaction.isEmpty(); }));
    EXPECT_EQ(state->posts()[0].likesCount, likes);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(FeedViewTest, TheHomeFeedPagesAndFollowsItsControls) {
    test::QmlTestLoader loader;
    UserFeedControls controls;
    auto* feed = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/HomeUserPostsFeed.qml")),
                                                       {{QStringLiteral("controls"), QVariant::fromValue(&controls)}}));
    ASSERT_NE(feed, nullptr) << loader.warnings().join('\n').toStdString();
    EXPECT_TRUE(controls.bound());
    EXPECT_TRUE(controls.canPost());
    feed->setSize(QSizeF(900, 700));
    auto* state = feed->property("feedState").value<UserPostsFeedScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return state->bodyState() == QLatin1String("list"); }, std::chrono::seconds(15)));
    state->loadMore();
    ASSERT_TRUE(spinUntil([&] { return state->posts().size() == 20; }));
    state->loadMore();
    ASSERT_TRUE(spinUntil([&] { return state->posts().size() == 25 && !state->hasMore(); }));
    controls.select(FriendFeedFilter::Polls);
    ASSERT_TRUE(spinUntil([&] { return state->posts().size() == 1 && !state->loading(); }));
    EXPECT_EQ(state->posts()[0].id, 503);
    EXPECT_EQ(findItem(feed, QStringLiteral("userPostsFeedSiteSubtitle"))->property("text").toString(), "Фильтр: Опросы");
    state->setFilter(QStringLiteral("oldest"));
    ASSERT_TRUE(spinUntil([&] { return state->posts().size() == 10 && !state->loading(); }));
    EXPECT_EQ(state->posts()[0].id, 506) << "the oldest first";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

using HashtagPostsPageTest = FeedViewTest;

// A tapped hashtag pushes the hashtag's own page, titled "#tag", and shows
// that tag's posts; a tag without text opens nothing.
TEST_F(HashtagPostsPageTest, AHashtagOpensItsPage) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    window.resize(1280, 820);
    window.show();
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nStackView { initialItem: Item {} }", QUrl());
    std::unique_ptr<QQuickItem> stack(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(stack) << component.errorString().toStdString();
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(1280, 820));
    RootViewRules::instance().setNavigator(stack.get());

    UserPostsFeedScreenState feed;
    for (const char* tag : {"", "#", " ### "}) {
        feed.openHashtag(QString::fromUtf8(tag));
        EXPECT_EQ(stack->property("depth").toInt(), 1) << "nothing for \"" << tag << "\"";
    }
    feed.openHashtag(QStringLiteral("##опенинг"));
    ASSERT_EQ(stack->property("depth").toInt(), 2);
    QQuickItem* page = findItem(stack.get(), QStringLiteral("hashtagPostsPage"));
    ASSERT_TRUE(page) << "the hashtag's own page";
    EXPECT_EQ(page->property("title").toString(), "#опенинг");
    EXPECT_EQ(page->property("hashtag").toString(), "опенинг");
    auto* state = page->property("feedState").value<UserPostsFeedScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return state->bodyState() == QLatin1String("list"); }, std::chrono::seconds(15)));
    EXPECT_EQ(state->posts().size(), 1);

    // The post page's chips take the same route.
    UserPostsFeedServices::instance().openHashtagPage(nullptr, QStringLiteral("аниме"));
    EXPECT_EQ(stack->property("depth").toInt(), 3);
    stack.reset();
    RootViewRules::instance().setNavigator(nullptr);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
