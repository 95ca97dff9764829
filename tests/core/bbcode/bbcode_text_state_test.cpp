#include "core/bbcode/bbcode_elide.h"
#include "core/bbcode/bbcode_text_state.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

void drainPosted() { QCoreApplication::processEvents(); }

// Builds without a view: what a press resolves to before and after the frame.
TEST(BbcodeTextStateTest, ReplacedLinksAnswerPressesUntilTheNextFrame) {
    BbcodeTextState state;
    state.setText(QStringLiteral("[url=https://a.org]a[/url]"));
    drainPosted();
    QStringList tapped;
    QObject::connect(&state, &BbcodeTextState::linkTapped, [&](const QString& address) { tapped << address; });

    // The text on screen is still the old one until a frame is drawn.
    state.setText(QStringLiteral("[url=https://b.org]b[/url]"));
    EXPECT_EQ(state.liveBuildCount(), 2);
    ASSERT_TRUE(state.press(QStringLiteral("link:0")));
    state.release();
    // A second rebuild in the same frame drops only the unshown build.
    state.setText(QStringLiteral("[url=https://c.org]c[/url]"));
    EXPECT_EQ(state.liveBuildCount(), 2);
    ASSERT_TRUE(state.press(QStringLiteral("link:0")));
    state.release();

    state.frameDrawn();
    EXPECT_EQ(state.liveBuildCount(), 1);
    ASSERT_TRUE(state.press(QStringLiteral("link:0")));
    state.release();
    EXPECT_EQ(tapped, (QStringList{"https://a.org", "https://a.org", "https://c.org"}));

    // Off screen the replaced targets go on the next turn.
    state.setText(QStringLiteral("[url=https://d.org]d[/url]"));
    EXPECT_EQ(state.liveBuildCount(), 2);
    drainPosted();
    EXPECT_EQ(state.liveBuildCount(), 1);
}

TEST(BbcodeTextStateTest, OpenSpoilersStayByPositionAcrossRebuildsAndNewTexts) {
    BbcodeTextState state;
    const QString text = QStringLiteral("[spoiler]one[/spoiler] [spoiler]two[/spoiler]");
    state.setText(text);
    EXPECT_EQ(state.spoilerCount(), 2);
    state.toggleSpoiler(0);
    state.setBaseColor(Qt::red);  // a rebuild of the same text
    EXPECT_EQ(state.revealedSpoilers(), QSet<int>{0});
    EXPECT_TRUE(state.richText().contains(QStringLiteral("one")));
    EXPECT_FALSE(state.richText().contains(QStringLiteral("two")));

    // A new text: its first spoiler is the open one, the second stays hidden.
    state.setText(QStringLiteral("edited [spoiler]first[/spoiler] [spoiler]second[/spoiler]"));
    EXPECT_EQ(state.revealedSpoilers(), QSet<int>{0});
    EXPECT_TRUE(state.richText().contains(QStringLiteral("first")));
    EXPECT_FALSE(state.richText().contains(QStringLiteral("second")));
}

TEST(BbcodeTextStateTest, CutRunsKeepTheirStylesAndTargets) {
    BbcodeTextState state;
    state.setText(QStringLiteral("ab [url=https://a.org]link[/url] [b]bold[/b]"));
    struct Row {
        qsizetype count;
        QString visible;
        bool keepsLink;
    };
    const Row rows[] = {
        {0, "", false},
        {2, "ab", false},
        {5, "ab li", true},
        {9, "ab link b", true},
        {100, "ab link bold", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        const BbcodeRuns cut = truncateRuns(state.runs(), row.count);
        EXPECT_EQ(bbcodeRunsText(cut), row.visible);
        const BbcodeRichText rich = bbcodeRunsToRichText(cut, {});
        const bool hasLink = !rich.targets.empty() && rich.targets.front().address == "https://a.org";
        EXPECT_EQ(hasLink, row.keepsLink);
    }
    const BbcodeRuns whole = truncateRuns(state.runs(), 100);
    EXPECT_EQ(whole, state.runs()) << "an uncut text keeps every run as it was";
}

TEST(BbcodeTextStateTest, EmptyTextBuildsNoTargetsAndCopiesDropHtml) {
    BbcodeTextState state;
    state.setText(QString());
    EXPECT_TRUE(state.built().targets.empty());
    EXPECT_EQ(state.liveBuildCount(), 1);
    state.setText(QStringLiteral("<br><p>Hi [b]there[/b]</p><br>"));
    EXPECT_EQ(state.plainText(), QStringLiteral("Hi [b]there[/b]"));
}

}  // namespace
}  // namespace quorvinel
