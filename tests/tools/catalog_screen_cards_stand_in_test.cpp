// The home grid's cards over the stand-in's first catalogue page: kind
// badges for films, OVAs and announcements, episode badges for airing and
// pre-screened titles, counters on every poster.

#include "core/boot/app_lifecycle.h"
#include "core/net/connectivity_monitor.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/ui/app_colors.h"
#include "shell/home/catalog_card_rules.h"
#include "shell/home/catalog_screen_state.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel::home {
namespace {

using test::spinUntil;

class CatalogScreenCardsStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Hidden);
        test::runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        CatalogScreenServices services;  // the catalogue itself is the stand-in's
        services.checkConnectivity = [](bool) { return Task<bool>::fromValue(true); };
        services.loadCategoryNames = [] { return Task<QHash<qint64, QString>>::fromValue({}); };
        CatalogScreenServices::setForTesting(services);
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        AppThemeController::instance().setDark(false);
        CatalogScreenServices::setForTesting(std::nullopt);
        setAppLanguageSource({});
        test::StandInClientTest::TearDown();
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
};

TEST_F(CatalogScreenCardsStandInTest, FirstPageInThreeColumnsWithBadges) {
    AppThemeController::instance().setDark(true);
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid3"));
    const QSize size(1280, 820);
    window.setColor(AppColors::palette().pageBackground);
    window.resize(size);
    window.show();
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/CatalogScreen.qml")));
    screen.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(screen) << component.errorString().toStdString();
    screen->setParentItem(window.contentItem());
    screen->setSize(QSizeF(size));
    auto* state = screen->findChild<CatalogScreenState*>(QStringLiteral("catalogScreenState"));
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return !state->shownItems().isEmpty(); }, std::chrono::seconds(10)))
        << "the stand-in's first page";

    int kindBadges = 0, episodeBadges = 0;
    for (const AnimeDetails& title : state->shownItems()) {
        if (titleKindBadgeStyleFor(title.badgeCode())) ++kindBadges;
        else if (title.currentEpisodeLabel() && !title.currentEpisodeLabel()->trimmed().isEmpty()) ++episodeBadges;
    }
    EXPECT_GT(kindBadges, 0);
    EXPECT_GT(episodeBadges, 0);

    QQuickItem* grid = test::findItem(window.contentItem(), QStringLiteral("homeSectionGrid"));
    ASSERT_TRUE(spinUntil([&] { return grid && grid->isVisible(); }));
    EXPECT_EQ(grid->property("columns").toInt(), 3);
    // Each card makes the one badge it shows; the page's airing titles come
    // after its films, so the cards halfway down are made too (short of the
    // end, which would ask for the next page).
    QQuickItem* scroll = test::findItem(window.contentItem(), QStringLiteral("homeContentScroll"));
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(spinUntil([&] { return scroll->property("maxExtent").toDouble() > 0; }));
    // The extent grows as the cards' rows lay out, so halfway is taken again
    // on each look rather than from the first extent read.
    EXPECT_TRUE(spinUntil([&] {
        scroll->setProperty("contentY", scroll->property("maxExtent").toDouble() / 2);
        return test::findItem(grid, QStringLiteral("titleKindBadge")) &&
               test::findItem(grid, QStringLiteral("episodeLabelBadge"));
    })) << "films' kind badges and airing titles' episode badges";
    scroll->setProperty("contentY", 0);
    test::spinFor(std::chrono::milliseconds(600));  // posters and the header's animations
    test::saveViewShot(window, QStringLiteral("home-cards-grid"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::home
