// The post page's arrangement rules as tables: which arrangement a width,
// a window and a post get, the media column and grid measures, the text
// that flows beside the pictures (cut by a fake measurer), the tiles; and
// the photo mosaic's addresses, layouts and start index.

#include "social/post/photo_mosaic.h"
#include "social/post/post_page_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Ten pixels a character, wrapped anywhere.
class PostFakeMeasurer : public TextMeasurer {
public:
    double lineWidth(const QString& text, const QFont&) const override { return 10.0 * text.size(); }
    Block block(const QString& text, const QFont&, double width, int maxLines) const override {
        if (text.isEmpty()) return {};
        const int perLine = qMax(1, int(width / 10));
        const int lines = int((text.size() + perLine - 1) / perLine);
        return {20.0 * qMin(lines, maxLines), lines > maxLines};
    }
};

UserPost postWith(int pictures, const QString& text = QString(), const QString& title = QString()) {
    UserPost post;
    post.id = 7;
    post.title = title;
    post.text = text;
    for (int i = 0; i < pictures; ++i) {
        UserPostMedia media;
        media.url = QStringLiteral("https://example.org/p%1.png").arg(i);
        post.media << media;
    }
    return post;
}

UserPostPoll plainPoll() {
    UserPostPoll poll;
    poll.question = QStringLiteral("Какой сезон?");
    UserPostPollOption a, b;
    a.id = 1;
    a.text = QStringLiteral("Первый");
    b.id = 2;
    b.text = QStringLiteral("Второй");
    poll.options = {a, b};
    return poll;
}

QString prose(int words) {
    QStringList list;
    for (int i = 0; i < words; ++i) list << QStringLiteral("слово%1").arg(i % 10);
    return list.join(u' ');
}

TEST(PostPageLayout, ArrangementTableAndWideTest) {
    using A = PostPageArrangement;
    struct Row {
        bool media, wide, interactive, titleOrText;
        A expected;
    } rows[] = {
        {true, false, true, true, A::SingleColumn},
        {true, true, false, true, A::MediaBesideText},
        {true, true, false, false, A::MediaBesideText},
        {true, true, true, true, A::MediaBesideHeaderAndInteractive},
        {true, true, true, false, A::MediaBesideInteractive},
        {false, true, true, true, A::TextBesideInteractive},
        {false, true, true, false, A::SingleColumn},
        {false, true, false, true, A::SingleColumn},
        {false, false, true, true, A::SingleColumn},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(postPageArrangement(r.media, r.wide, r.interactive, r.titleOrText), r.expected)
            << r.media << r.wide << r.interactive << r.titleOrText;
    }
    EXPECT_FALSE(isWidePostPage(900, 1000, 1600)) << "portrait";
    EXPECT_TRUE(isWidePostPage(900, 1600, 1000));
    EXPECT_TRUE(isWidePostPage(560, 1600, 1000));
    EXPECT_FALSE(isWidePostPage(559, 1600, 1000));
    EXPECT_TRUE(isWidePostPage(kNaN, 1600, 1000)) << "no width: the screen's";
    EXPECT_FALSE(isWidePostPage(kInf, 500, 400));
    EXPECT_FALSE(isWidePostPage(kNaN, kNaN, kNaN));
    EXPECT_EQ(postPageGap(700), 16);
    EXPECT_EQ(postPageGap(699), 12);
}

