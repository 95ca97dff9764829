// The feed, its cards and the friends' news strip loaded from their QML
// module against the stand-in, with named shots of the friends' news beside
// the strip at 1280×820 (narrow cards) and 1920×1080 (wide cards).

#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/ui/floating_nav_bar_metrics.h"
#include "shell/rootview/root_view_rules.h"
#include "core/users/user_account.h"
#include "social/feed/friend_news_strip_state.h"
#include "social/feed/user_posts_feed_screen_state.h"
#include "social/feed/user_posts_feed_services.h"
#include "support/mouse_clicks.h"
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

// The card's pictures are rounded as one block (square tiles, the "+N" veil
// inside the block's rounded clip), its thumbs are filled only for the
// user's own reaction, and the whole name column opens the author.
TEST_F(FeedViewTest, CardsRoundTheirPictureBlockFillTheirReactionAndOpenTheAuthor) {
    QList<qint64> profiles;
    int postPages = 0;
    UserPostsFeedServices::instance().openPublicProfile = [&](QQuickItem*, qint64 id) { profiles << id; };
    UserPostsFeedServices::instance().openPostPage = [&](QQuickItem*, UserPost, bool) {
        ++postPages;
        return Task<UserPostPageResult>::fromValue(UserPostPageResult{});
    };
    test::QmlTestLoader loader;
    QQuickWindow window;
    window.resize(1280, 820);
    window.show();
    auto* feed = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/UserPostsFeedScreen.qml")),
                                                       {{QStringLiteral("embedded"), true}}));
    ASSERT_NE(feed, nullptr) << loader.warnings().join('\n').toStdString();
    feed->setParentItem(window.contentItem());
    feed->setSize(QSizeF(900, 820));
    auto* state = feed->property("feedState").value<UserPostsFeedScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return state->bodyState() == QLatin1String("list"); }, std::chrono::seconds(15)));
    QQuickItem* card = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (card = findItem(feed, QStringLiteral("friend-feed-card-510"))) != nullptr; }));

    QQuickItem* clip = findItem(card, QStringLiteral("post-image-block-clip"));
    ASSERT_TRUE(clip) << "one rounded clip over the block";
    EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), 24);
    const QList<QQuickItem*> tiles = itemsNamed(clip, QStringLiteral("post-image-tile"));
    ASSERT_EQ(tiles.size(), 4);
    for (QQuickItem* tile : tiles) EXPECT_DOUBLE_EQ(tile->parentItem()->property("radius").toDouble(), 0);
    QQuickItem* veil = nullptr;
    for (QQuickItem* more : itemsNamed(clip, QStringLiteral("post-image-more")))
        if (more->isVisible()) veil = more;
    ASSERT_TRUE(veil) << "the +2 veil lies inside the rounded clip";

    // Filled for the own reaction, outlined otherwise, through the stand-in.
    struct Reaction {
        const char* tap;
        const char* mine;
        const char* like;
        const char* dislike;
    };
    const auto icon = [&](const char* kind) {
        QQuickItem* chip = findItem(card, QStringLiteral("friend-feed-%1-510").arg(QLatin1String(kind)));
        return chip ? chip->property("icon").toString() : QString();
    };
    EXPECT_EQ(icon("like"), "thumb_up_off_alt");
    EXPECT_EQ(icon("dislike"), "thumb_down_off_alt");
    for (const Reaction& r : {Reaction{"like", "like", "thumb_up", "thumb_down_off_alt"},
                              Reaction{"dislike", "dislike", "thumb_up_off_alt", "thumb_down"},
                              Reaction{"dislike", "", "thumb_up_off_alt", "thumb_down_off_alt"}}) {
        SCOPED_TRACE(r.tap);
        state->react(510, QString::fromLatin1(r.tap));
        ASSERT_TRUE(spinUntil([&] { return state->posts()[0].myReaction == QLatin1String(r.mine) && !state->reacting(510); }));
        ASSERT_TRUE(spinUntil([&] { return (card = findItem(feed, QStringLiteral("friend-feed-card-510"))) != nullptr; }));
        EXPECT_TRUE(spinUntil([&] { return icon("like") == QLatin1String(r.like); })) << icon("like").toStdString();
        EXPECT_EQ(icon("dislike"), r.dislike);
    }

    // The badge-and-date line belongs to the name column: it opens the author.
    ASSERT_TRUE(test::click(window, findItem(card, QStringLiteral("friend-feed-date-510"))));
    ASSERT_TRUE(spinUntil([&] { return !profiles.isEmpty(); }));
    EXPECT_EQ(profiles, (QList<qint64>{4}));
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(postPages, 0) << "one press, one action";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The strip's faces fill its avatar size, 3 less in radius inside the ring
// of an unseen story, in both forms.
TEST_F(FeedViewTest, FriendStripFacesFillTheAvatarSize) {
    // newnick's newest post already seen: one seen story beside unseen ones.
    test::runTask(FriendStorySeenStore::markSeen(2, 4'000'000'000, 1));
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "full");
        test::QmlTestLoader loader;
        QQuickWindow window;
        window.resize(420, 300);
        window.show();
        auto* strip = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/FriendNewsStrip.qml")),
                                                            {{QStringLiteral("compact"), compact}}));
        ASSERT_NE(strip, nullptr) << loader.warnings().join('\n').toStdString();
        strip->setParentItem(window.contentItem());
        strip->setWidth(400);
        auto* stripState = strip->property("stripState").value<FriendNewsStripState*>();
        ASSERT_TRUE(spinUntil([&] { return !stripState->loading(); }, std::chrono::seconds(15)));
        ASSERT_GT(stripState->storyCount(), 0);
        const double size = compact ? 58 : 62;
        const QVariantList rows = stripState->storyRows();
        QSet<bool> seenAndUnseen;
        QList<QQuickItem*> faces;
        ASSERT_TRUE(spinUntil([&] { return (faces = itemsNamed(strip, QStringLiteral("friend-news-avatar"))).size() == rows.size(); }));
        for (int i = 0; i < rows.size(); ++i) {
            const bool unseen = rows[i].toMap().value(QStringLiteral("unseen")).toBool();
            QQuickItem* face = findItem(strip, QStringLiteral("friend-news-story-%1").arg(rows[i].toMap().value(QStringLiteral("authorId")).toLongLong()));
            ASSERT_TRUE(face);
            QQuickItem* avatar = findItem(face, QStringLiteral("friend-news-avatar"));
            ASSERT_TRUE(avatar);
            EXPECT_DOUBLE_EQ(avatar->property("radius").toDouble(), size / 2 - (unseen ? 3 : 0)) << "story " << i;
            seenAndUnseen.insert(unseen);
        }
        EXPECT_EQ(seenAndUnseen.size(), 2) << "both kinds of story";
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
}

