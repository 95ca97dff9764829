// The landing's featured card: the values derived from the tournament record,
// and the card over a window in both layouts with its actions.

#include "fake_tournament_api.h"

#include "games/tournaments/screen/tournament_featured.h"

#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/quick_test_window.h"
#include "support/fresh_services.h"
#include "support/look_check.h"
#include "support/mouse_clicks.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>


namespace quorvinel {
namespace {

Tournament featured(const char* status) {
    Tournament t;
    t.id = 77;
    t.status = QString::fromUtf8(status);
    t.title = QStringLiteral("  Лучшее аниме 2026 года ");
    t.entityType = QStringLiteral("anime");
    t.entriesCount = 999;
    t.currentRound = 3;
    t.roundsTotal = 7;
    t.participantsCount = 12345;
    t.votesCount = 1000;
    t.yearFrom = 2020;
    t.yearTo = 2026;
    t.leader = TournamentEntryRef{3000, 1001, QStringLiteral("Ветер над равниной"), QString()};
    return t;
}

QStringList pillLabels(const QVariantMap& m) {
    QStringList out;
    for (const QVariant& p : m.value("pills").toList()) out << p.toMap().value("label").toString();
    return out;
}

TEST(TournamentFeatured, StatusDrivesFlagsPillsAndActions) {
    struct Case {
        const char* status;
        bool active, canSubscribe, finished;
        const char* statusPill;
        const char* main;
        const char* narrow;
        const char* third;
        const char* badge;
        const char* leaderButton;
    };
    const Case cases[] = {
        {"active", true, true, false, "Активен", "Участвовать", "Участвовать", "До конца раунда", "ЛИДЕР СЕЙЧАС",
         "Смотреть лидеров"},
        {"paused", false, true, false, "Пауза", "Смотреть результаты", "Смотреть\nрезультаты", "Статус турнира",
         "ЛИДЕР СЕЙЧАС", "Смотреть лидеров"},
        {"finished", false, false, true, "Завершён", "Смотреть результаты", "Смотреть\nрезультаты", "Статус турнира",
         "ПОБЕДИТЕЛЬ", "Смотреть победителя"},
        {"draft", false, false, false, "Черновик", "Смотреть результаты", "Смотреть\nрезультаты", "Статус турнира",
         "ЛИДЕР СЕЙЧАС", "Смотреть лидеров"},
        // Comparisons are exact: a differently cased status is none of them.
        {"Active", false, false, false, "Active", "Смотреть результаты", "Смотреть\nрезультаты", "Статус турнира",
         "ЛИДЕР СЕЙЧАС", "Смотреть лидеров"},
    };
    for (const Case& c : cases) {
        const QVariantMap m = tournamentFeaturedModel(featured(c.status), QStringLiteral("ru"));
        EXPECT_EQ(m.value("active").toBool(), c.active) << c.status;
        EXPECT_EQ(m.value("canSubscribe").toBool(), c.canSubscribe) << c.status;
        EXPECT_EQ(m.value("finished").toBool(), c.finished) << c.status;
        EXPECT_EQ(pillLabels(m).value(0), QString::fromUtf8(c.statusPill)) << c.status;
        EXPECT_EQ(m.value("mainLabel").toString(), QString::fromUtf8(c.main)) << c.status;
        EXPECT_EQ(m.value("narrowLabel").toString(), QString::fromUtf8(c.narrow)) << c.status;
        EXPECT_EQ(m.value("thirdLabel").toString(), QString::fromUtf8(c.third)) << c.status;
        EXPECT_EQ(m.value("leaderBadge").toString(), QString::fromUtf8(c.badge)) << c.status;
        EXPECT_EQ(m.value("leaderButton").toString(), QString::fromUtf8(c.leaderButton)) << c.status;
    }
}

TEST(TournamentFeatured, TitleCountsRoundAndLeader) {
    Tournament t = featured("active");
    QVariantMap m = tournamentFeaturedModel(t, QStringLiteral("ru"));
    EXPECT_EQ(m.value("title").toString(), "Лучшее аниме 2026 года");
    EXPECT_EQ(pillLabels(m).mid(1, 1), QStringList{"Аниме"});
    EXPECT_EQ(m.value("entriesValue").toString(), "999");
    EXPECT_EQ(m.value("roundValue").toString(), "Раунд 3/7");
    EXPECT_EQ(m.value("participants").toString(), "12 345");
    EXPECT_EQ(m.value("votes").toString(), "1 000");
    EXPECT_EQ(m.value("leaderName").toString(), "Ветер над равниной");
    EXPECT_TRUE(m.value("showYears").toBool());
    EXPECT_EQ(m.value("pictureKind").toString(), "none") << "no image: the hero's gradient";

    t.title = QStringLiteral("   ");
    t.entityType = QStringLiteral("director");
    t.entriesCount = 1000;
    t.leader->title = QStringLiteral(" ");
    t.yearFrom = t.yearTo = 0;
    m = tournamentFeaturedModel(t, QStringLiteral("ru"));
    EXPECT_EQ(m.value("title").toString(), "Турнир");
    EXPECT_EQ(pillLabels(m).value(1), "Режиссёры");
    EXPECT_EQ(m.value("entriesValue").toString(), "1.0K");
    EXPECT_EQ(m.value("leaderName").toString(), "Лидер определится по итогам раунда");
    EXPECT_FALSE(m.value("showYears").toBool()) << "all years: no capsule";
    t.leader.reset();
    EXPECT_EQ(tournamentFeaturedModel(t, QStringLiteral("ru")).value("leaderName").toString(),
              "Лидер определится по итогам раунда");

    struct Round {
        qint64 current, total;
        const char* text;
    };
    for (const Round& r : {Round{0, 7, "Раунд —"}, Round{2, 0, "Раунд 2"}, Round{3, 7, "Раунд 3/7"}}) {
        t.currentRound = r.current;
        t.roundsTotal = r.total;
        EXPECT_EQ(tournamentFeaturedRoundValue(t), QString::fromUtf8(r.text)) << r.current << '/' << r.total;
    }
    EXPECT_EQ(tournamentFeaturedNarrowLabel(QStringLiteral("Результаты"), false), "Результаты") << "no space: one line";
}

class TournamentFeaturedViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        TournamentApi::setForTesting(api);
        test::useSoftwareRendering();
        qputenv("QUORVINEL_ANIMATIONS", "0");
    }
    void TearDown() override {
        qunsetenv("QUORVINEL_ANIMATIONS");
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }
    // Both layouts carry the same keys: the one that counts is the shown one.
    static QQuickItem* visibleItem(QQuickItem* root, const QString& name) {
        if (!root || !root->isVisible()) return nullptr;
        if (root->objectName() == name) return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = visibleItem(child, name)) return found;
        return nullptr;
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
};