TEST(PostPageLayout, MeasuresOfTheMediaColumnAndGrid) {
    // 1 or 2 pictures: 0.2·x clamped to 124..(x − 300 within 124..360).
    EXPECT_DOUBLE_EQ(postMediaColumnWidth(1, 1000), 200);
    EXPECT_DOUBLE_EQ(postMediaColumnWidth(2, 500), 124);
    EXPECT_DOUBLE_EQ(postMediaColumnWidth(1, 3000), 360);
    // 3 or more: 0.38·x clamped to 240..(x − 300 within 240..520).
    EXPECT_DOUBLE_EQ(postMediaColumnWidth(3, 1000), 380);
    EXPECT_DOUBLE_EQ(postMediaColumnWidth(5, 400), 240);
    EXPECT_DOUBLE_EQ(postMediaColumnWidth(4, 2000), 520);
    EXPECT_DOUBLE_EQ(postMediaColumnHeight(1, 200), 350);
    EXPECT_DOUBLE_EQ(postMediaColumnHeight(2, 124), 220);
    EXPECT_DOUBLE_EQ(postMediaColumnHeight(3, 380), 349.6);
    EXPECT_DOUBLE_EQ(postMediaColumnHeight(3, 600), 430);
    EXPECT_DOUBLE_EQ(postMediaColumnHeight(1, kNaN), 220);

    // One 1000 × 500 picture in a 600-wide portrait column: 1.8 (from 2.0), 600 / 1.8.
    EXPECT_NEAR(postMediaGridHeight(1, 600, false, 2.0), 333.33, 0.01);
    EXPECT_DOUBLE_EQ(postMediaGridHeight(1, 600, false, std::nullopt), 560) << "0.8 when unknown, capped";
    EXPECT_DOUBLE_EQ(postMediaGridHeight(1, 1000, true, std::nullopt), 420);
    EXPECT_DOUBLE_EQ(postMediaGridHeight(1, 300, true, 0.1), 420) << "ratio 0.65, 461 capped at 420";
    EXPECT_DOUBLE_EQ(postMediaGridHeight(1, 300, true, 3.0), 240) << "ratio 1.8, 167 raised to 240";
    EXPECT_DOUBLE_EQ(postMediaGridHeight(2, 600, false, std::nullopt), 320);
    EXPECT_DOUBLE_EQ(postMediaGridHeight(2, 600, true, std::nullopt), 390);
    EXPECT_DOUBLE_EQ(postMediaGridHeight(6, 600, false, std::nullopt), 360);
    EXPECT_DOUBLE_EQ(postMediaGridHeight(3, 600, true, std::nullopt), 420);
    EXPECT_DOUBLE_EQ(postMediaGridHeight(0, 600, true, std::nullopt), 0);
    EXPECT_DOUBLE_EQ(postMediaBesidePollHeight(1000, true, std::nullopt), 300) << "raised to 260, then 300..420";

    EXPECT_DOUBLE_EQ(boundedPanelWidth(500, 800), 500);
    EXPECT_DOUBLE_EQ(boundedPanelWidth(100, 800), 220);
    EXPECT_DOUBLE_EQ(boundedPanelWidth(900, 800), 800);
    EXPECT_DOUBLE_EQ(boundedPanelWidth(100, 150), 150);
    EXPECT_DOUBLE_EQ(boundedPanelWidth(kNaN, 800), 220);
    EXPECT_DOUBLE_EQ(boundedPanelWidth(300, kNaN), 0);
}

TEST(PostPageLayout, LinesAndTheTextPrefixThatFits) {
    // h = 14.2 × 1.28 = 18.176.
    EXPECT_EQ(postLinesBesideMedia(350, false, 1), 15);
    EXPECT_EQ(postLinesBesideMedia(350, true, 1), 13);
    EXPECT_EQ(postLinesBesideMedia(100, true, 1), 2) << "never fewer than 2";
    EXPECT_EQ(postLinesBesideMedia(2000, false, 1), 18) << "never more than 18";
    EXPECT_EQ(postLinesBesideMedia(kNaN, false, 1), 2);

    const PostFakeMeasurer m;
    const QFont font;
    // 20 characters a line at 200.
    EXPECT_EQ(textPrefixThatFits(QString(), 3, font, 200, m), 0);
    EXPECT_EQ(textPrefixThatFits(QStringLiteral("abc"), 0, font, 200, m), 0);
    EXPECT_EQ(textPrefixThatFits(QStringLiteral("abc"), 3, font, 80, m), 0);
    EXPECT_EQ(textPrefixThatFits(QStringLiteral("abc"), 3, font, kNaN, m), 0);
    EXPECT_EQ(textPrefixThatFits(QStringLiteral("  short text  "), 3, font, 200, m), 10) << "the whole trimmed text";

    const QString word(100, u'ж');
    EXPECT_EQ(textPrefixThatFits(word, 3, font, 200, m), 60) << "one long word: where the lines are full";

    // 60 fit; the last blank before 60 lies beyond 24 and 62 %: the cut goes back to it.
    const QString text = prose(20);
    const int n = textPrefixThatFits(text, 3, font, 200, m);
    EXPECT_EQ(n, 56) << "back from 60 to the blank at 55, then over it";
    const PostTextSplit split = splitPostTextAt(text, n);
    EXPECT_EQ(split.first + u' ' + split.rest, text);

    // A blank at 20 of 60 is too early: no move back.
    const QString early = QString(20, u'a') + u' ' + QString(80, u'b');
    EXPECT_EQ(textPrefixThatFits(early, 3, font, 200, m), 60);

    // An emoji (two UTF-16 units) across the cut is never split.
    const QString emoji = QString(59, u'x') + QString::fromUtf8("😀") + QString(40, u'y');
    const int cut = textPrefixThatFits(emoji, 3, font, 200, m);
    EXPECT_EQ(cut, 59) << "61 units would not fit, 60 would split the emoji";
}