// Embedded in the home screen on the phone, the list's end and the to-top
// button stay above the floating navigation bar; elsewhere nothing is added.
TEST_F(FeedViewTest, TheHomeFeedEndsAboveThePhonesFloatingBar) {
    struct Case {
        AppUiMode mode;
        QSize window;
        bool embedded;
        bool barSpace;
    };
    for (const Case& c : {Case{AppUiMode::Mobile, {420, 760}, true, true}, Case{AppUiMode::Mobile, {420, 760}, false, false},
                          Case{AppUiMode::Desktop, {1280, 820}, true, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " embedded " << c.embedded);
        AppSettings::instance().setUiMode(c.mode);
        test::QmlTestLoader loader;
        QQuickWindow window;
        window.resize(c.window);
        window.show();
        auto* feed = qobject_cast<QQuickItem*>(loader.load(
            QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/UserPostsFeedScreen.qml")), {{QStringLiteral("embedded"), c.embedded}}));
        ASSERT_NE(feed, nullptr) << loader.warnings().join('\n').toStdString();
        feed->setParentItem(window.contentItem());
        feed->setSize(QSizeF(c.window));
        auto* state = feed->property("feedState").value<UserPostsFeedScreenState*>();
        ASSERT_TRUE(spinUntil([&] { return state->bodyState() == QLatin1String("list"); }, std::chrono::seconds(15)));
        auto* list = findItem(feed, QStringLiteral("userPostsFeedList"));
        auto* toTop = findItem(feed, QStringLiteral("userPostsFeedToTop"));
        ASSERT_TRUE(list && toTop);
        const FloatingNavBarMetrics metrics = floatingNavBarMetricsOf(feed);
        EXPECT_EQ(metrics.visible, c.mode == AppUiMode::Mobile);
        const double bar = c.barSpace ? metrics.contentBottomPadding : 0;
        if (c.barSpace) EXPECT_GT(bar, 60) << "the bar's own room";
        // 12 below the end item (the "Загрузить ещё" row while more pages exist).
        EXPECT_DOUBLE_EQ(list->property("bottomMargin").toDouble(), 12 + 64 + bar);
        EXPECT_DOUBLE_EQ(toTop->mapToItem(feed, QPointF(0, toTop->height())).y(), c.window.height() - 16 - bar);
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
    AppSettings::instance().setUiMode(AppUiMode::Auto);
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
