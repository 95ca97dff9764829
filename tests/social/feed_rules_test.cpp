// The users' feed rules as tables: the filter sets, titles and empty texts,
// the card's group colours, visibility and kind labels, the short view
// count, the picture tiles, the action bar's rows and the wide content fit
// with a fake measurer, and the friends' news selection.

#include "core/posts/user_feed_controls.h"
#include "social/feed/feed_screen_rules.h"
#include "social/feed/friend_news_strip_state.h"
#include "social/feed/post_card_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using F = FriendFeedFilter;

// Every character is 7 wide; lines are 20 high.
class FakeMeasurer : public TextMeasurer {
public:
    double lineWidth(const QString& text, const QFont&) const override { return 7.0 * text.size(); }
    Block block(const QString& text, const QFont&, double width, int maxLines) const override {
        if (text.isEmpty()) return {};
        const int perLine = qMax(1, int(width / 7));
        const int lines = int((text.size() + perLine - 1) / perLine);
        return {20.0 * qMin(lines, maxLines), lines > maxLines};
    }
};

TEST(FeedFilterRules, NormalFormCodeSummaryAndPrimary) {
    struct Row {
        FeedFilterSet given, normal;
        const char *code, *summary;
        F primary;
    };
    const Row rows[] = {
        {{}, {F::All}, "all", "Все", F::All},
        {{F::Polls, F::All}, {F::All}, "all", "Все", F::All},
        {{F::Oldest, F::Newest}, {F::Oldest}, "old", "Старые", F::Oldest},
        {{F::Quizzes, F::Polls, F::Newest}, {F::Newest, F::Polls, F::Quizzes}, "new,polls,quizzes",
         "Новые, Опросы, Викторины", F::Polls},
        {{F::Quizzes}, {F::Quizzes}, "quizzes", "Викторины", F::Quizzes},
        {{F::Newest, F::Newest}, {F::Newest}, "new", "Новые", F::Newest},
    };
    for (const Row& row : rows) {
        const FeedFilterSet normal = normalizeFeedFilters(row.given);
        EXPECT_EQ(normal, row.normal) << row.code;
        EXPECT_EQ(feedFilterCode(normal), row.code);
        EXPECT_EQ(feedFilterSummary(normal), row.summary);
        EXPECT_EQ(primaryFeedFilter(normal), row.primary) << row.code;
    }
    EXPECT_TRUE(isFeedFilterActive({F::All}, F::All));
    EXPECT_FALSE(isFeedFilterActive({F::Polls}, F::All));
    EXPECT_EQ(feedFilterSummary(QStringLiteral("  naruto "), {F::Polls}), "Поиск: «naruto»");
    EXPECT_EQ(feedFilterSummary(QStringLiteral("  "), {F::Quizzes, F::Oldest}), "Фильтр: Старые, Викторины");
    EXPECT_EQ(feedFilterSummary(QString(), {F::All}), "Все посты пользователей");
}

TEST(FeedFilterRules, HomePanelTapsToggle) {
    FeedFilterSet set{F::All};
    set = toggleFeedFilter(set, F::Polls);
    EXPECT_EQ(set, (FeedFilterSet{F::Polls}));
    set = toggleFeedFilter(set, F::Quizzes);
    EXPECT_EQ(set, (FeedFilterSet{F::Polls, F::Quizzes}));
    EXPECT_EQ(toggleFeedFilter(set, F::All), FeedFilterSet{F::All});
    set = toggleFeedFilter({F::Newest, F::Polls}, F::Oldest);
    EXPECT_EQ(set, (FeedFilterSet{F::Oldest, F::Polls}));
    set = toggleFeedFilter(toggleFeedFilter(set, F::Polls), F::Oldest);
    EXPECT_EQ(set, FeedFilterSet{F::All});
}