TEST(PostPageLayout, WhatTheLayoutPassGives) {
    const PostFakeMeasurer m;
    PostPageLayoutInput wide{1000, 1600, 1000, 1};

    // Pictures and a long text at 1000: the text flows beside the pictures and on under them.
    UserPost post = postWith(1, prose(200));
    QVariantMap layout = postPageLayout(post, std::nullopt, wide, m);
    EXPECT_EQ(layout[QStringLiteral("kind")].toString(), "mediaBesideText");
    EXPECT_TRUE(layout[QStringLiteral("flowsText")].toBool());
    const QString first = layout[QStringLiteral("sideText")].toString();
    const QString rest = layout[QStringLiteral("underText")].toString();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(rest.isEmpty());
    EXPECT_EQ(first + u' ' + rest, post.text);
    EXPECT_TRUE(layout[QStringLiteral("underPieces")].toMap().contains(QStringLiteral("actionBar")));

    // At 1300 the whole text stays beside the pictures.
    layout = postPageLayout(post, std::nullopt, {1300, 1600, 1000, 1}, m);
    EXPECT_FALSE(layout[QStringLiteral("flowsText")].toBool());
    EXPECT_TRUE(layout[QStringLiteral("underPieces")].toMap().isEmpty());
    EXPECT_TRUE(layout[QStringLiteral("sidePieces")].toMap().contains(QStringLiteral("text")));

    // Only pictures: header on top, the bar at the bottom, no hashtag chips.
    UserPost bare = postWith(2);
    bare.hashtags = {QStringLiteral("аниме")};
    layout = postPageLayout(bare, std::nullopt, wide, m);
    EXPECT_FALSE(layout[QStringLiteral("pinFooter")].toBool()) << "hashtags count as content";
    bare.hashtags.clear();
    layout = postPageLayout(bare, std::nullopt, wide, m);
    EXPECT_TRUE(layout[QStringLiteral("pinFooter")].toBool());
    EXPECT_EQ(layout[QStringLiteral("sideMinHeight")].toDouble(), layout[QStringLiteral("mediaHeight")].toDouble());
    EXPECT_FALSE(layout[QStringLiteral("sidePieces")].toMap().contains(QStringLiteral("hashtags")));

    // Portrait at 900: one column, whatever the pictures.
    layout = postPageLayout(post, std::nullopt, {900, 1000, 1600, 1}, m);
    EXPECT_EQ(layout[QStringLiteral("kind")].toString(), "singleColumn");

    // A portrait window 1000 wide: one picture beside a plain poll; a quiz-mode poll
    // or two pictures put the poll above.
    UserPost withPoll = postWith(1, QStringLiteral("Текст"));
    withPoll.poll = plainPoll();
    const PostPageLayoutInput portrait{1000, 1000, 1600, 1};
    EXPECT_TRUE(postPageLayout(withPoll, std::nullopt, portrait, m)[QStringLiteral("besidePoll")].toBool());
    withPoll.poll->quizMode = true;
    EXPECT_FALSE(postPageLayout(withPoll, std::nullopt, portrait, m)[QStringLiteral("besidePoll")].toBool());
    withPoll.poll->quizMode = false;
    withPoll.media << withPoll.media.first();
    EXPECT_FALSE(postPageLayout(withPoll, std::nullopt, portrait, m)[QStringLiteral("besidePoll")].toBool());

    // No pictures, a poll and a text on a wide window: the text beside the poll.
    UserPost textAndPoll = postWith(0, QStringLiteral("Текст"));
    textAndPoll.poll = plainPoll();
    layout = postPageLayout(textAndPoll, std::nullopt, wide, m);
    EXPECT_EQ(layout[QStringLiteral("kind")].toString(), "textBesideInteractive");
    EXPECT_TRUE(layout[QStringLiteral("rightPieces")].toMap().contains(QStringLiteral("poll")));
    // A quiz state that is on counts as interactive too.
    UserPostQuiz quiz;
    quiz.enabled = true;
    layout = postPageLayout(postWith(0, QStringLiteral("Текст")), quiz, wide, m);
    EXPECT_TRUE(layout[QStringLiteral("rightPieces")].toMap().contains(QStringLiteral("quiz")));
}

