// The TV player's page loads without a QML warning and shows the state.
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "support/qml_test_loader.h"
#include "support/view_shot.h"
#include "tv_player_test_fixture.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel::tv::testing {
namespace {

// The page for `anime` filling a shown 960 × 540 window, its state on the
// fixture's fakes (the first-frame start waits for the clock; the fakes are
// in by then); null when it did not load.
QQuickItem* showPage(test::QmlTestLoader& loader, QQuickWindow& window, const AnimeDetails& anime,
                     TvPlayerServices services) {
    window.resize(960, 540);
    window.show();
    auto* page = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Player/TvBuiltInPlayerScreen.qml")),
                                                      {{QStringLiteral("anime"), QVariant::fromValue(anime)}}));
    auto* state = page ? page->property("screenState").value<TvBuiltInPlayerScreenState*>() : nullptr;
    if (!state) return nullptr;
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(960, 540));
    state->setServices(std::move(services));
    return page;
}

TEST_F(TvPlayerStateTest, ThePageLoadsAndShowsTheTitleTheEpisodeAndAnError) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    AnimeDetails::Fields fields;
    fields.id = 77;
    fields.title = QStringLiteral("Тайтл");
    fields.episodes = {{"1 серия", "  "}};
    QQuickItem* page = showPage(loader, window, AnimeDetails(fields), services());
    ASSERT_TRUE(page);
    auto* state = page->property("screenState").value<TvBuiltInPlayerScreenState*>();
    ASSERT_TRUE(runUntil([&] { return state->hasError(); }, 30s));
    QCoreApplication::processEvents();
    auto* title = test::findItem(page, QStringLiteral("tvPlayerTitle"));
    auto* error = test::findItem(page, QStringLiteral("tvPlayerError"));
    auto* subtitle = test::findItem(page, QStringLiteral("tvPlayerEpisodeSubtitle"));
    ASSERT_TRUE(title && error && subtitle);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Тайтл"));
    EXPECT_EQ(subtitle->property("text").toString(), QStringLiteral("1 серия"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Не удалось подготовить ссылку на видео для выбранной серии."));
    test::saveViewShot(window, QStringLiteral("tv-player-error"));

    // The error view fills the windowed area, which keeps its round corners
    // and faint frame over it: the page's black outside the round, the frame
    // lighter than the view along the edge.
    QQuickItem* area = test::findItem(page, QStringLiteral("tvPlayerArea"));
    ASSERT_TRUE(area);
    ASSERT_GT(area->property("radius").toDouble(), 10);
    const QRect box = area->mapRectToScene(QRectF(0, 0, area->width(), area->height())).toRect();
    const QImage shot = window.grabWindow();
    const QColor corner = shot.pixelColor(box.topLeft() + QPoint(1, 1));
    const QColor edge = shot.pixelColor(QPoint(box.left(), box.center().y()));
    const QColor inside = shot.pixelColor(QPoint(box.left() + 6, box.center().y()));
    EXPECT_LE(corner.red() + corner.green() + corner.blue(), 3) << qPrintable(corner.name());
    EXPECT_GT(edge.red(), inside.red() + 8) << qPrintable(edge.name()) << " over " << qPrintable(inside.name());
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

// The quality dialog lies in the window's overlay: a page pushed over the
// player (the next episode's ad break) hides the screen, and the dialog
// goes with it instead of staying on top of that page without its keys.
TEST_F(TvPlayerStateTest, TheQualityDialogClosesWhenAPageCoversThePlayer) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* page = showPage(loader, window, title(2), services());
    ASSERT_TRUE(page);
    QObject* dialog = page->findChild<QObject*>(QStringLiteral("tvPlayerQualityDialog"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "open"));
    ASSERT_TRUE(dialog->property("visible").toBool());
    page->setVisible(false);
    EXPECT_FALSE(dialog->property("visible").toBool()) << "the dialog stayed over the covering page";
    page->setVisible(true);
    EXPECT_FALSE(dialog->property("visible").toBool()) << "a dismissed dialog came back with the page";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

// The bar on its own, in both themes: play/pause is the one button on the
// accent and inks with the theme's foreground for it; a button without its
// episode is disabled, not merely dimmed.
TEST(TvPlayerControlBarView, ThePrimaryButtonInksForTheAccentAndMissingEpisodesDisableTheirButtons) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        test::QmlTestLoader loader;
        QQuickWindow window;
        window.resize(1400, 300);
        window.show();
        auto* bar = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Player/TvPlayerControlBar.qml")),
                                                         {{QStringLiteral("hasPrevious"), false},
                                                          {QStringLiteral("hasNext"), true}}));
        ASSERT_TRUE(bar) << loader.warnings().join(u'\n').toStdString();
        bar->setParentItem(window.contentItem());
        bar->setSize(QSizeF(1400, bar->implicitHeight()));
        QCoreApplication::processEvents();
        const AppColors colors;
        const QColor ink = colors.primaryForeground();
        QQuickItem* playPause = test::findItem(bar, QStringLiteral("tvPlayerControl2"));
        ASSERT_TRUE(playPause);
        QQuickItem* label = test::findItem(playPause, QStringLiteral("tvPlayerControlLabel"));
        QQuickItem* icon = nullptr;
        for (QQuickItem* at : playPause->findChildren<QQuickItem*>()) {
            if (QString::fromLatin1(at->metaObject()->className()).startsWith(u"AppIcon")) icon = at;
        }
        ASSERT_TRUE(label && icon);
        EXPECT_EQ(label->property("color").value<QColor>(), ink);
        EXPECT_EQ(icon->property("color").value<QColor>(), ink);
        struct Case {
            const char* name;
            bool enabled;
        };
        for (const Case& c : {Case{"tvPlayerControl0", false}, Case{"tvPlayerControl1", true},
                              Case{"tvPlayerControl4", true}, Case{"tvPlayerControl5", false}}) {
            QQuickItem* button = test::findItem(bar, QString::fromLatin1(c.name));
            ASSERT_TRUE(button) << c.name;
            EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
        }
        test::saveViewShot(window, dark ? QStringLiteral("tv-player-bar-dark") : QStringLiteral("tv-player-bar-light"));
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
    }
    AppThemeController::instance().setDark(false);
}

}  // namespace
}  // namespace quorvinel::tv::testing