TEST(UserFeedControlsTest, BindUpdateSelectAndUnbind) {
    UserFeedControls controls;
    int notices = 0;
    QObject::connect(&controls, &UserFeedControls::changed, [&] { ++notices; });
    QList<FeedFilterSet> handed;
    int newPosts = 0;
    controls.bind(true, {F::Newest, F::Oldest},
                  {[&](const FeedFilterSet& set) { handed << set; }, [&] { ++newPosts; }, [] {}});
    EXPECT_EQ(controls.filters(), FeedFilterSet{F::Oldest});
    EXPECT_TRUE(controls.canPost());
    const int afterBind = notices;
    controls.update(true, FeedFilterSet{F::Oldest, F::Oldest});
    EXPECT_EQ(notices, afterBind) << "the same members notify nothing";
    controls.select(F::Polls);
    EXPECT_EQ(controls.filters(), (FeedFilterSet{F::Oldest, F::Polls}));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], (FeedFilterSet{F::Oldest, F::Polls}));
    controls.requestNewPost();
    EXPECT_EQ(newPosts, 1);
    EXPECT_EQ(controls.summary(QString()), "Фильтр: Старые, Опросы");
    controls.unbind();
    EXPECT_FALSE(controls.canPost());
    EXPECT_FALSE(controls.bound());
    controls.requestNewPost();
    controls.select(F::All);
    EXPECT_EQ(newPosts, 1);
    EXPECT_EQ(handed.size(), 1) << "an unbound controls object calls nobody";
    EXPECT_TRUE(controls.isChosen(QStringLiteral("all")));
}

