// The round match section, the rounds navigator with its picker, the duel
// rows, the place path and the podium over a window, fed by the stand-in's
// tournaments, driven by mouse and keys.

#include "fake_tournament_api.h"
#include "tournament_fixtures.h"

#include "games/tournaments/screen/tournament_rounds.h"
#include "games/tournaments/screen/tournament_standings.h"
#include "games/tournaments/screen/tournaments_screen_state.h"
#include "games/tournaments/screen/tournament_views.h"

#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/ui/app_colors.h"
#include "core/ui/quick_test_window.h"
#include "core/ui/view_insets.h"
#include "support/fresh_services.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace quorvinel {
namespace {

// A pair of two entries, "Ветер" (aId) against "Сталь" (aId + 1).
TournamentMatch twoEntryPair(qint64 id, const char* status, qint64 aId) {
    TournamentMatch m;
    m.id = id;
    m.status = QString::fromLatin1(status);
    m.entryA = TournamentEntry{};
    m.entryA->id = aId;
    m.entryA->title = QStringLiteral("Ветер");
    m.entryB = TournamentEntry{};
    m.entryB->id = aId + 1;
    m.entryB->title = QStringLiteral("Сталь");
    return m;
}

class TournamentRoundViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        TournamentApi::setForTesting(api);
        test::useSoftwareRendering();
    }
    void TearDown() override {
        ViewInsets::instance().setSourceForTesting({});
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }
    static QQuickItem* find(QQuickItem* root, const QString& name) {
        QQuickItem* item = nullptr;
        test::spinUntil([&] { return (item = test::findItem(root, name)) != nullptr; });
        return item;
    }
    static QQuickItem* findVisible(QQuickItem* root, const QString& name) {
        QQuickItem* item = nullptr;
        test::spinUntil([&] {
            item = nullptr;
            visit(root, [&](QQuickItem* i) {
                if (!item && i->objectName() == name && i->isVisible()) item = i;
            });
            return item != nullptr;
        });
        return item;
    }
    static void visit(QQuickItem* item, const std::function<void(QQuickItem*)>& fn) {
        if (!item) return;
        fn(item);
        for (QQuickItem* child : item->childItems()) visit(child, fn);
    }
    static QString textOf(QQuickItem* root, const QString& name) {
        QQuickItem* item = findVisible(root, name);
        return item ? item->property("text").toString() : QStringLiteral("(missing %1)").arg(name);
    }
    static int visibleCount(QQuickItem* root, const QString& prefix) {
        int n = 0;
        visit(root, [&](QQuickItem* i) {
            if (i->isVisible() && i->objectName().startsWith(prefix)) ++n;
        });
        return n;
    }
    static void click(test::UiTestWindow& ui, QQuickItem* item) {
        ASSERT_TRUE(item);
        ASSERT_TRUE(test::clickStamped(ui.window, item));
    }
    // A press, `steps` moves and a release, from `local` in `item` (once it stands
    // there) by `by`.
    static void dragBy(test::UiTestWindow& ui, QQuickItem* item, QPointF local, QPoint by, int steps = 8) {
        const std::optional<QPointF> at = test::settledPoint(ui.window, item, local);
        ASSERT_TRUE(at);
        const QPoint from = at->toPoint();
        QTest::mousePress(&ui.window, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= steps; ++i) QTest::mouseMove(&ui.window, from + by * i / steps);
        QTest::mouseRelease(&ui.window, Qt::LeftButton, Qt::NoModifier, from + by);
        QCoreApplication::processEvents();
    }
    // Scrolls the detail panel so that `item` stands at its top.
    static void scrollTo(test::UiTestWindow& ui, QQuickItem* item) {
        QQuickItem* scroll = test::findItem(ui.window.contentItem(), QStringLiteral("tournament-detail-scroll"));
        ASSERT_TRUE(scroll);
        QQuickItem* content = scroll->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(content);
        // The sections' column places them at the next frame.
        const auto top = [&] { return item->mapToItem(content, QPointF(0, 0)).y() - 8; };
        const auto most = [&] { return scroll->property("contentHeight").toDouble() - scroll->height(); };
        ASSERT_TRUE(test::spinUntil([&] { return top() > 0 && most() > 0; }))
            << top() << " " << most() << " " << scroll->property("contentHeight").toDouble();
        const double y = top();
        const double wanted = std::max(0.0, std::min(y, most()));
        scroll->setProperty("contentY", wanted);
        ASSERT_TRUE(test::spinUntil([&] { return scroll->property("contentY").toDouble() == wanted; }));
    }
    // The screen on one tournament whose details (and list) arrived.
    std::unique_ptr<test::UiTestWindow> open(QSize size, int id, TournamentDetails details) {
        auto ui = std::make_unique<test::UiTestWindow>(size, QByteArray(R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent; initialTournamentId: )") + QByteArray::number(id) + "}");
        EXPECT_TRUE(ui->root);
        if (!ui->root) return ui;
        EXPECT_TRUE(ui->show());
        EXPECT_TRUE(test::spinUntil([&] { return api->details.waiting(); }));
        api->details.answer(std::move(details));
        api->lists.answer(test::standInTournamentList());
        QQuickItem* scroll = find(ui->window.contentItem(), QStringLiteral("tournament-detail-scroll"));
        EXPECT_TRUE(scroll && test::spinUntil([&] { return scroll->isVisible(); }));
        return ui;
    }
    static TournamentsScreenState* stateOf(test::UiTestWindow& ui) {
        return ui.root->property("state").value<TournamentsScreenState*>();
    }
    static void expectNoWarnings(test::UiTestWindow& ui) {
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
};