TEST_F(TournamentFeaturedViewTest, BothLayoutsAndTheirActions) {
    test::UiTestWindow ui(QSize(1000, 760), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Rectangle {
    width: 1000; height: 760
    color: "#0B1020"
    property int toggled: 0
    property int opened: 0
    property int leader: 0
    property alias card: featuredCard
    TournamentFeaturedCard {
        id: featuredCard
        x: 20; y: 20; width: 960
        onToggleNotifications: parent.toggled += 1
        onOpenTournament: parent.opened += 1
        onLeaderAction: parent.leader += 1
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* card = qobject_cast<QQuickItem*>(ui.root->property("card").value<QObject*>());
    ASSERT_TRUE(card);
    card->setProperty("model", tournamentFeaturedModel(featured("active"), QStringLiteral("ru")));
    card->setProperty("palette", tournamentLandingPalette(true));
    card->setProperty("roundText", QStringLiteral("2 д 4 ч"));
    QCoreApplication::processEvents();
    EXPECT_EQ(card->objectName(), "tournament-featured-77");
    EXPECT_EQ(card->height(), 328);
    for (const char* key : {"tournament-featured-metrics-77", "tournament-featured-action-77", "tournament-notification-77",
                            "tournament-featured-leader-77", "tournament-leaders-action-77"})
        EXPECT_TRUE(visibleItem(card, QString::fromUtf8(key))) << key;
    EXPECT_FALSE(visibleItem(card, "tournament-featured-action-label-77")) << "wide row has no narrow label";
    test::saveViewShot(ui.window, QStringLiteral("tournament-featured-card"));

    test::click(ui.window, visibleItem(card, "tournament-notification-77"));
    test::click(ui.window, visibleItem(card, "tournament-featured-action-77"));
    test::click(ui.window, visibleItem(card, "tournament-leaders-action-77"));
    EXPECT_EQ(ui.root->property("toggled").toInt(), 1);
    EXPECT_EQ(ui.root->property("opened").toInt(), 1);
    EXPECT_EQ(ui.root->property("leader").toInt(), 1);

    // Compact on a narrow screen: the two-line label; a finished tournament's
    // toggle does nothing, a busy one shows its spinner.
    card->setProperty("model", tournamentFeaturedModel(featured("finished"), QStringLiteral("ru")));
    card->setProperty("wide", false);
    card->setWidth(380);
    card->setProperty("screenWidth", 400);
    QCoreApplication::processEvents();
    EXPECT_GT(card->height(), 210);
    QQuickItem* label = visibleItem(card, "tournament-featured-action-label-77");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("text").toString(), "Смотреть\nрезультаты");
    EXPECT_FALSE(visibleItem(card, "tournament-leaders-action-77")) << "the side panel's button is wide only";
    test::saveViewShot(ui.window, QStringLiteral("tournament-featured-card-compact"));
    test::click(ui.window, visibleItem(card, "tournament-notification-77"));
    EXPECT_EQ(ui.root->property("toggled").toInt(), 1);
    card->setProperty("model", tournamentFeaturedModel(featured("active"), QStringLiteral("ru")));
    card->setProperty("busy", true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(visibleItem(card, "tournament-notification-busy"));
    test::click(ui.window, visibleItem(card, "tournament-notification-77"));
    EXPECT_EQ(ui.root->property("toggled").toInt(), 1) << "no second request while one is in flight";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(TournamentFeaturedViewTest, LandingPiecesOverTheBackdrop) {
    test::UiTestWindow ui(QSize(900, 300), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Item {
    id: root
    width: 900; height: 300
    property var palette: ({})
    property var featured: ({})
    property int created: 0
    property int chips: 0
    property alias create: createButton
    property alias chip: activeChip
    TournamentLandingBackdrop { anchors.fill: parent; model: parent.featured; palette: parent.palette }
    Column {
        x: 20; y: 20; spacing: 14
        Row {
            spacing: 10
            TournamentCreateButton { id: createButton; palette: root.palette; onCreate: root.created += 1 }
            TournamentLandingChip { id: activeChip; label: "Активные"; icon: "bolt"; selected: true; palette: root.palette; onTapped: root.chips += 1 }
            TournamentLandingChip { label: "Завершённые"; palette: root.palette; onTapped: root.chips += 1 }
        }
        Row {
            spacing: 10
            TournamentSecondaryTag { text: "Активен"; highlighted: true }
            TournamentSecondaryTag { text: "Аниме" }
            TournamentSecondaryMetaLine { icon: "how_to_vote"; text: "12 345"; palette: root.palette }
        }
    }
})");
    ASSERT_TRUE(ui.root);
    ui.root->setProperty("palette", tournamentLandingPalette(true));
    ui.root->setProperty("featured", tournamentFeaturedModel(featured("active"), QStringLiteral("ru")));
    ASSERT_TRUE(ui.show());
    EXPECT_TRUE(test::findItem(ui.root.get(), "tournament-landing-backdrop"));
    auto* create = qobject_cast<QQuickItem*>(ui.root->property("create").value<QObject*>());
    auto* chip = qobject_cast<QQuickItem*>(ui.root->property("chip").value<QObject*>());
    ASSERT_TRUE(create && chip);
    EXPECT_EQ(create->objectName(), "tournament-create-action");
    EXPECT_GT(create->width(), 44);
    EXPECT_LE(create->width(), 220);
    test::saveViewShot(ui.window, QStringLiteral("tournament-landing-parts"));
    test::click(ui.window, create);
    test::click(ui.window, chip);
    EXPECT_EQ(ui.root->property("created").toInt(), 1);
    EXPECT_EQ(ui.root->property("chips").toInt(), 1);
    create->setProperty("compact", true);
    QCoreApplication::processEvents();
    EXPECT_EQ(create->width(), 44) << "the compact square";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The compact card as a person sees it: its leader's picture round inside
// the ring, the toggle and the leader badge readable on the light card
// surface, and a closed tournament's bell still telling why on hover.
TEST_F(TournamentFeaturedViewTest, TheCompactCardReadsOnEitherSurface) {
    test::UiTestWindow ui(QSize(520, 640), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Rectangle {
    id: root
    width: 520; height: 640
    property var palette: ({})
    color: root.palette.page ?? "white"
    property alias card: featuredCard
    TournamentFeaturedCard {
        id: featuredCard
        x: 20; y: 20; width: 480
        wide: false
        screenWidth: 520
        palette: root.palette
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* card = qobject_cast<QQuickItem*>(ui.root->property("card").value<QObject*>());
    ASSERT_TRUE(card);
    Tournament pictured = featured("active");
    // A packaged picture: drawn at once, with no network.
    pictured.leader->image = QStringLiteral("assets/tournament_rank_frames/rank_1_gold.png");
    const QVariantMap pictureModel = tournamentFeaturedModel(pictured, QStringLiteral("ru"));
    ASSERT_FALSE(pictureModel.value("picture").toString().isEmpty());
    card->setProperty("model", pictureModel);

    // Round, not square: the picture sits inside a rounded mask of the
    // avatar's inner circle, in both forms of the leader block.
    for (const bool wide : {false, true}) {
        card->setProperty("wide", wide);
        QCoreApplication::processEvents();
        QQuickItem* leader = visibleItem(card, "tournament-featured-leader-77");
        ASSERT_TRUE(leader) << wide;
        QQuickItem* clip = visibleItem(leader, "tournament-leader-avatar-clip");
        EXPECT_TRUE(clip) << "the leader's picture is clipped only to its square box; wide " << wide;
        if (!clip) continue;
        EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), clip->width() / 2);
        EXPECT_TRUE(test::findItem(clip, "tournament-leader-avatar-picture"));
    }
    card->setProperty("wide", false);

    struct Case {
        bool dark;
        bool subscribed;
        const char* shot;
    };
    for (const Case& c : {Case{false, false, "tournament-featured-compact-light"},
                          Case{false, true, "tournament-featured-compact-light-subscribed"},
                          Case{true, false, "tournament-featured-compact-dark"},
                          Case{true, true, "tournament-featured-compact-dark-subscribed"}}) {
        SCOPED_TRACE(c.shot);
        AppThemeController::instance().setDark(c.dark);
        ui.root->setProperty("palette", tournamentLandingPalette(c.dark));
        card->setProperty("subscribed", c.subscribed);
        ASSERT_TRUE(test::nextFrame(ui.window));
        const QImage shot = ui.window.grabWindow();
        test::saveViewShot(ui.window, QString::fromUtf8(c.shot));
        const QStringList faint =
            test::faintTexts(card, shot, 3.0)
                .filter(QRegularExpression(QStringLiteral("tournament-(notification|featured-leader)")));
        EXPECT_TRUE(faint.isEmpty()) << faint.join('\n').toStdString();
    }
    AppThemeController::instance().setDark(false);

    // A finished tournament's bell takes no tap, yet its tip says why.
    card->setProperty("model", tournamentFeaturedModel(featured("finished"), QStringLiteral("ru")));
    card->setProperty("subscribed", false);
    ASSERT_TRUE(test::nextFrame(ui.window));
    QQuickItem* toggle = visibleItem(card, "tournament-notification-77");
    ASSERT_TRUE(toggle);
    const QPoint centre = toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint();
    QTest::mouseMove(&ui.window, centre - QPoint(30, 0));
    QTest::mouseMove(&ui.window, centre);
    const auto tipShown = [&] {
        const std::function<bool(QQuickItem*)> find = [&](QQuickItem* item) {
            if (!item->isVisible()) return false;
            if (item->property("text").toString() == QStringLiteral("Турнир завершён")) return true;
            for (QQuickItem* child : item->childItems())
                if (find(child)) return true;
            return false;
        };
        return find(ui.window.contentItem());
    };
    EXPECT_TRUE(test::spinUntil(tipShown)) << "no tip over a closed tournament's bell";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