TEST(FeedScreenRules, TitlesByMode) {
    struct Row {
        FeedScreenParams params;
        qint64 me;
        const char* title;
        bool canPost;
    };
    const Row rows[] = {
        {{0, QStringLiteral(" Лента пользователей "), {}, true, {}}, 1, "Лента пользователей", true},
        {{0, {}, QStringLiteral(" аниме "), false, {}}, 1, "#аниме", true},
        {{0, {}, {}, true, {}}, 1, "Лента", true},
        {{1, {}, {}, false, {}}, 1, "Мои посты", true},
        {{0, {}, {}, false, {}}, 1, "Новости друзей", true},
        {{-3, {}, {}, false, {}}, 1, "Новости друзей", true},
        {{2, {}, {}, false, {}}, 1, "Посты друга", false},
        {{0, {}, {}, false, {}}, 0, "Новости друзей", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(feedScreenTitle(row.params, row.me), row.title);
        EXPECT_EQ(feedCanPost(row.params, row.me), row.canPost) << row.title;
    }
}

TEST(FeedScreenRules, EmptyTextPrecedence) {
    struct Row {
        FeedScreenParams params;
        FeedFilterSet filters;
        qint64 friends;
        const char* text;
    };
    const Row rows[] = {
        {{0, {}, QStringLiteral("тег"), false, QStringLiteral("  кот ")}, {F::Polls}, 0,
         "По запросу «кот» в ленте ничего не найдено"},
        {{0, {}, QStringLiteral("тег"), false, QStringLiteral("   ")}, {F::Polls}, 0, "По хэштегу #тег пока нет постов"},
        {{0, {}, {}, true, {}}, {F::Polls, F::Quizzes}, 0, "Опросов пока нет"},
        {{0, {}, {}, true, {}}, {F::Quizzes}, 0, "Викторин пока нет"},
        {{0, {}, {}, true, {}}, {F::All}, 0, "В общей ленте пока нет публикаций"},
        {{1, {}, {}, false, {}}, {F::All}, 0, "У вас пока нет отдельных постов"},
        {{7, {}, {}, false, {}}, {F::All}, 0, "У этого пользователя пока нет постов"},
        {{0, {}, {}, false, {}}, {F::All}, 0,
         "Опубликуйте свой первый пост или добавьте друзей, чтобы собрать общую ленту"},
        {{0, {}, {}, false, {}}, {F::All}, 1, "У друзей пока нет постов"},
    };
    for (const Row& row : rows) EXPECT_EQ(feedEmptyText(row.params, 1, row.filters, row.friends), row.text);
}

TEST(PostCardRules, GroupColourAndBadge) {
    const QColor primary(0x123456);
    struct Row {
        qint64 id;
        const char* title;
        QRgb colour;
        const char* badge;
    };
    const Row rows[] = {
        {40, "ADMIN", 0xFF5252, "Админ"},   {40, "Главный админ", 0xFF5252, "Админ"},
        {14, "Администратор", 0xFFA000, "Админ"}, {40, "ГОСТЬ", 0x9E9E9E, "ГОСТЬ"},
        {40, "", 0x123456, ""},              {40, "Прохожий", 0x9E9E9E, "Прохожий"},
        {-1, "VIP", 0xFFA000, "VIP"},        {31, "S Гуру", 0x7986CB, "S Гуру"},
        {19, "D Класс", 0x7E57C2, "D Класс"}, {1, "", 0xFF5252, ""},
        {4, "Анимешник", 0x123456, "Анимешник"}, {40, "Технарь", 0x26C6DA, "Технарь"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(userPostGroupColor(row.id, QString::fromUtf8(row.title), primary).rgb() & 0xFFFFFF, row.colour)
            << row.id << ' ' << row.title;
        EXPECT_EQ(userPostGroupBadgeLabel(QString::fromUtf8(row.title)), QString::fromUtf8(row.badge));
    }
}

TEST(PostCardRules, VisibilityKindAndHashtags) {
    EXPECT_EQ(postVisibilityLabel(QStringLiteral(" PUBLIC ")).label, "Всем");
    EXPECT_EQ(postVisibilityLabel(QStringLiteral("private")).label, "Мне");
    EXPECT_EQ(postVisibilityLabel(QStringLiteral("")).label, "Друзьям");
    EXPECT_EQ(postVisibilityLabel(QStringLiteral("соседям")).label, "Друзьям");

    UserPost post;
    EXPECT_EQ(postKindBadge(post), "");
    post.poll = UserPostPoll{};
    post.poll->question = QStringLiteral("Q?");
    post.poll->options = {UserPostPollOption{1, QStringLiteral("a")}, UserPostPollOption{2, QStringLiteral("b")}};
    EXPECT_EQ(postKindBadge(post), "Опрос");
    post.quiz = UserPostQuiz{};  // enabled, no questions
    EXPECT_EQ(postKindBadge(post), "Викторина");
    EXPECT_FALSE(postQuizSummaryShown(post)) << "the poll summary shows instead";
    post.quiz.reset();
    post.poll->quizMode = true;
    EXPECT_EQ(postKindBadge(post), "Викторина");

    EXPECT_EQ(hashtagFeedTag(QStringLiteral("  ##аниме ")), "аниме");
    EXPECT_EQ(hashtagFeedTag(QStringLiteral(" ### ")), "");
    post.hashtags = {QStringLiteral("#тег")};
    EXPECT_EQ(postHashtagLabels(post), QStringList{"##тег"});
}

TEST(PostCardRules, ViewCountAbbreviation) {
    struct Row {
        qint64 count;
        const char *en, *ru;
    };
    const Row rows[] = {
        {-5, "0", "0"},          {999, "999", "999"},           {1000, "1K", "1к"},
        {1540, "1.5K", "1,5к"},  {1550, "1.6K", "1,6к"},        {9999, "10K", "10к"},
        {12345, "12K", "12к"},   {999999, "1000K", "1000к"},    {2500000, "2.5M", "2,5м"},
        {10000000, "10M", "10м"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(abbreviateViewCount(row.count, QStringLiteral("en")), row.en) << row.count;
        EXPECT_EQ(abbreviateViewCount(row.count, QStringLiteral("ru")), row.ru) << row.count;
        EXPECT_EQ(abbreviateViewCount(row.count, QStringLiteral("uk")), row.ru) << row.count;
    }
}

TEST(PostCardRules, ImageTilesForOneToFivePictures) {
    const double w = 404, h = 255;
    struct Row {
        int count;
        QList<QRectF> rects;
        int more;
    };
    const double half = 200, halfH = 125.5, left = 240;
    const Row rows[] = {
        {1, {QRectF(0, 0, w, h)}, 0},
        {2, {QRectF(0, 0, half, h), QRectF(204, 0, half, h)}, 0},
        {3, {QRectF(0, 0, left, h), QRectF(244, 0, 160, halfH), QRectF(244, 129.5, 160, halfH)}, 0},
        {4, {QRectF(0, 0, half, halfH), QRectF(204, 0, half, halfH), QRectF(0, 129.5, half, halfH),
             QRectF(204, 129.5, half, halfH)}, 0},
        {5, {QRectF(0, 0, half, halfH), QRectF(204, 0, half, halfH), QRectF(0, 129.5, half, halfH),
             QRectF(204, 129.5, half, halfH)}, 1},
    };
    for (const Row& row : rows) {
        const QList<PostImageTile> tiles = postImageTiles(row.count, w, h);
        ASSERT_EQ(tiles.size(), row.rects.size()) << row.count;
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i].rect, row.rects[i]) << row.count << " tile " << i;
            EXPECT_EQ(tiles[i].index, i);
        }
        EXPECT_EQ(tiles.last().moreCount, row.more);
    }
    EXPECT_EQ(postImageTiles(7, w, h).last().moreCount, 3);
    EXPECT_TRUE(postImageTiles(3, std::numeric_limits<double>::quiet_NaN(), h).isEmpty());

    UserPost post;
    post.media = {UserPostMedia{QStringLiteral("  "), QString()}};
    EXPECT_TRUE(postPreviewUrls(post).isEmpty());
    EXPECT_FALSE(usesWidePostLayout(post, 1200, 1920, 1080)) << "a blank address previews nothing";
    post.media << UserPostMedia{QStringLiteral("/uploads/fotos/a.png"), QString()};
    EXPECT_TRUE(usesWidePostLayout(post, 1040, 1920, 1080));
    EXPECT_FALSE(usesWidePostLayout(post, 1039, 1920, 1080));
    EXPECT_FALSE(usesWidePostLayout(post, 1200, 1080, 1920)) << "portrait window";
    EXPECT_TRUE(usesWidePostLayout(post, std::numeric_limits<double>::infinity(), 1920, 1080))
        << "an unbounded card takes the window's width";
}

