// The vote page's views over a window: the duel's and the side's
// arrangements at their thresholds, the emblem's idle stand and its cycle,
// the share bar, the title links, the defeated opponents and the header
// tiles.

#include "games/tournaments/screen/tournament_duel.h"
#include "games/tournaments/screen/tournament_views.h"

#include "core/motion_policy.h"
#include "core/service_reset.h"
#include "core/ui/quick_test_window.h"
#include "support/look_check.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QTest>


namespace quorvinel {
namespace {

TournamentEntry entry(qint64 id, qint64 post, QString title) {
    TournamentEntry e;
    e.id = id;
    e.sourcePostId = post;
    e.title = std::move(title);
    return e;
}

TournamentOpponentResult win(qint64 round, QString title, qint64 post = 0, bool bye = false) {
    TournamentOpponentResult o;
    o.isBye = bye;
    o.roundNo = round;
    o.result = QStringLiteral("win");
    o.opponentTitle = std::move(title);
    o.opponentSourcePostId = post;
    return o;
}

TournamentMatch duelPair(bool withA = true, bool withB = true) {
    TournamentMatch m;
    m.id = 77;
    m.roundNo = 3;
    m.status = QStringLiteral("active");
    m.entryAId = 701;
    m.entryBId = 702;
    if (withA) {
        m.entryA = entry(701, 11, QStringLiteral("Ветер над равниной"));
        m.entryA->opponents = {win(1, QStringLiteral("BYE"), 0, true), win(2, QStringLiteral("Песнь"), 12)};
    }
    if (withB) m.entryB = entry(702, 0, QStringLiteral("Стальной алхимик"));
    return m;
}

class TournamentVoteViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        test::useSoftwareRendering();
        qputenv("QUORVINEL_ANIMATIONS", "1");
    }
    void TearDown() override { qunsetenv("QUORVINEL_ANIMATIONS"); }
    static QQuickItem* find(QQuickItem* root, const QString& name) { return test::findItem(root, name); }
    static QString textOf(QQuickItem* root, const QString& name) {
        QQuickItem* item = find(root, name);
        return item ? item->property("text").toString() : QStringLiteral("(missing %1)").arg(name);
    }
    static void expectNoWarnings(test::UiTestWindow& ui) {
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
};

TEST_F(TournamentVoteViewsTest, TournamentDuelArrangementsAtTheirThresholds) {
    test::UiTestWindow ui(QSize(1000, 1400), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    width: 1000
    TournamentDuelView { objectName: "duel"; width: 900; question: "Кто лучше?"; screenWidth: 1000 }
    TournamentDuelView { objectName: "bye"; width: 600 }
    TournamentDuelView { objectName: "none"; width: 600 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* duel = find(ui.root.get(), "duel");
    duel->setProperty("pair", tournamentDuelModel(duelPair(), false, 0, 0));
    find(ui.root.get(), "bye")->setProperty("pair", tournamentDuelModel(duelPair(true, false), false, 0, 0));
    find(ui.root.get(), "none")->setProperty("pair", tournamentDuelModel(duelPair(false, true), false, 0, 0));
    QCoreApplication::processEvents();

    QQuickItem* card = find(duel, "tournament-match-77");
    ASSERT_TRUE(card);
    EXPECT_TRUE(find(duel, "tournament-duel-wide")->isVisible());
    EXPECT_EQ(find(duel, "tournament-duel-emblem")->property("size").toDouble(), 94);
    EXPECT_EQ(textOf(duel, "tournament-duel-status"), "LIVE");
    EXPECT_EQ(textOf(duel, "tournament-duel-question"), "КТО ЛУЧШЕ?");
    EXPECT_EQ(find(duel, "tournament-duel-progress")->property("barHeight").toDouble(), 4) << "the usual thin line";
    EXPECT_EQ(find(duel, "tournament-duel-pattern")->property("radius").toDouble(), card->property("radius").toDouble())
        << "the pattern keeps inside the card's rounded corners";
    // One earlier win (the bye is left out): both sides stand 278 high at least.
    QQuickItem* left = find(duel, "tournament-candidate-701");
    QQuickItem* right = find(duel, "tournament-candidate-702");
    ASSERT_TRUE(left && right);
    EXPECT_GE(left->height(), 278);
    EXPECT_EQ(left->height(), right->height());
    EXPECT_EQ(textOf(left, "tournament-defeated-count"), "1");
    EXPECT_TRUE(find(right, "tournament-defeated-empty")->isVisible());
    EXPECT_EQ(textOf(left, "tournament-candidate-votes"), "0 голосов");
    EXPECT_EQ(textOf(left, "tournament-candidate-share"), "0.0%") << "chips show 0.0 % without votes";
    // The bar splits 50/50 without votes.
    QQuickItem* share = find(duel, "tournament-vote-share");
    ASSERT_TRUE(share);
    EXPECT_TRUE(share->isVisible());
    EXPECT_EQ(textOf(share, "tournament-vote-share-left-text"), "50.0%  •  0");
    EXPECT_TRUE(find(share, "tournament-vote-share-caption")->isVisible());
    test::saveViewShot(ui.window, QStringLiteral("tournament-duel-900"));

    duel->setWidth(899);
    QCoreApplication::processEvents();
    EXPECT_FALSE(find(duel, "tournament-duel-wide")->isVisible());
    EXPECT_TRUE(find(duel, "tournament-duel-narrow")->isVisible());
    EXPECT_EQ(find(duel, "tournament-duel-emblem-compact")->property("size").toDouble(), 58);
    QQuickItem* narrowLeft = find(duel, "tournament-candidate-701");
    ASSERT_TRUE(narrowLeft);
    EXPECT_TRUE(narrowLeft->isVisible()) << "the key moves to the shown arrangement";
    EXPECT_GE(narrowLeft->height(), 252);
    QQuickItem* compactShare = find(duel, "tournament-vote-share");
    ASSERT_TRUE(compactShare);
    EXPECT_TRUE(find(compactShare, "tournament-vote-share-caption")->isVisible()) << "caption when compact";
    EXPECT_EQ(find(compactShare, "tournament-vote-share-bar")->height(), 28);

    // No entry B: the free win; no entry A: nothing.
    QQuickItem* bye = find(ui.root.get(), "bye");
    EXPECT_TRUE(find(bye, "tournament-bye-view")->isVisible());
    EXPECT_FALSE(find(bye, "tournament-match-77")->isVisible());
    QQuickItem* none = find(ui.root.get(), "none");
    EXPECT_FALSE(none->isVisible());
    EXPECT_EQ(none->height(), 0);
    expectNoWarnings(ui);
}

TEST_F(TournamentVoteViewsTest, TournamentDuelSideArrangementAndLockedState) {
    test::UiTestWindow ui(QSize(800, 900), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    TournamentDuelSide { objectName: "side"; width: 390; screenWidth: 700 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    TournamentMatch m = duelPair();
    QQuickItem* side = find(ui.root.get(), "side");
    side->setProperty("model", tournamentDuelModel(m, false, 0, 0)["sideA"]);
    struct Arrangement {
        double card, screen;
        bool horizontal;
        double picture;
    };
    for (const Arrangement& a : {Arrangement{390, 700, true, 108}, Arrangement{389, 700, false, 96},
                                 Arrangement{390, 699, false, 96}}) {
        side->setWidth(a.card);
        side->setProperty("screenWidth", a.screen);
        QCoreApplication::processEvents();
        EXPECT_EQ(side->property("horizontal").toBool(), a.horizontal) << a.card << ' ' << a.screen;
        EXPECT_EQ(side->property("pictureSize").toDouble(), a.picture) << a.card << ' ' << a.screen;
    }
    EXPECT_EQ(side->property("sign").toString(), "tap");
    EXPECT_TRUE(find(side, "tournament-candidate-tap")->property("enabled").toBool());
    // Voted: locked, the verified sign and the strong accent border.
    m.userVoteEntryId = 701;
    side->setProperty("model", tournamentDuelModel(m, false, 0, 0)["sideA"]);
    side->setProperty("locked", true);
    QCoreApplication::processEvents();
    EXPECT_EQ(side->property("sign").toString(), "verified");
    EXPECT_FALSE(find(side, "tournament-candidate-tap")->property("enabled").toBool());
    EXPECT_TRUE(side->property("strong").toBool());
    // The strong border glows in the accent around the card.
    QQuickItem* glow = find(side, "tournament-candidate-glow");
    ASSERT_TRUE(glow);
    EXPECT_LT(glow->z(), 0);
    EXPECT_GT(glow->property("glowRadius").toDouble(), 0);
    EXPECT_TRUE(test::spinUntil([&] { return glow->opacity() == 1; }));
    // In flight: the ring.
    m.userVoteEntryId = 0;
    side->setProperty("model", tournamentDuelModel(m, true, 77, 701)["sideA"]);
    QCoreApplication::processEvents();
    EXPECT_EQ(side->property("sign").toString(), "ring");
    // A closed pair's loser: no sign, the neutral border.
    m.status = QStringLiteral("closed");
    m.winnerEntryId = 702;
    side->setProperty("model", tournamentDuelModel(m, false, 0, 0)["sideA"]);
    QCoreApplication::processEvents();
    EXPECT_EQ(side->property("sign").toString(), "");
    EXPECT_FALSE(side->property("emphasised").toBool());
    expectNoWarnings(ui);
}

// A keyboard votes as a tap does, on an open side only.
TEST_F(TournamentVoteViewsTest, TournamentDuelSideVotesFromTheKeyboardUnlessLocked) {
    test::UiTestWindow ui(QSize(800, 400), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Item {
    id: root
    property int votes: 0
    TournamentDuelSide { objectName: "side"; width: 390; screenWidth: 800; onTapped: root.votes++ }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* side = find(ui.root.get(), "side");
    side->setProperty("model", tournamentDuelModel(duelPair(), false, 0, 0)["sideA"]);
    struct Case {
        bool locked;
        Qt::Key key;
        int votes;
    };
    QQuickItem* mark = find(side, "tournament-candidate-focus");
    ASSERT_TRUE(mark);
    int expected = 0;
    for (const Case& c : {Case{false, Qt::Key_Return, 1}, Case{false, Qt::Key_Space, 1}, Case{true, Qt::Key_Return, 0}}) {
        side->setProperty("locked", c.locked);
        ui.root->forceActiveFocus();
        QTest::keyClick(&ui.window, Qt::Key_Tab);
        EXPECT_EQ(ui.window.activeFocusItem() == side, !c.locked) << "locked " << c.locked;
        EXPECT_EQ(mark->isVisible(), !c.locked) << "the focus mark";
        QTest::keyClick(&ui.window, c.key);
        expected += c.votes;
        EXPECT_EQ(ui.root->property("votes").toInt(), expected) << "locked " << c.locked << " key " << c.key;
    }
    expectNoWarnings(ui);
}

// Back and skip are the app's buttons: Tab reaches an enabled one, Enter and
// Space press it, and the skip's ink reads on its fill in both themes.
TEST_F(TournamentVoteViewsTest, TournamentVoteFrameTakesTheKeyboardAndReadsInBothThemes) {
    test::UiTestWindow ui(QSize(500, 200), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Item {
    id: root
    property int backs: 0
    property int skips: 0
    TournamentVoteFrame { objectName: "frame"; isDesktop: true; hasBack: true; hasSkip: true
                          onBack: root.backs++; onSkip: root.skips++ }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* frame = find(ui.root.get(), "frame");
    QQuickItem* back = find(frame, "tournament-vote-back");
    QQuickItem* skip = find(frame, "tournament-vote-skip");
    ASSERT_TRUE(back && skip);
    ui.root->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Tab);
    EXPECT_EQ(ui.window.activeFocusItem(), back);
    QTest::keyClick(&ui.window, Qt::Key_Return);
    EXPECT_EQ(ui.root->property("backs").toInt(), 1);
    QTest::keyClick(&ui.window, Qt::Key_Tab);
    EXPECT_EQ(ui.window.activeFocusItem(), skip);
    QTest::keyClick(&ui.window, Qt::Key_Space);
    EXPECT_EQ(ui.root->property("skips").toInt(), 1);
    // Without its action the back control is passed by.
    frame->setProperty("hasBack", false);
    ui.root->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Tab);
    EXPECT_EQ(ui.window.activeFocusItem(), skip);

    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        frame->setProperty("palette", TournamentPalette::of(dark).toVariantMap());
        frame->setProperty("waiting", false);
        QCoreApplication::processEvents();
        const QColor fill = find(skip, "tournament-vote-skip-fill")->property("color").value<QColor>();
        const QColor text = find(skip, "tournament-vote-skip-text")->property("color").value<QColor>();
        EXPECT_GE(test::contrastRatio(text, fill), 4.5) << text.name().toStdString() << " on " << fill.name().toStdString();
        const QColor chevron = find(skip, "tournament-vote-skip-chevron")->property("color").value<QColor>();
        EXPECT_GE(test::contrastRatio(chevron, fill), 3.0) << chevron.name().toStdString();
        frame->setProperty("waiting", true);
        QCoreApplication::processEvents();
        const QColor ring = find(skip, "tournament-vote-waiting")->property("color").value<QColor>();
        EXPECT_GE(test::contrastRatio(ring, fill), 3.0) << ring.name().toStdString();
        test::saveViewShot(ui.window, QStringLiteral("tournament-vote-frame-%1").arg(dark ? "dark" : "light"));
    }
    expectNoWarnings(ui);
}

// An opponent's picture takes its box's rounded corners (an item's clip is
// square), in the earlier-wins avatar and in the defeated opponent chip.
TEST_F(TournamentVoteViewsTest, OpponentPicturesAreClippedRound) {
    test::UiTestWindow ui(QSize(400, 200), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Row {
    TournamentOpponentAvatar { objectName: "avatar"; size: 24; opponent: ({"opponentTitle": "Ветер", "opponentImage": "https://example.invalid/a.jpg"}) }
    TournamentDefeatedOpponentChip { objectName: "chip"; opponent: ({"opponentTitle": "Ветер", "opponentImage": "https://example.invalid/a.jpg", "roundNo": 1}) }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    struct Case {
        const char* view;
        const char* clip;
        double radius;
    };
    for (const Case& c : {Case{"avatar", "tournament-opponent-avatar-clip", 6}, Case{"chip", "tournament-defeated-picture-clip", 10}}) {
        SCOPED_TRACE(c.view);
        QQuickItem* view = find(ui.root.get(), QString::fromLatin1(c.view));
        QQuickItem* clip = view ? test::findItem(view, QString::fromLatin1(c.clip)) : nullptr;
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->property("radius").toDouble(), c.radius);
        QQuickItem* picture = nullptr;
        for (QQuickItem* item : clip->findChildren<QQuickItem*>()) {
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(u"AppImage")) picture = item;
        }
        EXPECT_TRUE(picture) << "the picture lies inside the rounded clip";
    }
    expectNoWarnings(ui);
}

TEST_F(TournamentVoteViewsTest, TournamentVersusEmblemStandsStillWhenIdleAndCyclesWhenAsked) {
    test::UiTestWindow ui(QSize(400, 300), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Row {
    TournamentVersusEmblem { objectName: "idle"; size: 94; label: "DUEL" }
    TournamentVersusEmblem { objectName: "small"; size: 40; label: "SYNC"; compact: true }
    TournamentVersusEmblem { objectName: "edge"; size: 52; label: "DUEL" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* idle = find(ui.root.get(), "idle");
    EXPECT_EQ(idle->width(), 122);
    EXPECT_EQ(find(ui.root.get(), "small")->width(), 58);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(idle->property("t").toDouble(), 0.12);
    EXPECT_FALSE(idle->property("running").toBool());
    EXPECT_TRUE(find(idle, "tournament-versus-label")->isVisible());
    EXPECT_FALSE(find(find(ui.root.get(), "small"), "tournament-versus-label")->isVisible()) << "size 40: no label";
    EXPECT_TRUE(find(find(ui.root.get(), "edge"), "tournament-versus-label")->isVisible());
    EXPECT_EQ(textOf(idle, "tournament-versus-badge-text"), "VS");

    // Animate always: a 2400 ms cycle that moves t on from 0.12.
    idle->setProperty("animateAlways", true);
    EXPECT_TRUE(idle->property("running").toBool());
    EXPECT_EQ(idle->property("cycleDuration").toInt(), 2400);
    EXPECT_TRUE(test::spinUntil([&] { return idle->property("t").toDouble() != 0.12; }));
    // Pending: 950 ms, on from where t stands.
    idle->setProperty("pending", true);
    EXPECT_EQ(idle->property("cycleDuration").toInt(), 950);
    EXPECT_TRUE(idle->property("running").toBool());
    // Neither: back to 0.12 and still.
    idle->setProperty("animateAlways", false);
    idle->setProperty("pending", false);
    EXPECT_FALSE(idle->property("running").toBool());
    EXPECT_DOUBLE_EQ(idle->property("t").toDouble(), 0.12);
    // The orbit repainted while it ran, not since.
    QQuickItem* orbit = find(idle, "tournament-versus-orbit");
    const int repaints = orbit->property("repaintRequests").toInt();
    EXPECT_GT(repaints, 0);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(orbit->property("repaintRequests").toInt(), repaints);
    expectNoWarnings(ui);
}

TEST_F(TournamentVoteViewsTest, TournamentVoteShareBarSplitsAndAnimates) {
    test::UiTestWindow ui(QSize(600, 300), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    TournamentVoteShareBar { objectName: "bar"; width: 389; leftVotes: 0; rightVotes: 0; caption: "ГОЛОСА ЗА ВСЕ РАУНДЫ" }
    TournamentVoteShareBar { objectName: "compact"; width: 300; compact: true }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* bar = find(ui.root.get(), "bar");
    EXPECT_EQ(textOf(bar, "tournament-vote-share-left-text"), "50%  •  0") << "whole shares below 390";
    EXPECT_EQ(textOf(bar, "tournament-vote-share-right-text"), "0  •  50%");
    EXPECT_EQ(find(bar, "tournament-vote-share-bar")->height(), 38);
    bar->setWidth(390);
    QCoreApplication::processEvents();
    EXPECT_EQ(textOf(bar, "tournament-vote-share-left-text"), "50.0%  •  0");
    // 1234567 against 3: grouped counts; the split moves from the middle.
    bar->setProperty("leftVotes", 1234567);
    bar->setProperty("rightVotes", 3);
    EXPECT_EQ(textOf(bar, "tournament-vote-share-left-text"), "100.0%  •  1 234 567");
    EXPECT_TRUE(bar->property("splitMoving").toBool());
    EXPECT_DOUBLE_EQ(bar->property("splitFrom").toDouble(), 0.5);
    ASSERT_TRUE(test::spinUntil([&] { return !bar->property("splitMoving").toBool(); }));
    EXPECT_NEAR(bar->property("split").toDouble(), 1.0, 1e-3);
    // A later change moves on from the current split, not the middle.
    bar->setProperty("leftVotes", 1);
    bar->setProperty("rightVotes", 3);
    EXPECT_NEAR(bar->property("splitFrom").toDouble(), 1.0, 1e-3);
    ASSERT_TRUE(test::spinUntil([&] { return !bar->property("splitMoving").toBool(); }));
    EXPECT_NEAR(bar->property("split").toDouble(), 0.25, 1e-3);
    // Compact without captionWhenCompact: no caption; the stripes fainter.
    QQuickItem* compact = find(ui.root.get(), "compact");
    EXPECT_FALSE(find(compact, "tournament-vote-share-caption")->isVisible());
    EXPECT_DOUBLE_EQ(find(compact, "tournament-vote-share-stripes")->property("stripeOpacity").toDouble(), 0.08);
    EXPECT_DOUBLE_EQ(find(bar, "tournament-vote-share-stripes")->property("stripeOpacity").toDouble(), 0.12);
    expectNoWarnings(ui);
}

TEST_F(TournamentVoteViewsTest, TournamentTitleLinkUnderlinesAndTapsOnlyWhenLinked) {
    test::UiTestWindow ui(QSize(600, 300), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    width: 300
    TournamentEntryTitleLink { objectName: "linked"; width: 300; entry: ({"id": 1, "sourcePostId": 5, "title": "Длинное название, которое займёт больше одной строки в узком поле"}) }
    TournamentEntryTitleLink { objectName: "quiet"; width: 300; underline: false; entry: ({"id": 2, "sourcePostId": 5, "title": "Тихо"}) }
    TournamentEntryTitleLink { objectName: "plain"; width: 300; entry: ({"id": 3, "sourcePostId": 0, "title": "Без ссылки"}) }
    TournamentOpponentTitleLink { objectName: "bye"; width: 300; opponent: ({"opponentSourcePostId": 0, "opponentTitle": "BYE"}) }
    TournamentOpponentTitleLink { objectName: "opponent"; width: 300; opponent: ({"opponentSourcePostId": 9, "opponentTitle": "Соперник"}) }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QCoreApplication::processEvents();
    QQuickItem* linked = find(ui.root.get(), "linked");
    ASSERT_TRUE(test::spinUntil([&] { return linked->property("underlines").toList().size() == 2; }));
    EXPECT_EQ(linked->property("lineCount").toInt(), 2);
    EXPECT_TRUE(find(linked, "tournament-title-link-tap")->property("enabled").toBool());
    QQuickItem* quiet = find(ui.root.get(), "quiet");
    EXPECT_TRUE(find(quiet, "tournament-title-link-tap")->property("enabled").toBool()) << "linked without underline still taps";
    QQuickItem* plain = find(ui.root.get(), "plain");
    EXPECT_FALSE(plain->property("linked").toBool());
    EXPECT_FALSE(find(plain, "tournament-title-link-tap")->property("enabled").toBool());
    EXPECT_FALSE(find(find(ui.root.get(), "bye"), "tournament-opponent-title-underline")->isVisible());
    EXPECT_TRUE(find(find(ui.root.get(), "opponent"), "tournament-opponent-title-underline")->isVisible());
    expectNoWarnings(ui);
}

TEST_F(TournamentVoteViewsTest, DefeatedOpponentsFrameAndHeaderTiles) {
    test::UiTestWindow ui(QSize(700, 900), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    width: 600
    spacing: 8
    TournamentDefeatedOpponentsStrip { objectName: "strip"; width: 300 }
    TournamentDefeatedOpponentsEmpty { objectName: "empty"; width: 300 }
    TournamentVoteFrame { objectName: "desktop"; isDesktop: true; hasBack: true; hasSkip: true }
    TournamentVoteFrame { objectName: "mobile"; width: 360; isDesktop: false; waiting: true }
    TournamentHeaderMetrics {
        objectName: "metrics"; width: 250
        primary: [{"icon": "how_to_vote", "label": "Голоса", "value": "312"}, {"icon": "group", "label": "Участники", "value": "12"},
                  {"icon": "flag", "label": "Раунд", "value": "2/5"}, {"icon": "schedule", "label": "До конца", "value": "1д 2ч"}]
    }
    TournamentHeaderMetrics { objectName: "secondaryOnly"; width: 500; secondary: ({"icon": "info", "label": "Режим", "value": "Лучшее"}) }
    TournamentHeaderInfoColumns { objectName: "columns"; width: 500; items: [{"label": "1"}, {"label": "2"}, {"label": "3"}] }
    TournamentRoundTab { objectName: "tab"; width: 400; round: 12; canGoNext: true }
    TournamentByeView { objectName: "byeView"; width: 500; entry: ({"id": 1, "sourcePostId": 0, "title": "Свободный"}) }
    TournamentOpponentAvatar { objectName: "avatar"; size: 24; opponent: ({"opponentTitle": "BYE"}) }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QVariantList seven;
    for (int i = 1; i <= 7; ++i)
        seven.append(tournamentOpponentVariant(win(i, i == 1 ? QStringLiteral("BYE") : i == 2 ? QStringLiteral("я") : QStringLiteral("Соперник %1").arg(i), i == 3 ? 0 : i)));
    QQuickItem* strip = find(ui.root.get(), "strip");
    strip->setProperty("results", seven);
    QCoreApplication::processEvents();
    EXPECT_EQ(textOf(strip, "tournament-defeated-count"), "7");
    QQuickItem* list = find(strip, "tournament-defeated-list");
    EXPECT_EQ(list->height(), 58);
    EXPECT_GT(list->property("contentWidth").toDouble(), list->width()) << "scrolls sideways";
    EXPECT_EQ(textOf(strip, "tournament-defeated-initials"), "BY");
    EXPECT_EQ(textOf(strip, "tournament-defeated-round"), "R1");
    EXPECT_EQ(textOf(find(ui.root.get(), "empty"), "tournament-defeated-empty-text"), "Побеждённых соперников пока нет");

    QQuickItem* desktop = find(ui.root.get(), "desktop");
    EXPECT_TRUE(find(desktop, "tournament-vote-navigation-desktop"));
    EXPECT_EQ(textOf(desktop, "tournament-vote-skip-text"), "Пропустить");
    QQuickItem* mobile = find(ui.root.get(), "mobile");
    EXPECT_TRUE(find(mobile, "tournament-vote-navigation-mobile"));
    EXPECT_EQ(textOf(mobile, "tournament-vote-skip-text"), "Ждём сервер");
    EXPECT_TRUE(find(mobile, "tournament-vote-waiting")->isVisible());
    EXPECT_EQ(find(mobile, "tournament-vote-back")->width(), find(mobile, "tournament-vote-skip")->width());

    QQuickItem* metrics = find(ui.root.get(), "metrics");
    QQuickItem* row = find(metrics, "tournament-header-primary-metrics-row");
    EXPECT_EQ(row->height(), 78);
    EXPECT_EQ(row->property("spacing").toDouble(), 3);
    EXPECT_EQ(find(metrics, "tournament-header-primary-metric-0")->width(),
              find(metrics, "tournament-header-primary-metric-3")->width());
    QQuickItem* secondaryOnly = find(ui.root.get(), "secondaryOnly");
    EXPECT_FALSE(find(secondaryOnly, "tournament-header-primary-metrics-row")->isVisible());
    EXPECT_EQ(find(secondaryOnly, "tournament-header-secondary-metric")->y(), 0) << "no gap above it";
    QQuickItem* columns = find(ui.root.get(), "columns");
    EXPECT_EQ(find(columns, "tournament-header-info-column-1")->property("items").toList().size(), 1);
    QQuickItem* tab = find(ui.root.get(), "tab");
    EXPECT_EQ(textOf(tab, "tournament-round-chip-text"), "Раунд 12");
    EXPECT_EQ(find(tab, "tournament-round-chip")->height(), 46);
    EXPECT_EQ(textOf(find(ui.root.get(), "avatar"), "tournament-opponent-avatar-initials"), "BY");
    test::saveViewShot(ui.window, QStringLiteral("tournament-vote-pieces"));
    expectNoWarnings(ui);
}

// A picture in a rounded thumbnail is cut to its corners; an item's `clip`
// alone would leave them square.
TEST_F(TournamentVoteViewsTest, OpponentThumbnailsClipTheirPicturesRound) {
    test::UiTestWindow ui(QSize(400, 300), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Row {
    spacing: 8
    TournamentOpponentAvatar { objectName: "sheet"; size: 48 }
    TournamentOpponentAvatar { objectName: "row"; size: 24 }
    TournamentDefeatedOpponentChip { objectName: "chip" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const QVariantMap withPicture{{"opponentTitle", "Песнь"}, {"opponentImage", "qrc:/assets/tournament_rank_frames/rank_1_gold.png"},
                                  {"opponentSourcePostId", 12}, {"roundNo", 2}};
    struct Case {
        const char* name;
        double radius;  // of the box the picture fills
    };
    for (const Case& c : {Case{"sheet", 10}, Case{"row", 6}, Case{"chip", 10}}) {
        SCOPED_TRACE(c.name);
        QQuickItem* thumb = find(ui.root.get(), QString::fromLatin1(c.name));
        ASSERT_TRUE(thumb);
        thumb->setProperty("opponent", withPicture);
        QCoreApplication::processEvents();
        QQuickItem* picture = nullptr;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* i) {
            if (!picture && QString::fromLatin1(i->metaObject()->className()).startsWith(u"AppImage")) picture = i;
            for (QQuickItem* child : i->childItems()) visit(child);
        };
        visit(thumb);
        ASSERT_TRUE(picture);
        QQuickItem* clip = nullptr;
        for (QQuickItem* up = picture->parentItem(); up && up != thumb; up = up->parentItem())
            if (up->objectName() == u"roundedClipContent") clip = up->parentItem();
        ASSERT_TRUE(clip) << "the picture lies in no rounded clip";
        EXPECT_EQ(clip->property("radius").toDouble(), c.radius);
    }
    expectNoWarnings(ui);
}

}  // namespace
}  // namespace quorvinel