TEST_F(TournamentRoundViewsTest, TournamentRoundMatchesOfTheStandInRoundAndTheirPaging) {
    auto ui = open(QSize(1280, 900), 9001, test::standInTournamentDetails("9001"));
    QQuickItem* section = find(ui->window.contentItem(), QStringLiteral("tournament-round-matches"));
    ASSERT_TRUE(section);
    EXPECT_EQ(textOf(section, QStringLiteral("tournament-section-title")), "Раунд 2");
    EXPECT_EQ(visibleCount(section, QStringLiteral("tournament-round-match-4")), 5);
    QQuickItem* more = findVisible(section, QStringLiteral("tournament-round-matches-more"));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->property("text").toString(), "Показать ещё 4");
    // The most one-sided first: 15:8 leads, 10:8 is not among the five.
    QQuickItem* first = findVisible(section, QStringLiteral("tournament-round-match-4105"));
    ASSERT_TRUE(first);
    EXPECT_EQ(textOf(first, QStringLiteral("tournament-round-match-position")), "#1");
    EXPECT_FALSE(test::findItem(section, QStringLiteral("tournament-round-match-4100")));
    scrollTo(*ui, section);
    test::saveViewShot(ui->window, QStringLiteral("tournament-round-matches"));

    // The pills on a wide window with room.
    EXPECT_TRUE(findVisible(section, QStringLiteral("tournament-round-stat-caption")));
    scrollTo(*ui, more);
    click(*ui, more);
    ASSERT_TRUE(test::spinUntil([&] { return visibleCount(section, QStringLiteral("tournament-round-match-4")) == 9; }));
    EXPECT_FALSE(more->isVisible());
    expectNoWarnings(*ui);
}


TEST_F(TournamentRoundViewsTest, TournamentRoundNavigatorPickerWithAKeyboardInset) {
    // 300 physical pixels of keyboard at a ratio of 1.
    ViewInsets::instance().setSourceForTesting([](const QQuickWindow*) { return 300.0; });
    auto ui = open(QSize(1280, 1000), 9001, test::standInTournamentDetails("9001"));
    TournamentsScreenState* state = stateOf(*ui);
    ASSERT_TRUE(state);
    QQuickItem* navigator = findVisible(ui->window.contentItem(), QStringLiteral("tournament-round-selector-section"));
    ASSERT_TRUE(navigator);
    EXPECT_EQ(textOf(navigator, QStringLiteral("tournament-round-chip-text")), "Раунд 2");
    EXPECT_EQ(findVisible(navigator, QStringLiteral("tournament-round-next"))->opacity(), 0.45) << "the last round";
    QQuickItem* chip = findVisible(navigator, QStringLiteral("tournament-round-chip"));
    click(*ui, chip);
    QQuickItem* box = findVisible(ui->window.contentItem(), QStringLiteral("tournament-round-picker-sheet"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->height(), 3 * 62) << "the header and two rounds";
    QObject* sheet = box->parentItem();
    while (sheet && !sheet->inherits("QQuickPopupItem")) sheet = sheet->parent();
    ASSERT_TRUE(sheet);
    QObject* popup = sheet->parent();
    ASSERT_TRUE(popup);
    EXPECT_DOUBLE_EQ(popup->property("heights").toMap()["maxHeight"].toDouble(), 700);
    EXPECT_DOUBLE_EQ(popup->property("height").toDouble(), 220) << "the minimum height";
    // It stands on the keyboard and follows it.
    ASSERT_TRUE(test::spinUntil([&] { return popup->property("y").toDouble() == 1000 - 220 - 300; }))
        << popup->property("y").toDouble();
    ViewInsets::instance().setSourceForTesting([](const QQuickWindow*) { return 0.0; });
    ASSERT_TRUE(test::spinUntil([&] { return popup->property("y").toDouble() == 1000 - 220; }))
        << popup->property("y").toDouble();
    EXPECT_DOUBLE_EQ(popup->property("heights").toMap()["maxHeight"].toDouble(), 880);
    EXPECT_TRUE(findVisible(box, QStringLiteral("tournament-round-picker-item-2")));
    EXPECT_TRUE(findVisible(findVisible(box, QStringLiteral("tournament-round-picker-item-2")),
                            QStringLiteral("tournament-round-picker-check")));
    test::saveViewShot(ui->window, QStringLiteral("tournament-round-picker"));

    // Escape closes it without a choice; the focus goes back to the chip.
    QTest::keyClick(&ui->window, Qt::Key_Escape);
    ASSERT_TRUE(test::spinUntil([&] { return !box->isVisible(); }));
    EXPECT_FALSE(api->details.waiting());
    EXPECT_TRUE(chip->hasActiveFocus());

    // Enter on the chip opens it again; a tapped round reloads at it.
    QTest::keyClick(&ui->window, Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return box->isVisible(); }));
    EXPECT_TRUE(test::spinUntil([&] {
        return findVisible(box, QStringLiteral("tournament-round-picker-item-2"))->hasActiveFocus();
    })) << "the shown round takes the focus";
    click(*ui, findVisible(box, QStringLiteral("tournament-round-picker-item-1")));
    ASSERT_TRUE(test::spinUntil([&] { return api->details.waiting(); }));
    EXPECT_EQ(api->details.args.last()[2].toLongLong(), 1);
    api->details.answer(test::standInTournamentDetails("9001", "1"));
    QQuickItem* section = find(ui->window.contentItem(), QStringLiteral("tournament-round-matches"));
    ASSERT_TRUE(test::spinUntil([&] { return textOf(section, QStringLiteral("tournament-section-title")) == "Раунд 1"; }));
    EXPECT_EQ(visibleCount(section, QStringLiteral("tournament-round-match-4")), 5);
    EXPECT_EQ(findVisible(section, QStringLiteral("tournament-round-matches-more"))->property("text").toString(),
              "Показать ещё 5");
    // Finished pairs: the winner on the left, "#1" the 5:0 one.
    QQuickItem* top = findVisible(section, QStringLiteral("tournament-round-match-4002"));
    ASSERT_TRUE(top);
    EXPECT_EQ(textOf(top, QStringLiteral("tournament-round-match-status")), "завершён");

    // The next arrow steps to round 2.
    navigator = findVisible(ui->window.contentItem(), QStringLiteral("tournament-round-selector-section"));
    click(*ui, findVisible(navigator, QStringLiteral("tournament-round-next")));
    ASSERT_TRUE(test::spinUntil([&] { return api->details.waiting(); }));
    EXPECT_EQ(api->details.args.last()[2].toLongLong(), 2);
    expectNoWarnings(*ui);
}

