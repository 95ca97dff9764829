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

TEST(BbcodeTextStateTest, OpenSpoilersStayAcrossRebuildsAndCloseOnANewText) {
    BbcodeTextState state;
    const QString text = QStringLiteral("[spoiler]one[/spoiler] [spoiler]two[/spoiler]");
    state.setText(text);
    EXPECT_EQ(state.spoilerCount(), 2);
    state.toggleSpoiler(0);
    state.setBaseColor(Qt::red);  // a rebuild of the same text
    EXPECT_EQ(state.revealedSpoilers(), QSet<int>{0});
    EXPECT_TRUE(state.richText().contains(QStringLiteral("one")));
    EXPECT_FALSE(state.richText().contains(QStringLiteral("two")));

    state.setText(QStringLiteral("[spoiler]secret[/spoiler]"));
    EXPECT_TRUE(state.revealedSpoilers().isEmpty());
    EXPECT_FALSE(state.richText().contains(QStringLiteral("secret")));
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