TEST(PostCardRules, ActionBarRowsFromChipWidths) {
    const FakeMeasurer measurer;
    const QFont font;
    PostActionChips chips;
    chips.likes = 12;  // "12": 14 + 54
    chips.dislikes = 0;  // 43
    chips.comments = QStringLiteral("Первый");  // 42 + 54
    chips.views = QStringLiteral("1,5к");  // 28 + 40
    chips.visibility = QStringLiteral("Друзьям");  // 49 + 40
    const double needed = 68 + 8 + 43 + 8 + 96 + 68 + 89 + 16;
    EXPECT_FALSE(postActionBarStacked(needed, chips, measurer, font)) << "all five fit: one row";
    EXPECT_TRUE(postActionBarStacked(needed - 1, chips, measurer, font)) << "one pixel less: two rows";
    EXPECT_FALSE(postActionBarStacked(std::numeric_limits<double>::quiet_NaN(), chips, measurer, font));
    EXPECT_FALSE(postActionBarStacked(0, chips, measurer, font));
    EXPECT_EQ(postHashtagRows({QStringLiteral("#abcdefgh"), QStringLiteral("#abcdefgh")}, 170, measurer, font), 2)
        << "83 + 8 + 83 passes 170";
    EXPECT_EQ(postHashtagRows({QStringLiteral("#abcdefgh"), QStringLiteral("#abcdefgh")}, 174, measurer, font), 1);
}