TEST_F(TournamentRoundViewsTest, TournamentPodiumOfTheFinishedTournament) {
    auto ui = open(QSize(1280, 900), 9002, test::standInTournamentDetails("9002"));
    QQuickItem* section = findVisible(ui->window.contentItem(), QStringLiteral("tournament-final-standings"));
    ASSERT_TRUE(section);
    QQuickItem* title = findVisible(section, QStringLiteral("tournament-final-podium-title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), "1 место");
    const bool dark = ui->root->property("palette").toMap()["dark"].toBool();
    EXPECT_EQ(title->property("color").value<QColor>(), QColor(dark ? "#FACC15" : "#D97706"));
    // Pages third, first, second; the first place in the middle.
    QQuickItem* pages[3];
    for (int i = 0; i < 3; ++i) {
        pages[i] = find(section, QStringLiteral("tournamentFinalPodiumPage%1").arg(i));
        ASSERT_TRUE(pages[i]);
    }
    EXPECT_TRUE(test::findItem(pages[0], QStringLiteral("tournament-final-podium-3002")));
    EXPECT_TRUE(test::findItem(pages[1], QStringLiteral("tournament-final-podium-3000")));
    EXPECT_TRUE(test::findItem(pages[2], QStringLiteral("tournament-final-podium-3001")));
    EXPECT_LT(pages[0]->x(), 0) << "the third place peeks in on the left";
    EXPECT_GT(pages[1]->x(), 0);
    QQuickItem* dots = findVisible(section, QStringLiteral("tournament-final-podium-dots"));
    ASSERT_TRUE(dots);
    ASSERT_GE(dots->childItems().size(), 3);
    // The first place's dot in the middle widens (over 180 ms).
    EXPECT_TRUE(test::spinUntil([&] {
        return dots->childItems()[1]->width() == 24 && dots->childItems()[0]->width() == 8;
    }));
    // The other dots in the theme's outline, not its faint divider colour.
    EXPECT_TRUE(test::spinUntil([&] {
        return dots->childItems()[0]->property("color").value<QColor>() == AppColors::palette().outline;
    })) << dots->childItems()[0]->property("color").value<QColor>().name().toStdString();
    QQuickItem* first = findVisible(pages[1], QStringLiteral("tournament-final-podium-3000"));
    // The first place's path scrolls (four opponents); its meta keeps its
    // own title and the year out.
    EXPECT_TRUE(findVisible(first, QStringLiteral("tournament-place-path-scroll-hint")));
    const QString genres = findVisible(first, QStringLiteral("tournament-tag-line-text"))->property("plain").toString();
    EXPECT_EQ(genres, "Жанры: Приключения • Драма");
    EXPECT_EQ(findVisible(first, QStringLiteral("tournament-final-podium-badge-icon"))->property("text").toString(),
              "emoji_events");
    QQuickItem* second = findVisible(pages[2], QStringLiteral("tournament-place-path-panel-3001"));
    ASSERT_TRUE(second) << "room for the inline path";
    EXPECT_FALSE(test::findItem(second, QStringLiteral("tournament-place-path-scroll-hint"))->isVisible())
        << "three opponents";
    // The places below the podium open with the button.
    EXPECT_EQ(textOf(section, QStringLiteral("tournament-final-rest-header-note")), "Позиции ниже топ-3 открываются кнопкой");
    EXPECT_EQ(textOf(section, QStringLiteral("tournament-final-rest-hint-text")),
              "Нажмите кнопку ниже, чтобы открыть следующие 5 мест.");
    EXPECT_EQ(textOf(section, QStringLiteral("tournament-final-results-load-more-text")), "Показать ещё 5 мест");
    EXPECT_EQ(textOf(section, QStringLiteral("tournament-final-results-load-more-shown")), "Показано 3 из 10");
    scrollTo(*ui, section);
    test::saveViewShot(ui->window, QStringLiteral("tournament-podium"));

    // Wide: the pages follow a drag and snap to the nearest.
    QQuickItem* viewport = findVisible(section, QStringLiteral("tournament-final-podium-viewport"));
    ASSERT_TRUE(viewport);
    dragBy(*ui, viewport, QPointF(viewport->width() / 2, 60), QPoint(-240, 0));
    EXPECT_TRUE(test::spinUntil([&] { return title->property("text").toString() == "2 место"; }))
        << title->property("text").toString().toStdString();
    click(*ui, findVisible(section, QStringLiteral("tournament-final-podium-previous")));
    EXPECT_EQ(title->property("text").toString(), "1 место");

    QQuickItem* next = findVisible(section, QStringLiteral("tournament-final-podium-next"));
    QQuickItem* previous = findVisible(section, QStringLiteral("tournament-final-podium-previous"));
    click(*ui, next);
    EXPECT_EQ(title->property("text").toString(), "2 место");
    EXPECT_DOUBLE_EQ(next->opacity(), 0.38);
    click(*ui, next);
    EXPECT_EQ(title->property("text").toString(), "2 место") << "a disabled arrow does nothing";
    // The keyboard steps as well.
    previous->forceActiveFocus();
    QTest::keyClick(&ui->window, Qt::Key_Return);
    QTest::keyClick(&ui->window, Qt::Key_Return);
    EXPECT_EQ(title->property("text").toString(), "3 место");
    EXPECT_DOUBLE_EQ(previous->opacity(), 0.38);

    QQuickItem* loadMore = findVisible(section, QStringLiteral("tournament-final-results-load-more"));
    scrollTo(*ui, loadMore);
    click(*ui, loadMore);
    ASSERT_TRUE(test::spinUntil([&] { return visibleCount(section, QStringLiteral("tournament-final-rest-result-")) == 5; }));
    EXPECT_EQ(textOf(section, QStringLiteral("tournament-final-results-load-more-shown")), "Показано 8 из 10");
    EXPECT_EQ(textOf(section, QStringLiteral("tournament-final-rest-header-note")),
              "Показано 5 из 7 позиций ниже топ-3");
    EXPECT_EQ(title->property("text").toString(), "3 место") << "the same standings keep the page";
    // So does a page reached by a drag.
    scrollTo(*ui, section);
    dragBy(*ui, viewport, QPointF(viewport->width() / 2, 60), QPoint(-240, 0));
    QQuickItem* podium = findVisible(section, QStringLiteral("tournament-final-podium-page"));
    ASSERT_TRUE(test::spinUntil([&] { return title->property("text").toString() == "1 место"; }))
        << title->property("text").toString().toStdString() << " index " << podium->property("index").toInt()
        << " position " << podium->property("position").toDouble();
    loadMore = findVisible(section, QStringLiteral("tournament-final-results-load-more"));
    scrollTo(*ui, loadMore);
    click(*ui, loadMore);
    ASSERT_TRUE(test::spinUntil([&] { return visibleCount(section, QStringLiteral("tournament-final-rest-result-")) == 7; }));
    EXPECT_EQ(title->property("text").toString(), "1 место");
    expectNoWarnings(*ui);
}

TEST_F(TournamentRoundViewsTest, TournamentPodiumCompactSwipesAndMeasures) {
    auto ui = open(QSize(560, 900), 9002, test::standInTournamentDetails("9002"));
    QQuickItem* section = findVisible(ui->window.contentItem(), QStringLiteral("tournament-final-standings"));
    ASSERT_TRUE(section);
    QQuickItem* podium = findVisible(section, QStringLiteral("tournament-final-podium-page"));
    QQuickItem* viewport = findVisible(podium, QStringLiteral("tournament-final-podium-viewport"));
    QQuickItem* title = findVisible(podium, QStringLiteral("tournament-final-podium-title"));
    ASSERT_TRUE(podium && viewport && title);
    ASSERT_TRUE(podium->property("compact").toBool());
    // The measured page gives the viewport its height.
    ASSERT_TRUE(test::spinUntil([&] { return viewport->height() != 430; }));
    QQuickItem* card = findVisible(viewport, QStringLiteral("tournament-final-podium-3000"));
    ASSERT_TRUE(card);
    // Measured again once the card has its final layout.
    EXPECT_TRUE(test::spinUntil([&] { return viewport->height() == std::ceil(card->implicitHeight()); }))
        << viewport->height() << " " << card->implicitHeight();
    // Narrow: the path is a button.
    EXPECT_TRUE(findVisible(card, QStringLiteral("tournament-final-podium-path-button-3000")));
    scrollTo(*ui, section);

    // Over the title link: the cards keep their presses, the swipe is seen.
    auto swipe = [&](QPointF by) {
        dragBy(*ui, viewport, QPointF(viewport->width() / 2, 30), by.toPoint(), 4);
    };
    swipe(QPointF(-40, 0));
    EXPECT_EQ(title->property("text").toString(), "1 место");
    swipe(QPointF(-60, -70));
    EXPECT_EQ(title->property("text").toString(), "1 место") << "more down than across";
    swipe(QPointF(-60, 0));
    EXPECT_EQ(title->property("text").toString(), "2 место");
    swipe(QPointF(60, 0));
    EXPECT_EQ(title->property("text").toString(), "1 место");
    // A new text size drops the measured heights until the pages are
    // measured again.
    podium->setProperty("textScale", 1.2);
    EXPECT_EQ(podium->property("viewportHeight").toDouble(), 430);
    EXPECT_TRUE(test::spinUntil([&] { return podium->property("viewportHeight").toDouble() != 430; }));
    expectNoWarnings(*ui);
}

QVariantMap opponentModel(qint64 id, qint64 round, qint64 post = 0) {
    TournamentOpponentResult o;
    o.opponentEntryId = id;
    o.roundNo = round;
    o.opponentSourcePostId = post;
    o.opponentTitle = QStringLiteral("Соперник %1").arg(id);
    o.result = QStringLiteral("win");
    o.votesFor = 5;
    o.votesAgainst = 3;
    o.percent = 62.5;
    QVariantMap m = tournamentOpponentVariant(o);
    m["resultText"] = tournamentOpponentResultText(o);
    return m;
}

TEST_F(TournamentRoundViewsTest, TournamentRoundDuelSidesStripsAndTheDefeatedSheet) {
    test::UiTestWindow ui(QSize(1000, 800), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    width: 1000
    spacing: 8
    TournamentRoundMatchRow { objectName: "row"; width: 900 }
    TournamentRoundDuelSide { objectName: "bar"; width: 220 }
    TournamentRoundDuelSide { objectName: "box"; width: 260 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    TournamentMatch m = twoEntryPair(77, "finished", 701);
    m.roundNo = 3;
    for (int i = 0; i < 31; ++i) {
        TournamentOpponentResult o;
        o.opponentEntryId = 900 + i;
        o.roundNo = 1 + i % 2;
        o.result = QStringLiteral("win");
        o.opponentTitle = QStringLiteral("Соперник %1").arg(i, 2, 10, QLatin1Char('0'));
        m.entryB->opponents.append(o);
    }
    m.votesA = 3;
    m.votesB = 7;
    m.winnerEntryId = 702;
    const QVariantMap row = tournamentRoundMatchRowVariant(m, 1);
    QQuickItem* rowItem = find(ui.root.get(), QStringLiteral("row"));
    rowItem->setProperty("model", row);
    QCoreApplication::processEvents();

    QQuickItem* duel = findVisible(rowItem, QStringLiteral("tournament-round-duel-77"));
    ASSERT_TRUE(duel);
    // The row's layout places the duel at the next frame.
    ASSERT_TRUE(test::spinUntil([&] { return duel->width() > 0; }));
    EXPECT_FALSE(duel->property("stacked").toBool())
        << "landscape window, room for both: " << duel->property("windowWidth").toDouble() << " x "
        << duel->property("windowHeight").toDouble() << ", " << duel->width();
    QQuickItem* winner = findVisible(duel, QStringLiteral("tournament-round-side-702"));
    QQuickItem* loser = findVisible(duel, QStringLiteral("tournament-round-side-701"));
    ASSERT_TRUE(winner && loser);
    EXPECT_LT(winner->mapToScene(QPointF()).x(), loser->mapToScene(QPointF()).x()) << "the winner stands left";
    EXPECT_EQ(textOf(winner, QStringLiteral("tournament-round-side-label")), "ПОБЕДИТЕЛЬ");
    EXPECT_EQ(textOf(loser, QStringLiteral("tournament-round-side-label")), "ПОБЕЖДЁННЫЙ");
    EXPECT_EQ(findVisible(winner, QStringLiteral("tournament-round-side-percent-702"))->property("text").toString(),
              "70.0%");
    EXPECT_GE(winner->height(), 148) << "earlier wins: the roomy minimum";
    // 30 of the 31 wins, 3 avatars on a strip of about 200, the rest as +N.
    QQuickItem* strip = findVisible(winner, QStringLiteral("tournament-earlier-wins"));
    ASSERT_TRUE(strip);
    const int avatars = strip->property("avatars").toInt();
    EXPECT_EQ(avatars, tournament_rounds::earlierWinsAvatars(strip->width()));
    EXPECT_EQ(textOf(strip, QStringLiteral("tournament-earlier-wins-more")).isEmpty(), false);
    EXPECT_EQ(strip->property("leftOut").toInt(), 30 - avatars);
    test::saveViewShot(ui.window, QStringLiteral("tournament-round-duel"));

    // The side with earlier wins opens the defeated opponents sheet.
    click(ui, winner);
    QQuickItem* sheet = findVisible(ui.window.contentItem(), QStringLiteral("tournament-defeated-opponents-list-702"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(visibleCount(sheet, QStringLiteral("tournament-defeated-opponent-9")), 30);
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    ASSERT_TRUE(test::spinUntil([&] { return !test::findItem(ui.window.contentItem(), QStringLiteral("tournament-defeated-opponents-list-702")); }));

    // Compact sides in a 1000 window: a bar below at 220, a box beside at 260.
    const QVariantMap left = row["duel"].toMap()["left"].toMap();
    for (const char* name : {"bar", "box"}) find(ui.root.get(), QString::fromLatin1(name))->setProperty("model", left);
    QCoreApplication::processEvents();
    QQuickItem* bar = findVisible(find(ui.root.get(), QStringLiteral("bar")), QStringLiteral("tournament-round-side-percent-702"));
    QQuickItem* box = findVisible(find(ui.root.get(), QStringLiteral("box")), QStringLiteral("tournament-round-side-percent-702"));
    ASSERT_TRUE(bar && box);
    EXPECT_TRUE(test::spinUntil([&] { return bar->width() > 150 && box->width() == 76; }))
        << bar->width() << " " << box->width();
    EXPECT_EQ(bar->height(), 30);
    EXPECT_TRUE(findVisible(find(ui.root.get(), QStringLiteral("box")), QStringLiteral("tournament-round-side-heading-702")));
    expectNoWarnings(ui);
}

// Long texts beside the poster wrap in the room left to them: the poster
// keeps its size and its medal never lies over the title.
TEST_F(TournamentRoundViewsTest, TournamentPodiumCardKeepsItsPosterBesideLongTexts) {
    test::UiTestWindow ui(QSize(1000, 700), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    TournamentPodiumCard { objectName: "wide"; width: 760; windowWidth: 1000 }
    TournamentPodiumCard { objectName: "medium"; width: 460; windowWidth: 1000 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    TournamentEntry e;
    e.id = 41;
    e.sourcePostId = 7;
    e.title = QStringLiteral("Ветер над равниной, который дует над бескрайними полями и тихими реками");
    e.subtitle = QStringLiteral("ТВ, весна 2025, двадцать четыре серии по двадцать четыре минуты");
    e.meta = Json::parse(R"({"genres": "Приключения, Драма, Повседневность, Фэнтези, Романтика",
                             "themes": "Путешествие, Дружба, Взросление, Природа, Музыка"})");
    e.score = 10;
    e.wins = 5;
    e.buchholz = 20;
    e.votesFor = 10;
    const QVariantMap model = tournamentStandingEntryVariant(e, 1);
    struct Case {
        const char* name;
        double poster;  // the poster block's width
    };
    // The first card grows from medium to wide, as when the window widens.
    QQuickItem* grown = find(ui.root.get(), QStringLiteral("wide"));
    grown->setWidth(460);
    grown->setProperty("entry", model);
    QCoreApplication::processEvents();
    ASSERT_TRUE(test::spinUntil([&] { return find(grown, QStringLiteral("tournament-final-podium-poster-41"))->width() == 96; }));
    grown->setWidth(760);
    for (const Case& c : {Case{"wide", 130}, Case{"medium", 96}}) {
        SCOPED_TRACE(c.name);
        QQuickItem* card = find(ui.root.get(), QString::fromLatin1(c.name));
        card->setProperty("entry", model);
        QQuickItem* poster = find(card, QStringLiteral("tournament-final-podium-poster-41"));
        QQuickItem* tap = find(card, QStringLiteral("tournament-title-link-tap"));
        QQuickItem* texts = tap ? tap->parentItem() : nullptr;  // the title
        QQuickItem* badge = find(card, QStringLiteral("tournament-final-podium-badge"));
        ASSERT_TRUE(poster && texts && badge);
        // The layout follows at its next polish.
        EXPECT_TRUE(test::spinUntil([&] { return poster->width() == c.poster; })) << poster->width();
        const double badgeRight = badge->mapToItem(card, QPointF(badge->width(), 0)).x();
        EXPECT_GT(texts->mapToItem(card, QPointF(0, 0)).x(), badgeRight) << "the medal lies over the title";
        EXPECT_LE(texts->mapToItem(card, QPointF(texts->width(), 0)).x(), card->width()) << "the title runs past the card";
    }
    expectNoWarnings(ui);
}

// A window that widens turns the podium's cards from medium to wide: the
// poster block grows with its poster.
TEST_F(TournamentRoundViewsTest, TournamentPodiumCardsFollowTheWindowWidth) {
    auto ui = open(QSize(700, 900), 9002, test::standInTournamentDetails("9002"));
    QQuickItem* section = findVisible(ui->window.contentItem(), QStringLiteral("tournament-final-standings"));
    ASSERT_TRUE(section);
    QQuickItem* card = findVisible(section, QStringLiteral("tournament-final-podium-3000"));
    ASSERT_TRUE(card);
    QQuickItem* poster = find(card, QStringLiteral("tournament-final-podium-poster-3000"));
    ASSERT_TRUE(poster);
    struct Case {
        QSize window;
        QString kind;
        double block;  // the poster block's width
    };
    for (const Case& c : {Case{{700, 900}, "medium", 96}, Case{{1280, 900}, "wide", 130},
                          Case{{700, 900}, "medium", 96}, Case{{1600, 900}, "wide", 130}}) {
        SCOPED_TRACE(c.window.width());
        ui->window.resize(c.window);
        ASSERT_TRUE(test::spinUntil([&] { return card->property("layoutKind").toString() == c.kind; }))
            << card->width();
        EXPECT_TRUE(test::spinUntil([&] { return poster->width() == c.block; })) << poster->width();
    }
    expectNoWarnings(*ui);
}

// The defeated opponents sheet is held anywhere: pulled up it grows to at
// most 88 %, pulled down it stops at 30 % and goes away only when pulled on
// past that stop; its list scrolls only once the sheet stands at its top.
TEST_F(TournamentRoundViewsTest, TournamentDefeatedSheetDragsAnywhere) {
    test::UiTestWindow ui(QSize(800, 1000), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Item {
    anchors.fill: parent
    TournamentDefeatedOpponentsOpener { objectName: "opener" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QVariantList opponents;
    for (int i = 1; i <= 30; ++i) opponents.append(opponentModel(i, i, 1000 + i));
    const QVariantMap entry{{"id", 5}, {"title", "Ветер"}};
    struct Case {
        const char* what;
        bool onRow;       // from the middle of the first row, else the top band's left end
        int dy;           // the pull
        double fraction;  // of the open sheet afterwards; < 0: closed
    };
    const Case cases[] = {
        {"up by 120 by the band", false, -120, 0.70},
        {"up by 120 by a row", true, -120, 0.70},
        {"up past the highest stop", true, -600, 0.88},
        {"down to the lowest stop and 20 more", false, 300, 0.30},
        {"down 80 past the lowest stop", true, 360, -1},
    };
    QQuickItem* opener = find(ui.root.get(), QStringLiteral("opener"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVariant sheetVar;
        ASSERT_TRUE(QMetaObject::invokeMethod(opener, "showTournamentDefeatedOpponentsSheet", Q_RETURN_ARG(QVariant, sheetVar),
                                              Q_ARG(QVariant, entry), Q_ARG(QVariant, opponents)));
        QPointer<QObject> sheet = sheetVar.value<QObject*>();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(test::spinUntil([&] { return sheet->property("opened").toBool(); }));
        QQuickItem* ground = findVisible(ui.window.contentItem(), QStringLiteral("tournament-defeated-opponents-sheet-5"));
        QQuickItem* row = findVisible(ui.window.contentItem(), QStringLiteral("tournament-defeated-opponent-1"));
        QQuickItem* list = findVisible(ui.window.contentItem(), QStringLiteral("tournament-defeated-opponents-list-5"));
        ASSERT_TRUE(ground && row && list);
        EXPECT_FALSE(list->property("interactive").toBool()) << "below the highest stop the sheet takes the pull";
        // The band's left end lies far from the small handle in the middle.
        if (c.onRow) dragBy(ui, row, QPointF(row->width() / 2, row->height() / 2), QPoint(0, c.dy), 12);
        else dragBy(ui, ground, QPointF(20, 15), QPoint(0, c.dy), 12);
        if (c.fraction < 0) {
            EXPECT_TRUE(test::spinUntil([&] { return !sheet || !sheet->property("visible").toBool(); }));
            continue;
        }
        // The handler may take the first few pixels as its start threshold.
        EXPECT_NEAR(sheet->property("fraction").toDouble(), c.fraction, 0.015);
        EXPECT_TRUE(sheet->property("visible").toBool()) << "a pull is no choice";
        EXPECT_EQ(list->property("interactive").toBool(), c.fraction >= 0.88) << "thirty rows scroll at the top stop";
        QTest::keyClick(&ui.window, Qt::Key_Escape);
        ASSERT_TRUE(test::spinUntil([&] { return !sheet; }));
    }
    // A click on a linked row is still a choice.
    QVariant sheetVar;
    ASSERT_TRUE(QMetaObject::invokeMethod(opener, "showTournamentDefeatedOpponentsSheet", Q_RETURN_ARG(QVariant, sheetVar),
                                          Q_ARG(QVariant, entry), Q_ARG(QVariant, opponents)));
    QPointer<QObject> sheet = sheetVar.value<QObject*>();
    ASSERT_TRUE(sheet);
    QSignalSpy chosen(sheet, SIGNAL(chosen(QVariant)));
    ASSERT_TRUE(test::spinUntil([&] { return sheet->property("opened").toBool(); }));
    click(ui, findVisible(ui.window.contentItem(), QStringLiteral("tournament-defeated-opponent-2")));
    ASSERT_TRUE(test::spinUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chosen.first().first().toMap().value("opponentEntryId").toLongLong(), 2);
    expectNoWarnings(ui);
}

TEST_F(TournamentRoundViewsTest, TournamentPlacePathArrangementsAndStatsGrid) {
    test::UiTestWindow ui(QSize(600, 900), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    width: 600
    spacing: 4
    TournamentPlacePath { objectName: "wide"; width: 420 }
    TournamentPlacePath { objectName: "narrow"; width: 419 }
    TournamentPlacePath { objectName: "empty"; width: 420 }
    TournamentRoundStatsGrid { objectName: "grid"; width: 300; windowWidth: 1200 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const QVariantMap entry{{"id", 5}, {"title", "Ветер"}};
    QVariantList four;
    for (int i = 1; i <= 4; ++i) four.append(opponentModel(i, i, i == 1 ? 1001 : 0));
    for (const char* name : {"wide", "narrow", "empty"}) {
        QQuickItem* path = find(ui.root.get(), QString::fromLatin1(name));
        path->setProperty("entry", entry);
        path->setProperty("opponents", QString::fromLatin1(name) == "empty" ? QVariantList{} : four);
    }
    QCoreApplication::processEvents();
    QQuickItem* wide = find(ui.root.get(), QStringLiteral("wide"));
    EXPECT_TRUE(findVisible(wide, QStringLiteral("tournament-place-path-panel-5")));
    EXPECT_EQ(wide->height(), 124) << "unbounded in a column";
    EXPECT_TRUE(findVisible(wide, QStringLiteral("tournament-place-path-scroll-hint")));
    EXPECT_EQ(find(wide, QStringLiteral("tournament-place-path-scrollbar"))->property("policy").toInt(), 2)
        << "always on with four";
    // One controller: the bar follows the list and moves it back.
    QQuickItem* rows = find(wide, QStringLiteral("tournament-place-path-rows"));
    QQuickItem* scrollBar = find(wide, QStringLiteral("tournament-place-path-scrollbar"));
    ASSERT_TRUE(rows && scrollBar);
    // The list lays its rows out when the window polishes, which a busy
    // machine may not have done yet.
    ASSERT_TRUE(test::spinUntil([&] { return rows->property("contentHeight").toDouble() > rows->height(); }))
        << "four rows overflow the panel: " << rows->property("contentHeight").toDouble() << " in " << rows->height();
    const double extent = rows->property("contentHeight").toDouble() - rows->height();
    rows->setProperty("contentY", extent);
    EXPECT_NEAR(scrollBar->property("position").toDouble() + scrollBar->property("size").toDouble(), 1.0, 0.01);
    scrollBar->setProperty("position", 0.0);
    EXPECT_NEAR(rows->property("contentY").toDouble(), 0.0, 0.5);
    EXPECT_EQ(textOf(wide, QStringLiteral("tournament-opponent-result-text")), "R1 • 62.5% (5)");
    QQuickItem* narrow = find(ui.root.get(), QStringLiteral("narrow"));
    EXPECT_TRUE(findVisible(narrow, QStringLiteral("tournament-final-podium-path-button-5")));
    QQuickItem* empty = find(ui.root.get(), QStringLiteral("empty"));
    EXPECT_TRUE(findVisible(empty, QStringLiteral("tournament-place-path-empty")));
    EXPECT_FALSE(test::findItem(empty, QStringLiteral("tournament-final-podium-path-button-5"))->isVisible());
    // Three opponents: no hint, the scroll bar as needed.
    wide->setProperty("opponents", four.mid(0, 3));
    QCoreApplication::processEvents();
    EXPECT_FALSE(test::findItem(wide, QStringLiteral("tournament-place-path-scroll-hint"))->isVisible());
    EXPECT_NE(find(wide, QStringLiteral("tournament-place-path-scrollbar"))->property("policy").toInt(), 2);
    // The window below 600 makes every path a button.
    wide->setProperty("windowWidth", 599);
    QCoreApplication::processEvents();
    EXPECT_TRUE(findVisible(wide, QStringLiteral("tournament-final-podium-path-button-5")));

    // Five stats: cards in two columns with the fifth full width, one
    // column below 220, pills on a wide window with room.
    QQuickItem* grid = find(ui.root.get(), QStringLiteral("grid"));
    QVariantList stats;
    for (int i = 0; i < 5; ++i)
        stats.append(QVariantMap{{"icon", "percent"}, {"value", QString::number(i)}, {"label", "l"}, {"caption", "c"}});
    grid->setProperty("stats", stats);
    QCoreApplication::processEvents();
    EXPECT_EQ(find(grid, QStringLiteral("tournament-round-stat-0"))->width(), 146);
    EXPECT_EQ(find(grid, QStringLiteral("tournament-round-stat-4"))->width(), 300);
    grid->setWidth(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(find(grid, QStringLiteral("tournament-round-stat-0"))->width(), 200);
    grid->setWidth(800);
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleCount(grid, QStringLiteral("tournament-round-stat-caption")), 5);
    EXPECT_FALSE(test::findItem(grid, QStringLiteral("tournament-round-stat-0")));
    expectNoWarnings(ui);
}


// The app's text scale reaches the podium cards and the round's stat cards;
// a narrow podium card and every stat card stop it at 1.18.
TEST_F(TournamentRoundViewsTest, PodiumAndStatCardsCapTheTextScale) {
    test::UiTestWindow ui(QSize(900, 900), R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments
AppLayoutScope {
    objectName: "scope"
    anchors.fill: parent
    fontScale: 1.5
    Column {
        width: 900
        TournamentPodiumCard { objectName: "narrow"; width: 280; compact: true }
        TournamentPodiumCard { objectName: "medium"; width: 400; compact: true }
        TournamentRoundStatCard { objectName: "stat"; width: 200 }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const QVariantMap entry{{"id", 5}, {"title", "Ветер"}, {"scoreText", "3 очков"}, {"opponents", QVariantList{}}};
    QQuickItem* narrow = find(ui.root.get(), QStringLiteral("narrow"));
    QQuickItem* medium = find(ui.root.get(), QStringLiteral("medium"));
    QQuickItem* stat = find(ui.root.get(), QStringLiteral("stat"));
    ASSERT_TRUE(narrow && medium && stat);
    narrow->setProperty("entry", entry);
    medium->setProperty("entry", entry);
    stat->setProperty("stat", QVariantMap{{"icon", "percent"}, {"value", "12"}, {"label", "пар"}});
    QCoreApplication::processEvents();
    const auto pixels = [&](QQuickItem* root, const char* name) {
        QQuickItem* item = findVisible(root, QString::fromLatin1(name));
        return item ? item->property("font").value<QFont>().pixelSize() : -1;
    };
    struct Case {
        double fontScale;
        int narrowPill, mediumPill, statValue, statLabel;
    };
    for (const Case& c : {Case{1.5, 13, 17, 21, 14}, Case{1.1, 12, 12, 20, 13}, Case{1.0, 11, 11, 18, 12}}) {
        SCOPED_TRACE(c.fontScale);
        ui.root->setProperty("fontScale", c.fontScale);
        QCoreApplication::processEvents();
        EXPECT_EQ(pixels(narrow, "tournament-info-pill-text"), c.narrowPill);
        EXPECT_EQ(pixels(medium, "tournament-info-pill-text"), c.mediumPill);
        EXPECT_EQ(pixels(stat, "tournament-round-stat-value"), c.statValue);
        EXPECT_EQ(pixels(stat, "tournament-round-stat-label"), c.statLabel);
    }
    expectNoWarnings(ui);
}

// A side's heading keeps its size whatever the app's text scale; its title
// follows the scale.
TEST_F(TournamentRoundViewsTest, RoundDuelSideHeadingIsNotEnlargedByTheTextScale) {
    test::UiTestWindow ui(QSize(1000, 600), R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments
AppLayoutScope {
    anchors.fill: parent
    fontScale: 1.0
    Column {
        width: 1000
        TournamentRoundDuelSide { objectName: "roomy"; width: 420 }
        TournamentRoundDuelSide { objectName: "compact"; width: 300 }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    TournamentMatch m = twoEntryPair(78, "active", 801);
    m.votesA = 3;
    m.votesB = 1;
    const QVariantMap duel = tournamentRoundMatchRowVariant(m, 1)["duel"].toMap();
    QQuickItem* roomy = findVisible(ui.root.get(), QStringLiteral("roomy"));
    QQuickItem* compact = findVisible(ui.root.get(), QStringLiteral("compact"));
    ASSERT_TRUE(roomy && compact);
    roomy->setProperty("model", duel["left"]);
    compact->setProperty("model", duel["right"]);
    QCoreApplication::processEvents();
    ASSERT_FALSE(roomy->property("compact").toBool());
    ASSERT_TRUE(compact->property("compact").toBool());
    const auto pixels = [&](QQuickItem* side, const char* name) {
        QQuickItem* item = findVisible(side, QString::fromLatin1(name));
        return item ? item->property("font").value<QFont>().pixelSize() : -1;
    };
    const int title = pixels(roomy, "tournament-round-side-title");
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        ui.root->setProperty("fontScale", scale);
        QCoreApplication::processEvents();
        EXPECT_EQ(pixels(roomy, "tournament-round-side-label"), 11);
        EXPECT_EQ(pixels(compact, "tournament-round-side-label"), 11);
        if (scale > 1) EXPECT_GT(pixels(roomy, "tournament-round-side-title"), title) << "the title follows the scale";
    }
    expectNoWarnings(ui);
}

TEST(TournamentTextScale, WithinItsCap) {
    EXPECT_DOUBLE_EQ(tournamentTextScaleWithin(1.5, 1.18), 1.18);
    EXPECT_DOUBLE_EQ(tournamentTextScaleWithin(0.9, 1.18), 0.9);
    EXPECT_DOUBLE_EQ(tournamentTextScaleWithin(2, std::numeric_limits<double>::infinity()), 2);
    EXPECT_DOUBLE_EQ(tournamentTextScaleWithin(std::nan(""), 1.18), 1);
    EXPECT_DOUBLE_EQ(tournamentTextScaleWithin(-1, 1.18), 1);
}

// The podium follows new standings only when their entries, places or
// source posts change; the same standings keep the page shown.
class TournamentFinalPodiumUpdate : public TournamentRoundViewsTest {
protected:
    static TournamentEntry placed(qint64 id, qint64 rank, qint64 post) {
        TournamentEntry e;
        e.id = id;
        e.rankPos = rank;
        e.sourcePostId = post;
        e.title = QStringLiteral("E%1").arg(id);
        return e;
    }
    static QVariant placesOf(const QList<TournamentEntry>& entries) {
        return tournamentFinalPlacesVariant(9, tournamentFinalPlaces(entries, std::nullopt));
    }
    int pageKeys(QQuickItem* podium) const {
        int n = 0;
        visit(podium, [&](QQuickItem* i) {
            if (i->objectName().startsWith(QLatin1String("tournamentFinalPodiumPage"))) ++n;
        });
        return n;
    }
};

TEST_F(TournamentFinalPodiumUpdate, StartPagesAndSignatures) {
    test::UiTestWindow ui({900, 700}, R"(
import QtQuick
import Quorvinel.Games.Tournaments
Item {
    anchors.fill: parent
    TournamentFinalPodiumPage { width: 900 }
}
)");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* podium = test::findItem(ui.root.get(), QStringLiteral("tournament-final-podium-page"));
    ASSERT_TRUE(podium);
    const QList<TournamentEntry> three{placed(1, 1, 11), placed(2, 2, 12), placed(3, 3, 13)};

    podium->setProperty("places", placesOf({placed(1, 1, 11), placed(2, 2, 12)}));
    EXPECT_EQ(podium->property("index").toInt(), 0) << "two entries";
    ASSERT_TRUE(test::spinUntil([&] { return pageKeys(podium) == 2; }));

    podium->setProperty("places", placesOf(three));
    EXPECT_EQ(podium->property("index").toInt(), 1) << "three entries: the winner in the middle";
    ASSERT_TRUE(test::spinUntil([&] { return pageKeys(podium) == 3; }));
    QMetaObject::invokeMethod(podium, "stepPage", Q_ARG(QVariant, 1));
    ASSERT_EQ(podium->property("index").toInt(), 2);
    podium->setProperty("measuredHeights", QVariantMap{{"2", 390}});

    podium->setProperty("places", placesOf(three));  // a rebuild with the same standings
    EXPECT_EQ(podium->property("index").toInt(), 2);
    EXPECT_FALSE(podium->property("measuredHeights").toMap().isEmpty());

    const struct {
        const char* what;
        QList<TournamentEntry> entries;
    } changes[] = {
        {"another order", {placed(2, 1, 12), placed(1, 2, 11), placed(3, 3, 13)}},
        {"another source post", {placed(2, 1, 12), placed(1, 2, 11), placed(3, 3, 99)}},
        {"another entry", {placed(2, 1, 12), placed(1, 2, 11), placed(4, 3, 99)}},
    };
    for (const auto& c : changes) {
        QMetaObject::invokeMethod(podium, "stepPage", Q_ARG(QVariant, -1));
        podium->setProperty("measuredHeights", QVariantMap{{"0", 390}});
        podium->setProperty("places", placesOf(c.entries));
        EXPECT_EQ(podium->property("index").toInt(), 1) << c.what;
        EXPECT_DOUBLE_EQ(podium->property("position").toDouble(), 1) << c.what;
        EXPECT_TRUE(podium->property("measuredHeights").toMap().isEmpty()) << c.what;
    }
    // The page dots animate for 180 ms: let them end before the window goes.
    test::spinFor(std::chrono::milliseconds(600));
    expectNoWarnings(ui);
}

}  // namespace
}  // namespace quorvinel