TEST(PostPageLayout, MediaTiles) {
    // Six pictures: a 2 × 2 grid whose fourth tile reads +2.
    const QList<PostImageTile> six = postMediaGridTiles(6, 606, 406);
    ASSERT_EQ(six.size(), 4);
    EXPECT_EQ(six[3].moreCount, 2);
    EXPECT_EQ(six[2].rect, QRectF(0, 206, 300, 200)) << "the left column holds 1 and 3";
    // Three in the column: the first takes 58 parts, the other two stack.
    const QList<PostImageTile> three = postMediaColumnTiles(3, 106, 206);
    ASSERT_EQ(three.size(), 3);
    EXPECT_DOUBLE_EQ(three[0].rect.width(), 58);
    EXPECT_EQ(three[2].rect, QRectF(64, 106, 42, 100));
    // Two in the column stand one above the other; in the grid, side by side.
    EXPECT_EQ(postMediaColumnTiles(2, 100, 206)[1].rect, QRectF(0, 106, 100, 100));
    EXPECT_EQ(postMediaGridTiles(2, 206, 100)[1].rect, QRectF(106, 0, 100, 100));
    EXPECT_TRUE(postMediaGridTiles(1, kNaN, 100).isEmpty());
}

TEST(PhotoMosaic, AddressesLayoutsAndStartIndex) {
    EXPECT_EQ(normalizePhotoUrls({QStringLiteral(" https://a.org/1.png "), QStringLiteral("https://a.org/1.png"),
                                  QStringLiteral("   "), QString(), QStringLiteral("/uploads/2.png")}),
              QStringList({QStringLiteral("https://a.org/1.png"), QStringLiteral("/uploads/2.png")}));
    QStringList seven;
    for (int i = 0; i < 7; ++i) seven << QStringLiteral("https://a.org/%1.png").arg(i);
    EXPECT_EQ(normalizePhotoUrls(seven), seven.mid(0, 5));
    EXPECT_EQ(normalizePhotoUrls({QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                                  QStringLiteral("//evil.org/x.png"), QStringLiteral("https:///nohost"),
                                  QStringLiteral("qrc:/assets/a.png")}),
              QStringList({QStringLiteral("qrc:/assets/a.png")}))
        << "only addresses an image view may load";

    struct Row {
        int count;
        int tiles;
        double height;
    } rows[] = {{0, 0, 0}, {1, 1, 408 / 1.72}, {2, 2, 200}, {3, 3, 184}, {4, 4, 200 / 1.18 * 2 + 8},
                {5, 5, 200 / 1.24 + 8 + 392.0 / 3 / 1.08}, {9, 5, 200 / 1.24 + 8 + 392.0 / 3 / 1.08}};
    for (const Row& r : rows) {
        EXPECT_EQ(photoMosaicTiles(r.count, 408).size(), r.tiles) << r.count;
        EXPECT_NEAR(photoMosaicHeight(r.count, 408), r.height, 0.001) << r.count;
    }
    // Three: the first fills the left 11/20 of the row minus the gap, the others stack.
    const QList<PhotoMosaicTile> three = photoMosaicTiles(3, 408);
    EXPECT_DOUBLE_EQ(three[0].rect.width(), 220);
    EXPECT_EQ(three[1].rect, QRectF(228, 0, 180, 88));
    EXPECT_EQ(three[2].rect, QRectF(228, 96, 180, 88));
    EXPECT_TRUE(photoMosaicTiles(3, kNaN).isEmpty());

    // A tile's press area has its rounded corners: the cut-off corners, and
    // everything outside, are not the tile's.
    struct Press {
        QPointF at;
        bool inside;
    } presses[] = {{{100, 75}, true},  {{1, 1}, false},   {{199, 149}, false}, {{199, 1}, false},
                   {{1, 149}, false},  {{100, 0}, true},  {{0, 75}, true},    {{18, 18}, true},
                   {{5.3, 5.3}, true}, {{5.2, 5.2}, false}, {{-1, 75}, false}, {{100, 151}, false}};
    for (const Press& p : presses)
        EXPECT_EQ(photoTileContains(p.at, QSizeF(200, 150)), p.inside) << p.at.x() << ", " << p.at.y();
    EXPECT_TRUE(photoTileContains({10, 10}, QSizeF(20, 20), 40)) << "the radius is at most half the side";
    EXPECT_FALSE(photoTileContains({1, 1}, QSizeF(kNaN, 20)));
    EXPECT_FALSE(photoTileContains({1, 1}, QSizeF(0, 0)));

    struct Start {
        int index, count, expected;
    } starts[] = {{3, 1, 0}, {-1, 4, 0}, {99, 4, 3}, {2, 4, 2}, {0, 0, 0}};
    for (const Start& s : starts) EXPECT_EQ(photoViewerStartIndex(s.index, s.count), s.expected) << s.index << "/" << s.count;
}

}  // namespace
}  // namespace quorvinel