TEST(PostCardRules, WideContentFitsUpTo329) {
    const FakeMeasurer measurer;
    const PostCardFonts fonts = PostCardFonts::standard();
    UserPost post;
    post.title = QStringLiteral("Заголовок");   // one line: 20
    post.text = QString(40, u'x');               // one line at 320: 20
    post.hashtags = {QStringLiteral("тег")};     // one row: 24.4
    PostActionChips chips;
    chips.comments = QStringLiteral("3");
    chips.views = QStringLiteral("12");
    chips.visibility = QStringLiteral("Всем");
    // One bar row at 320 (the chips need 301), two at 300.
    // 58 + 32 + 32 + 38.4 + 12 + 39 = 211.4
    EXPECT_TRUE(postWideContentFits(post, 320, chips, measurer, fonts));
    post.text = QString(42 * 5, u'x');  // five lines at 320: 100
    // 58 + 32 + 112 + 38.4 + 12 + 39 = 291.4
    EXPECT_TRUE(postWideContentFits(post, 320, chips, measurer, fonts));
    // At 300: 42 a line, still five, but two bar rows: 291.4 − 39 + 85 = 337.4.
    EXPECT_FALSE(postWideContentFits(post, 300, chips, measurer, fonts));
    post.hashtags.clear();
    for (int i = 0; i < 11; ++i) post.hashtags << QStringLiteral("тег") + QString::number(i % 10);
    // Three rows of chips: 58 + 32 + 112 + (3 × 24.4 + 16 + 14) + 12 + 39 = 356.2.
    EXPECT_FALSE(postWideContentFits(post, 320, chips, measurer, fonts)) << "three hashtag rows pass 329";
    post.hashtags.clear();
    post.text = QString(42 * 6, u'x');
    EXPECT_FALSE(postWideContentFits(post, 320, chips, measurer, fonts)) << "a sixth line never fits";
    post.text.clear();
    post.poll = UserPostPoll{};
    post.poll->question = QStringLiteral("Q");
    post.poll->options = {UserPostPollOption{1, QStringLiteral("a")}, UserPostPollOption{2, QStringLiteral("b")}};
    EXPECT_FALSE(postWideContentFits(post, 320, chips, measurer, fonts)) << "a poll always grows";
    EXPECT_FALSE(postWideContentFits(UserPost{}, std::numeric_limits<double>::quiet_NaN(), chips, measurer, fonts));
}

UserPost storyPost(qint64 id, qint64 author, const char* name, std::optional<qint64> seconds) {
    UserPost post;
    post.id = id;
    post.author.id = author;
    post.author.name = QString::fromUtf8(name);
    if (seconds) post.createdAt = QDateTime::fromSecsSinceEpoch(*seconds);
    return post;
}

TEST(FriendNewsRules, OneStoryPerAuthorNewestFirstThenByName) {
    const QList<UserPost> posts = {
        storyPost(1, 2, "newnick", 1000), storyPost(2, 2, "newnick", 2000), storyPost(3, 2, "newnick", 2000),
        storyPost(4, 1, "demo", 5000),    storyPost(5, 0, "nobody", 5000),  storyPost(6, 3, "bob", 3000),
        storyPost(7, 4, "Alice", 3000),   storyPost(8, 5, "zed", std::nullopt),
    };
    const QList<FriendStory> stories = friendStories(posts, 1);
    QList<qint64> ids;
    for (const FriendStory& story : stories) ids << story.post.id;
    EXPECT_EQ(ids, (QList<qint64>{7, 6, 2, 8})) << "own and id-0 posts skipped; equal times: the first stays";

    FriendStorySeenStore::SeenMap seen{{4, 2999}, {3, 3000}};
    EXPECT_TRUE(friendStoryUnseen(stories[0], seen));
    EXPECT_FALSE(friendStoryUnseen(stories[1], seen));
    EXPECT_FALSE(friendStoryUnseen(stories[3], seen)) << "a post without a time is never unseen";

    EXPECT_EQ(friendStripStep(100), 120);
    EXPECT_DOUBLE_EQ(friendStripStep(300), 234);
    EXPECT_EQ(friendStripStep(1000), 260);
    EXPECT_EQ(friendStripTarget(50, 300, 400, -1), 0);
    EXPECT_EQ(friendStripTarget(300, 1000, 400, 1), 400);
    EXPECT_EQ(friendStripTarget(10, std::numeric_limits<double>::quiet_NaN(), 400, 1), 130);
    EXPECT_EQ(avatarPaletteFor(7), avatarPaletteFor(-7));
}

}  // namespace
}  // namespace quorvinel
