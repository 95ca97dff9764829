// The profile panels on screen: the chronicle card in its three forms, the
// list statistics at the width steps, the favourites block in both forms
// and the collection's lists with a removal asked for, declined and
// confirmed. Named shots go to $QUORVINEL_SHOT_DIR.

#include "core/async/task.h"
#include "core/motion_policy.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/progress_ring_painters.h"
#include "core/ui/quick_test_window.h"
#include "core/ui/texture_painters.h"
#include "profile/own/profile_popups.h"
#include "profile/public/favorites_collection_dialog_state.h"
#include "support/rounded_clip.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/view_shot.h"

#include <QFont>
#include <QTest>


namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class ProfilePanelsViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::useSoftwareRendering();
        MotionPolicy::instance().setDesktopAnimationsForTesting(false);
    }
    void TearDown() override {
        ui.reset();
        MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
        AppThemeController::instance().setDark(false);
    }
    QQuickItem* show(QSize size, const QByteArray& qml) {
        ui.reset();
        ui = std::make_unique<test::UiTestWindow>(size, qml);
        if (!ui->root || !ui->show()) return nullptr;
        return ui->root.get();
    }
    // The theme, with a page-like background under the panel for the shots.
    void theme(bool dark) {
        AppThemeController::instance().setDark(dark);
        ui->window.setColor(dark ? QColor(QStringLiteral("#12141C")) : QColor(QStringLiteral("#F4F6FA")));
    }
    QQuickItem* find(const char* name) const { return test::findItem(ui->window.contentItem(), QString::fromUtf8(name)); }
    QString text(const char* name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    // A popup by name: popups are no items of the window.
    QObject* popup(const char* name) const {
        for (QObject* o : ui->window.findChildren<QObject*>())
            if (o->objectName() == QString::fromUtf8(name)) return o;
        for (QObject* o : ui->window.contentItem()->findChildren<QObject*>())
            if (o->objectName() == QString::fromUtf8(name)) return o;
        return nullptr;
    }
    bool opened(const char* name) const {
        QObject* o = popup(name);
        return o && o->property("opened").toBool();
    }
    bool shown(const char* name) const {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    void expectNoWarnings() const {
        EXPECT_TRUE(ui->loader.warnings().isEmpty()) << ui->loader.warnings().join('\n').toStdString();
    }

    test::FakeClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
    std::unique_ptr<test::UiTestWindow> ui;
};

constexpr const char* kChronicleCard = R"(
import QtQuick
import Quorvinel.Profile.Views
AccountChronicleCard { userId: 101 })";

TEST_F(ProfilePanelsViewsTest, AccountChronicleCardFormsAndTexts) {
    QQuickItem* card = show({1100, 700}, kChronicleCard);
    ASSERT_TRUE(card);
    card->setWidth(1000);
    card->setProperty("registration", QDateTime(QDate(2019, 6, 15), QTime(18, 30)));
    card->setProperty("lastActivity", QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    card->setProperty("email", "  anya@stand-in.invalid ");
    ASSERT_TRUE(spinUntil([this] { return find("account-chronicle-wide-layout") != nullptr; }));
    for (const char* key : {"account-chronicle-card", "account-chronicle-wide-tenure-panel",
                            "account-chronicle-wide-tenure-summary", "account-chronicle-wide-heroine-stage",
                            "account-chronicle-rank-badge", "account-chronicle-days-ring", "account-chronicle-registration",
                            "account-chronicle-activity", "account-chronicle-progress", "account-chronicle-progress-fill"})
        EXPECT_TRUE(shown(key)) << key;
    EXPECT_EQ(text("account-chronicle-days"), QString::number(QDate(2019, 6, 15).daysTo(QDate(2026, 3, 10))));
    EXPECT_EQ(text("account-chronicle-rank"), "Мастер марафонов");
    EXPECT_EQ(text("account-chronicle-tenure-title"), "С нами с 2019 года");
    EXPECT_EQ(text("account-chronicle-tenure-line"), "Стаж в проекте: 6 лет");
    EXPECT_EQ(text("account-chronicle-progress-text"), "97 дней до ранга «Странник миров»");
    EXPECT_TRUE(shown("account-chronicle-email"));
    // No animations asked for: the ring and the bar stand at their value.
    const double progress = find("account-chronicle-days-ring-painter")->property("progress").toDouble();
    EXPECT_NEAR(progress, double(QDate(2025, 6, 15).daysTo(QDate(2026, 3, 10))) / 365.0, 1e-9);
    // The ring is the shared chronicle ring, in the card's accent and theme.
    auto* ring = qobject_cast<ChronicleProgressRingPainter*>(find("account-chronicle-days-ring-painter"));
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->color(), card->property("accent").value<QColor>());
    EXPECT_EQ(ring->dark(), card->property("dark").toBool());
    // The sparkles: the shared star dust, seeded by the user.
    auto* sparkles = qobject_cast<StarDustPainter*>(find("account-chronicle-sparkles"));
    ASSERT_TRUE(sparkles);
    EXPECT_EQ(sparkles->seed(), card->property("userId").toLongLong());
    EXPECT_EQ(sparkles->color(), ring->color());
    // Its 360 × 360 field lies across the card's top right corner, partly outside.
    EXPECT_EQ(sparkles->size(), QSizeF(360, 360));
    const QRectF field = sparkles->mapRectToItem(card, QRectF(QPointF(), sparkles->size()));
    EXPECT_TRUE(field.left() > 0 && field.left() < card->width() && field.right() > card->width()) << field.left();
    EXPECT_TRUE(field.top() < 0 && field.bottom() > 0) << field.top();
    EXPECT_NEAR(find("account-chronicle-progress-fill")->width(),
                find("account-chronicle-progress-fill")->parentItem()->width() * progress, 1e-6);
    theme(true);
    test::spinFor(std::chrono::milliseconds(50));
    test::saveViewShot(ui->window, "account-chronicle-wide-dark");

    card->setWidth(920);
    EXPECT_TRUE(find("account-chronicle-wide-layout")) << "exactly 920 is wide";
    card->setWidth(919);
    ASSERT_TRUE(spinUntil([this] { return find("account-chronicle-compact-layout") != nullptr; }));
    EXPECT_FALSE(find("account-chronicle-wide-heroine-stage"));
    EXPECT_EQ(find("account-chronicle-days-ring")->width(), 116);
    card->setWidth(340);
    EXPECT_EQ(find("account-chronicle-days-ring")->width(), 96) << "narrow under 350";

    // Spaces only: no e-mail; online: the green line only.
    card->setProperty("email", "   ");
    card->setProperty("onlineNow", true);
    EXPECT_FALSE(shown("account-chronicle-email"));
    card->setWidth(600);
    theme(false);
    test::spinFor(std::chrono::milliseconds(50));
    test::saveViewShot(ui->window, "account-chronicle-compact-light");

    // No date: the empty chronicle with the cyan heroine.
    card->setProperty("registration", QVariant());
    EXPECT_EQ(text("account-chronicle-days"), "—");
    EXPECT_EQ(text("account-chronicle-rank"), "Новоприбывший");
    EXPECT_EQ(text("account-chronicle-tenure-title"), "Хроника аккаунта");
    EXPECT_EQ(text("account-chronicle-tenure-line"), "Дата регистрации пока не передана сервером");
    EXPECT_EQ(text("account-chronicle-progress-text"), "Прогресс появится после загрузки даты");
    EXPECT_EQ(card->property("accent").value<QColor>().name(), "#62dfff");
    EXPECT_EQ(find("account-chronicle-days-ring-painter")->property("progress").toDouble(), 0);
    // Twenty-three years: the top rank, the ring full.
    card->setProperty("registration", QDateTime(QDate(2003, 1, 5), QTime(9, 0)));
    EXPECT_EQ(text("account-chronicle-rank"), "Легенда Quorvinel");
    EXPECT_EQ(text("account-chronicle-progress-text"), "Высший ранг достигнут");
    EXPECT_EQ(text("account-chronicle-tenure-line"), "Стаж в проекте: 23 года");
    EXPECT_EQ(find("account-chronicle-days-ring-painter")->property("progress").toDouble(), 1);
    EXPECT_EQ(card->property("accent").value<QColor>().name(), "#ffce61");
    // The heroine pictures are not bundled into this test: the sparkle stands in.
    EXPECT_TRUE(spinUntil([this] { return find("account-chronicle-heroine-fallback") != nullptr; }));
    expectNoWarnings();
}

// What reaches the card's edges (the corner glow, the faint heroine of the
// compact form, the sparkles) lies in a clip as round as the card's corners,
// in both forms: an item's own `clip` would cut them square.
TEST_F(ProfilePanelsViewsTest, AccountChronicleCardDecorationsAreClippedRound) {
    QQuickItem* card = show({1100, 700}, kChronicleCard);
    ASSERT_TRUE(card);
    const auto roundClipRadius = [card](QQuickItem* item) { return test::roundClipRadius(item, card); };
    for (const double width : {1000.0, 600.0}) {
        card->setWidth(width);
        SCOPED_TRACE(width);
        for (const char* decoration : {"account-chronicle-glow", "account-chronicle-sparkles"}) {
            QQuickItem* item = find(decoration);
            ASSERT_TRUE(item) << decoration;
            EXPECT_DOUBLE_EQ(roundClipRadius(item), 24) << decoration;
        }
    }
    QQuickItem* heroine = find("account-chronicle-back-heroine");
    ASSERT_TRUE(heroine);
    EXPECT_TRUE(heroine->isVisible()) << "the compact card shows the heroine behind its content";
    EXPECT_DOUBLE_EQ(roundClipRadius(heroine), 24);
    expectNoWarnings();
}

constexpr const char* kStatisticsPanel = R"(
import QtQuick
import Quorvinel.Profile.Views
ProfileListStatisticsPanel {
    property int compared: 0
    compareOffered: true
    onCompare: compared++
})";

QVariantMap panelStatistics(qint64 total, qint64 minutes, int formats) {
    QVariantList list;
    for (int i = 0; i < formats; ++i)
        list << QVariantMap{{"name", QStringLiteral("Ф%1").arg(i + 1)}, {"count", 10 - i}};
    return {{"total", total},     {"watching", total ? 5 : 0},   {"planned", total ? 18 : 0},
            {"watched", total ? 31 : 0}, {"postponed", total ? 4 : 0}, {"dropped", 0},
            {"rewatching", total ? 6 : 0}, {"watchedEpisodes", total ? 842 : 0}, {"watchedMinutes", minutes},
            {"formats", list}};
}

// The items under `root` in the item tree (delegates have no QObject parent there).
QList<QQuickItem*> itemsUnder(QQuickItem* root) {
    QList<QQuickItem*> out;
    for (QQuickItem* child : root->childItems()) {
        out << child;
        out << itemsUnder(child);
    }
    return out;
}

int visibleNamed(QQuickItem* root, const QString& name) {
    int count = 0;
    for (QQuickItem* item : itemsUnder(root))
        if (item->objectName() == name && item->isVisible()) ++count;
    return count;
}

TEST_F(ProfilePanelsViewsTest, ProfileAnalyticsLayoutAtTheWidthSteps) {
    QQuickItem* panel = show({1100, 900}, kStatisticsPanel);
    ASSERT_TRUE(panel);
    panel->setProperty("statistics", panelStatistics(64, 19820, 7));
    panel->setWidth(719);
    ASSERT_TRUE(spinUntil([this] { return shown("profile-analytics-legend-column"); }));
    EXPECT_FALSE(find("profile-analytics-wide-layout"));
    EXPECT_TRUE(shown("profile-analytics-narrow-summary"));
    EXPECT_DOUBLE_EQ(find("profile-analytics-legend-column")->width(), 351.5);
    EXPECT_DOUBLE_EQ(find("profile-analytics-collection-column")->width(), 351.5);
    EXPECT_EQ(visibleNamed(panel, "profile-analytics-narrow-format"), 4) << "the first four formats";
    EXPECT_EQ(visibleNamed(panel, "profile-analytics-format"), 0);
    EXPECT_EQ(text("profile-analytics-compare-label"), "Анализ совместимости");

    panel->setWidth(720);
    ASSERT_TRUE(spinUntil([this] { return find("profile-analytics-wide-layout") != nullptr; }));
    EXPECT_TRUE(shown("profile-analytics-wide-summary-rail"));
    EXPECT_TRUE(shown("profile-analytics-episodes-card"));
    EXPECT_TRUE(shown("profile-analytics-time-card"));
    EXPECT_TRUE(shown("profile-analytics-formats-card"));
    EXPECT_FALSE(shown("profile-analytics-narrow-summary"));
    EXPECT_FALSE(shown("profile-analytics-formats-single-line"));
    EXPECT_EQ(visibleNamed(panel, "profile-analytics-format"), 6) << "the first six formats";
    EXPECT_EQ(visibleNamed(panel, "profile-analytics-narrow-format"), 0);
    EXPECT_EQ(find("profile-analytics-donut")->width(), 104);
    EXPECT_EQ(find("profile-analytics-compare-button")->width(), 104) << "as wide as the ring";
    theme(true);
    panel->setWidth(1000);
    test::spinFor(std::chrono::milliseconds(50));
    test::saveViewShot(ui->window, "profile-analytics-wide-dark");

    panel->setProperty("desktop", true);
    panel->setWidth(600);
    ASSERT_TRUE(spinUntil([this] { return shown("profile-analytics-formats-single-line"); }));
    EXPECT_DOUBLE_EQ(find("profile-analytics-legend-column")->width(), 160) << "the dashboard's legend";
    EXPECT_FALSE(shown("profile-analytics-narrow-summary"));

    // Narrow: "Сравнить"; analysing: disabled, a spinner, the ring still taps.
    panel->setProperty("desktop", false);
    panel->setWidth(400);
    EXPECT_EQ(text("profile-analytics-compare-label"), "Сравнить");
    panel->setProperty("analysing", true);
    EXPECT_EQ(text("profile-analytics-compare-label"), "Анализируем");
    EXPECT_FALSE(find("profile-analytics-compare-button")->isEnabled());
    QQuickItem* spinner = find("profile-analytics-compare-spinner");
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible() && spinner->inherits("QQuickBusyIndicator") && spinner->property("running").toBool())
        << "a spinning progress circle, not a turning icon";
    EXPECT_FALSE(shown("profile-analytics-compare-icon"));
    QMetaObject::invokeMethod(find("profile-analytics-compare-button"), "activate");
    EXPECT_EQ(panel->property("compared").toInt(), 0) << "the disabled button does nothing";
    QMetaObject::invokeMethod(find("listStatusRingButton"), "activate");
    EXPECT_EQ(panel->property("compared").toInt(), 1);
    theme(false);
    test::spinFor(std::chrono::milliseconds(50));
    test::saveViewShot(ui->window, "profile-analytics-narrow-light");
    // Done: the two-way arrows again.
    panel->setProperty("analysing", false);
    EXPECT_FALSE(shown("profile-analytics-compare-spinner"));
    QQuickItem* arrows = find("profile-analytics-compare-icon");
    ASSERT_TRUE(arrows);
    EXPECT_TRUE(arrows->isVisible());
    EXPECT_EQ(arrows->property("name").toString(), "compare_arrows");
    expectNoWarnings();
}

TEST_F(ProfilePanelsViewsTest, ProfileAnalyticsBodies) {
    QQuickItem* panel = show({800, 700}, kStatisticsPanel);
    ASSERT_TRUE(panel);
    panel->setWidth(760);
    panel->setProperty("statistics", panelStatistics(0, 0, 0));
    ASSERT_TRUE(spinUntil([this] { return shown("profile-analytics-empty"); }));
    EXPECT_FALSE(shown("profile-analytics-loading"));
    EXPECT_FALSE(shown("profile-analytics-legend-column"));
    panel->setProperty("loadingWithoutData", true);
    EXPECT_TRUE(shown("profile-analytics-loading"));
    EXPECT_FALSE(shown("profile-analytics-empty"));
    // Minutes but no counts: the chart with an empty ring and six zeros,
    // even while loading.
    panel->setProperty("statistics", panelStatistics(0, 45, 0));
    EXPECT_FALSE(shown("profile-analytics-loading"));
    EXPECT_TRUE(shown("profile-analytics-legend-column"));
    EXPECT_TRUE(shown("profile-analytics-legend-2") && shown("profile-analytics-legend-6"));
    EXPECT_EQ(text("listStatusRingValue"), "0");
    // The centre texts keep 14 from the circle's sides.
    EXPECT_DOUBLE_EQ(find("listStatusRingValue")->width(), find("profile-analytics-donut")->width() - 28);
    EXPECT_EQ(find("listStatusRingPainter")->property("values").toList(),
              (QVariantList{0, 0, 0, 0, 0, 0}));
    // Without a comparison: neither the button nor a tappable ring.
    panel->setProperty("compareOffered", false);
    EXPECT_FALSE(shown("profile-analytics-compare-button"));
    EXPECT_FALSE(shown("listStatusRingButton"));
    expectNoWarnings();
}

constexpr const char* kScaledStatisticsPanel = R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views
AppLayoutScope {
    property alias panel: panel
    anchors.fill: parent
    fontScale: 1.5
    ProfileListStatisticsPanel { id: panel; width: 760 }
})";

// The panel's texts follow the app's text scale up to the dense screens'
// cap (1 on this screen) and never above it: the cap is no multiplier.
TEST_F(ProfilePanelsViewsTest, ProfileAnalyticsTextScaleIsCapped) {
    QQuickItem* root = show({800, 700}, kScaledStatisticsPanel);
    ASSERT_TRUE(root);
    auto* scope = root->property("panel").value<QQuickItem*>()->parentItem();
    const auto titleSize = [this] {
        QQuickItem* title = find("profile-analytics-title");
        return title ? title->property("font").value<QFont>().pixelSize() : -1;
    };
    const struct {
        double fontScale;
        int titleSize;
    } cases[] = {{1.5, 17}, {1.0, 17}, {0.8, 14}};
    for (const auto& c : cases) {
        scope->setProperty("fontScale", c.fontScale);
        EXPECT_TRUE(spinUntil([&] { return titleSize() == c.titleSize; }))
            << "font scale " << c.fontScale << " shows " << titleSize();
    }
    expectNoWarnings();
}

constexpr const char* kChronicleOverBackdrop = R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views
AppBackdropScope {
    anchors.fill: parent
    picture: "x.webp"
    blurSource: behind
    Rectangle { id: behind; objectName: "behind"; anchors.fill: parent; color: "teal" }
    Flickable {
        objectName: "scroller"
        anchors.fill: parent
        contentHeight: 2000
        AccountChronicleCard { x: 40; y: 300; width: 600; userId: 5 }
    }
})";

// Over the app backdrop the card blurs the part of the picture behind it,
// and follows it while the page scrolls.
TEST_F(ProfilePanelsViewsTest, AccountChronicleCardBlursWhatLiesBehindIt) {
    QQuickItem* root = show({900, 700}, kChronicleOverBackdrop);
    ASSERT_TRUE(root);
    QQuickItem* card = find("account-chronicle-card");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->property("blurSource").value<QQuickItem*>(), find("behind"));
    const auto behind = [card] { return card->property("behindRect").toRectF(); };
    ASSERT_TRUE(spinUntil([&] { return behind() == QRectF(40, 300, 600, card->height()); }))
        << behind().x() << "," << behind().y();
    QQuickItem* layer = find("account-chronicle-blur-layer");
    QQuickItem* blur = find("account-chronicle-blur-effect");
    ASSERT_TRUE(layer && blur && blur->isVisible());
    EXPECT_EQ(layer->property("sourceItem").value<QQuickItem*>(), find("behind"));
    EXPECT_EQ(layer->property("sourceRect").toRectF(), behind());
    EXPECT_EQ(layer->property("textureSize").toSize(), QSize(0, 0)) << "the picture behind at its full size";
    EXPECT_EQ(blur->property("source").value<QQuickItem*>(), layer);
    EXPECT_EQ(blur->property("deviation").toDouble(), 12) << "a Gaussian blur of 12";
    EXPECT_TRUE(blur->property("cached").toBool()) << "blurred once, not on every frame";
    find("scroller")->setProperty("contentY", 120);
    EXPECT_TRUE(spinUntil([&] { return behind().y() == 180; })) << "a scroll moves what lies behind";
    expectNoWarnings();

    // Without the backdrop nothing is blurred.
    QQuickItem* plain = show({1100, 700}, kChronicleCard);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->property("blurSource").value<QQuickItem*>(), nullptr);
    EXPECT_FALSE(shown("account-chronicle-blur"));
    expectNoWarnings();
}

constexpr const char* kFavoritesBlock = R"(
import QtQuick
import Quorvinel.Profile.Views
ProfileFavoritesBlock {
    property var tabs: []
    property int collections: 0
    property var characters: []
    width: 360
    onSelectTab: (tab) => tabs = tabs.concat([tab])
    onOpenCollection: collections++
    onOpenCharacter: (index) => characters = characters.concat([index])
})";

QVariantList blockAnime(int n) {
    QVariantList out;
    for (int i = 1; i <= n; ++i)
        out << QVariantMap{{"postId", i}, {"title", QStringLiteral("Тайтл %1").arg(i)}, {"poster", ""}};
    return out;
}

QVariantList blockCharacters(int n) {
    QVariantList out;
    for (int i = 1; i <= n; ++i)
        out << QVariantMap{{"key", QStringLiteral("hero-%1").arg(i)}, {"name", QStringLiteral("Герой %1").arg(i)},
                           {"image", ""}, {"animeTitle", "Тайтл"}};
    return out;
}

int countPrefixed(QQuickItem* root, const QString& prefix) {
    int count = 0;
    for (QQuickItem* item : itemsUnder(root))
        if (item->objectName().startsWith(prefix)) ++count;
    return count;
}

TEST_F(ProfilePanelsViewsTest, ProfileFavoritesBlockFixedForm) {
    QQuickItem* block = show({400, 600}, kFavoritesBlock);
    ASSERT_TRUE(block);
    block->setProperty("busy", true);
    ASSERT_TRUE(spinUntil([this] { return find("favoritesEmptyText") != nullptr; }));
    EXPECT_EQ(text("favoritesEmptyText"), "Загружаем любимые аниме…");
    EXPECT_FALSE(shown("profile-favorites-open-collection"));
    EXPECT_FALSE(shown("profile-favorites-swap")) << "no tabs offered: no swap";
    EXPECT_FALSE(shown("profile-favorites-tab-switch"));
    EXPECT_TRUE(shown("profile-favorites-busy"));
    block->setProperty("busy", false);
    EXPECT_EQ(text("favoritesEmptyText"), "Пока нет любимых аниме.");

    struct Fixed {
        int entries;
        int tiles;
    };
    for (const Fixed f : {Fixed{1, 1}, Fixed{5, 2}}) {
        block->setProperty("animeEntries", blockAnime(f.entries));
        EXPECT_EQ(countPrefixed(block, "profile-favorites-anime-"), f.tiles) << f.entries;
        EXPECT_TRUE(shown("profile-favorites-open-collection")) << f.entries;
    }
    // Characters only show when the tabs are offered.
    block->setProperty("characterEntries", blockCharacters(3));
    block->setProperty("activeTab", "characters");
    EXPECT_EQ(countPrefixed(block, "profile-favorites-character-"), 0);
    block->setProperty("tabsOffered", true);
    EXPECT_EQ(countPrefixed(block, "profile-favorites-character-"), 2);
    QVariantMap limits{{"animeLimit", 5}, {"characterLimit", 4}, {"animeTotal", 7}, {"characterTotal", 1}};
    block->setProperty("limits", limits);
    block->setProperty("animeEntries", blockAnime(2));
    EXPECT_EQ(text("profile-favorites-tab-text-anime"), "Аниме  7");
    EXPECT_EQ(text("profile-favorites-tab-text-characters"), "Герои  3");

    QMetaObject::invokeMethod(find("profile-favorites-swap"), "activate");
    QMetaObject::invokeMethod(find("profile-favorites-tab-characters"), "activate");
    QMetaObject::invokeMethod(find("profile-favorites-open-collection"), "activate");
    QMetaObject::invokeMethod(find("profile-favorites-character-hero-2"), "activate");
    EXPECT_EQ(block->property("tabs").toStringList(), (QStringList{"anime", "characters"}))
        << "the swap asks for the tab not shown; a chip for its own, shown or not";
    EXPECT_EQ(block->property("collections").toInt(), 1);
    EXPECT_EQ(block->property("characters").toList(), (QVariantList{1}));
    theme(true);
    test::spinFor(std::chrono::milliseconds(50));
    test::saveViewShot(ui->window, "profile-favorites-block-dark");
    expectNoWarnings();
}

// A tab change cross-fades: the tab going out fades on its own layer while
// the new one comes in; without animations it changes at once.
TEST_F(ProfilePanelsViewsTest, ProfileFavoritesBlockCrossFadesTheTabs) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        MotionPolicy::instance().setDesktopAnimationsForTesting(animated);
        QQuickItem* block = show({400, 600}, kFavoritesBlock);
        ASSERT_TRUE(block);
        block->setProperty("tabsOffered", true);
        block->setProperty("animeEntries", blockAnime(2));
        block->setProperty("characterEntries", blockCharacters(2));
        QQuickItem* anime = find("profile-favorites-layer-anime");
        QQuickItem* characters = find("profile-favorites-layer-characters");
        ASSERT_TRUE(anime && characters);
        ASSERT_TRUE(spinUntil([&] { return anime->opacity() == 1 && !characters->isVisible(); }));
        block->setProperty("activeTab", "characters");
        EXPECT_EQ(anime->isVisible(), animated) << "the tab going out fades, not vanishes";
        EXPECT_EQ(countPrefixed(block, "profile-favorites-character-"), 2);
        EXPECT_EQ(characters->opacity() < 1, animated) << "the new tab fades in";
        ASSERT_TRUE(spinUntil([&] { return !anime->isVisible() && characters->opacity() == 1; }));
        EXPECT_EQ(countPrefixed(block, "profile-favorites-anime-"), 0) << "the faded layer lets its tiles go";
        expectNoWarnings();
    }
}

// On TV a focused tile, chip or link grows to 1.01 and tells the host,
// which scrolls it into view; elsewhere focus does not grow it.
TEST_F(ProfilePanelsViewsTest, ProfileFavoritesTargetsGrowWhenFocusedOnTv) {
    QQuickItem* block = show({400, 600}, R"(
import QtQuick
import Quorvinel.Profile.Views
ProfileFavoritesBlock {
    property var focusedTargets: []
    width: 360
    onTargetFocused: (target) => focusedTargets = focusedTargets.concat([target.objectName])
})");
    ASSERT_TRUE(block);
    block->setProperty("tabsOffered", true);
    block->setProperty("animeEntries", blockAnime(2));
    for (const bool tv : {false, true}) {
        block->setProperty("tv", tv);
        for (const char* name : {"profile-favorites-anime-1", "profile-favorites-tab-characters",
                                 "profile-favorites-open-collection"}) {
            QQuickItem* target = find(name);
            ASSERT_TRUE(target) << name;
            target->forceActiveFocus();
            const double grown = tv ? 1.01 : 1.0;
            EXPECT_TRUE(spinUntil([&] { return std::abs(target->scale() - grown) < 1e-9; })) << name << tv;
            block->forceActiveFocus();
        }
    }
    EXPECT_EQ(block->property("focusedTargets").toStringList(),
              (QStringList{"profile-favorites-anime-1", "profile-favorites-tab-characters",
                           "profile-favorites-open-collection", "profile-favorites-anime-1",
                           "profile-favorites-tab-characters", "profile-favorites-open-collection"}));
    expectNoWarnings();
}

TEST_F(ProfilePanelsViewsTest, ProfileFavoritesBlockFillingForm) {
    QQuickItem* block = show({400, 800}, kFavoritesBlock);
    ASSERT_TRUE(block);
    block->setProperty("fillHeight", true);
    block->setProperty("animeEntries", blockAnime(5));
    block->setHeight(400);
    ASSERT_TRUE(spinUntil([this] { return find("profile-favorites-adaptive-body") != nullptr; }));
    QQuickItem* preview = find("profile-favorites-adaptive-body");
    const double top = block->property("bodyTop").toDouble();
    EXPECT_EQ(top, 32 + 10) << "the header and 10";
    struct Fill {
        double body;
        int titles;
    };
    for (const Fill f : {Fill{100, 0}, Fill{169 + 34, 2}, Fill{1000, 5}}) {
        block->setHeight(top + f.body);
        EXPECT_EQ(countPrefixed(block, "profile-favorites-adaptive-anime-"), f.titles) << f.body;
        EXPECT_DOUBLE_EQ(preview->height(), f.body - 34) << f.body;
        EXPECT_TRUE(shown("profile-favorites-open-collection"));
    }
    EXPECT_FALSE(find("profile-favorites-anime-1")) << "no fixed tiles in the filling form";
    block->setProperty("tabsOffered", true);
    block->setProperty("activeTab", "characters");
    block->setProperty("characterEntries", blockCharacters(3));
    const double charactersTop = block->property("bodyTop").toDouble();
    EXPECT_EQ(charactersTop, 32 + 10 + 40 + 10) << "the chips and 10 more";
    block->setHeight(charactersTop + 266 + 34);
    EXPECT_DOUBLE_EQ(preview->height(), 266);
    EXPECT_EQ(countPrefixed(block, "profile-favorites-adaptive-character-"), 3) << "two rows, the second half empty";
    test::spinFor(std::chrono::milliseconds(50));
    test::saveViewShot(ui->window, "profile-favorites-block-filling");
    expectNoWarnings();
}

constexpr const char* kCollectionGrid = R"(
import QtQuick
import Quorvinel.Profile.Views
CollectionCharacterGrid { height: 600; limit: 4 })";

TEST_F(ProfilePanelsViewsTest, FavoritesCollectionListsColumnsAndSummary) {
    QQuickItem* grid = show({800, 700}, kCollectionGrid);
    ASSERT_TRUE(grid);
    grid->setProperty("entries", blockCharacters(3));
    struct Step {
        double width;
        int columns;
        double ratio;
    };
    for (const Step s : {Step{469, 2, 0.83}, Step{470, 3, 0.88}, Step{699, 3, 0.88}, Step{700, 4, 0.88}}) {
        grid->setWidth(s.width);
        EXPECT_EQ(find("profile-favorites-collection-grid")->property("columns").toInt(), s.columns) << s.width;
        QQuickItem* cell = find("profile-favorites-collection-character-hero-1");
        ASSERT_TRUE(cell);
        EXPECT_NEAR(cell->width() / cell->height(), s.ratio, 1e-9) << s.width;
    }
    EXPECT_EQ(text("profile-favorites-collection-summary-text"), "В коллекции 3 • доступно 3 / 4");
    EXPECT_FALSE(shown("profile-favorites-remove")) << "no removal offered";
    grid->setProperty("entries", QVariantList());
    EXPECT_TRUE(shown("profile-favorites-collection-characters-empty"));
    EXPECT_EQ(text("favoritesEmptyText"), "Добавляй героев кнопкой «+» в полной новости аниме.");
    expectNoWarnings();
}

TEST_F(ProfilePanelsViewsTest, FavoritesCollectionRemovalAsksFirst) {
    QQuickItem* root = show({900, 800}, "import QtQuick\nItem { anchors.fill: parent }");
    ASSERT_TRUE(root);
    QList<FavoriteAnimeEntry> titles;
    for (int i = 1; i <= 3; ++i) {
        FavoriteAnimeEntry entry;
        entry.postId = i;
        entry.title = QStringLiteral("Тайтл %1").arg(i);
        titles << entry;
    }
    FavoriteCharacterEntry hero;
    hero.postId = 1;
    hero.characterKey = "mira";
    hero.characterName = "Мира";
    int asked = 0;
    std::optional<Completer<std::optional<QList<FavoriteAnimeEntry>>>> removal;
    FavoritesCollectionHandlers handlers;
    int openedTitles = 0;
    handlers.onOpenAnime = [&openedTitles](FavoriteAnimeEntry) { ++openedTitles; };
    handlers.onRemoveAnime = [&](FavoriteAnimeEntry) -> Task<std::optional<QList<FavoriteAnimeEntry>>> {
        ++asked;
        removal.emplace();
        co_return co_await removal->task();
    };
    ProfileFavoritesLimits limits;
    limits.animeLimit = 10;
    auto* collection =
        new FavoritesCollectionDialogState(titles, {hero}, ProfileFavoritesActiveTab::Anime, limits, handlers);
    Task<std::optional<QVariant>> dialog = showProfilePopup(
        root, QUrl("qrc:/Quorvinel/Profile/Public/FavoritesCollectionDialog.qml"),
        {{"collection", QVariant::fromValue(collection)}}, QString());
    ASSERT_TRUE(spinUntil([this] { return find("profile-favorites-collection-anime-2") != nullptr; }));
    EXPECT_EQ(text("profile-favorites-collection-summary-text"), "В коллекции 3 • доступно 3 / 10");
    // The list is rebuilt on every change: find the tile again each time.
    const auto removeButton = [this]() -> QQuickItem* {
        QQuickItem* tile = find("profile-favorites-collection-anime-2");
        return tile ? test::findItem(tile, "profile-favorites-remove") : nullptr;
    };
    ASSERT_TRUE(removeButton() && removeButton()->isVisible());

    // Declined: nothing changes. A real click on the button opens no title
    // (a grab lays the list out first: this window draws no frames of its own).
    ui->window.grabWindow();
    test::click(ui->window, removeButton());
    ASSERT_TRUE(spinUntil([this] { return opened("favoritesRemovalConfirmation"); }));
    EXPECT_EQ(popup("favoritesRemovalConfirmation")->property("title").toString(), "Убрать аниме?");
    EXPECT_EQ(openedTitles, 0) << "the tile under the button stays shut";
    QMetaObject::invokeMethod(find("appConfirmNo"), "clicked");
    ASSERT_TRUE(spinUntil([this] { return !opened("favoritesRemovalConfirmation"); }));
    EXPECT_EQ(asked, 0);
    ui->window.grabWindow();
    test::click(ui->window, find("profile-favorites-collection-anime-3"));
    EXPECT_EQ(openedTitles, 1) << "the tile itself opens its title";
    test::saveViewShot(ui->window, "favorites-collection");

    // Confirmed: the tile spins, and a second tap asks nothing.
    QMetaObject::invokeMethod(removeButton(), "activate");
    ASSERT_TRUE(spinUntil([this] { return opened("favoritesRemovalConfirmation"); }));
    QMetaObject::invokeMethod(find("appConfirmYes"), "clicked");
    ASSERT_TRUE(spinUntil([&asked] { return asked == 1; }));
    ASSERT_TRUE(spinUntil([&] { return removeButton() && test::findItem(removeButton(), "profile-favorites-removing"); }));
    QMetaObject::invokeMethod(removeButton(), "activate");
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(opened("favoritesRemovalConfirmation")) << "a removing entry asks nothing";
    EXPECT_EQ(asked, 1);
    removal->complete(QList<FavoriteAnimeEntry>{titles[0], titles[2]});
    ASSERT_TRUE(spinUntil([this] { return find("profile-favorites-collection-anime-2") == nullptr; }));
    EXPECT_EQ(text("profile-favorites-collection-summary-text"), "В коллекции 2 • доступно 2 / 10");
    EXPECT_EQ(collection->titles().size(), 2);

    collection->changeTab("characters");
    ASSERT_TRUE(spinUntil([this] { return shown("profile-favorites-collection-character-mira"); }));
    EXPECT_FALSE(shown("profile-favorites-remove")) << "no character removal offered";
    QMetaObject::invokeMethod(popup("favoritesCollectionDialog"), "close");
    runTask(dialog);
    collection->deleteLater();
    test::spinFor(std::chrono::milliseconds(50));
    expectNoWarnings();
}

// The rows move under an open question when an earlier removal ends: the
// answer removes the title it was asked about, never the one now in its row.
TEST_F(ProfilePanelsViewsTest, FavoritesCollectionRemovalNamesItsTitleWhileRowsMove) {
    QQuickItem* root = show({900, 800}, "import QtQuick\nItem { anchors.fill: parent }");
    ASSERT_TRUE(root);
    QList<FavoriteAnimeEntry> titles;
    for (int i = 1; i <= 4; ++i) {
        FavoriteAnimeEntry entry;
        entry.postId = i;
        entry.title = QStringLiteral("Тайтл %1").arg(i);
        titles << entry;
    }
    std::map<qint64, Completer<std::optional<QList<FavoriteAnimeEntry>>>> answers;
    QList<qint64> asked;
    FavoritesCollectionHandlers handlers;
    handlers.onRemoveAnime = [&](FavoriteAnimeEntry entry) -> Task<std::optional<QList<FavoriteAnimeEntry>>> {
        asked << entry.postId;
        co_return co_await answers[entry.postId].task();
    };
    auto* collection = new FavoritesCollectionDialogState(titles, {}, ProfileFavoritesActiveTab::Anime, {}, handlers);
    Task<std::optional<QVariant>> dialog = showProfilePopup(
        root, QUrl("qrc:/Quorvinel/Profile/Public/FavoritesCollectionDialog.qml"),
        {{"collection", QVariant::fromValue(collection)}}, QString());
    const auto removeButton = [this](const char* tile) -> QQuickItem* {
        QQuickItem* item = find(tile);
        return item ? test::findItem(item, "profile-favorites-remove") : nullptr;
    };
    const auto ask = [&](const char* tile) {
        ASSERT_TRUE(spinUntil([&] { return removeButton(tile) != nullptr; }));
        QMetaObject::invokeMethod(removeButton(tile), "activate");
        ASSERT_TRUE(spinUntil([this] { return opened("favoritesRemovalConfirmation"); }));
    };
    ask("profile-favorites-collection-anime-1");
    QMetaObject::invokeMethod(find("appConfirmYes"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return asked.size() == 1; }));
    ASSERT_TRUE(spinUntil([this] { return !opened("favoritesRemovalConfirmation"); }));
    // The third title's question is open when the first removal ends.
    ask("profile-favorites-collection-anime-3");
    answers[1].complete(QList<FavoriteAnimeEntry>{titles[1], titles[2], titles[3]});
    ASSERT_TRUE(spinUntil([this] { return find("profile-favorites-collection-anime-1") == nullptr; }));
    QMetaObject::invokeMethod(find("appConfirmYes"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return asked.size() == 2; }));
    EXPECT_EQ(asked, (QList<qint64>{1, 3}));
    answers[3].complete(QList<FavoriteAnimeEntry>{titles[1], titles[3]});
    ASSERT_TRUE(spinUntil([this] { return find("profile-favorites-collection-anime-3") == nullptr; }));
    EXPECT_TRUE(find("profile-favorites-collection-anime-2"));
    EXPECT_TRUE(find("profile-favorites-collection-anime-4"));

    // A question left open when the collection closes is answered no.
    ask("profile-favorites-collection-anime-4");
    QMetaObject::invokeMethod(popup("favoritesCollectionDialog"), "close");
    ASSERT_TRUE(spinUntil([this] { return !opened("favoritesRemovalConfirmation"); }));
    runTask(dialog);
    EXPECT_EQ(asked.size(), 2);
    collection->deleteLater();
    test::spinFor(std::chrono::milliseconds(50));
    expectNoWarnings();
}

// The sheet is as high as its content up to 88 % of the window, and a
// downward drag of its header closes it; a short drag leaves it open.
TEST_F(ProfilePanelsViewsTest, FavoritesCollectionSheetFitsContentAndDragsClosed) {
    QQuickItem* root = show({900, 800}, "import QtQuick\nItem { anchors.fill: parent }");
    ASSERT_TRUE(root);
    const auto titlesOf = [](int count) {
        QList<FavoriteAnimeEntry> titles;
        for (int i = 1; i <= count; ++i) {
            FavoriteAnimeEntry entry;
            entry.postId = i;
            entry.title = QStringLiteral("Тайтл %1").arg(i);
            titles << entry;
        }
        return titles;
    };
    const auto drag = [this](QQuickItem* item, double dy) {
        const std::optional<QPointF> settled = test::settledCentre(ui->window, item);
        ASSERT_TRUE(settled);
        const QPointF at = *settled;
        QTest::mousePress(&ui->window, Qt::LeftButton, {}, at.toPoint());
        for (int i = 1; i <= 10; ++i) QTest::mouseMove(&ui->window, (at + QPointF(0, dy * i / 10)).toPoint());
        QTest::mouseRelease(&ui->window, Qt::LeftButton, {}, (at + QPointF(0, dy)).toPoint());
    };
    struct Case {
        int titles;
        bool full;
    };
    for (const Case c : {Case{2, false}, Case{40, true}}) {
        auto* collection = new FavoritesCollectionDialogState(titlesOf(c.titles), {}, ProfileFavoritesActiveTab::Anime,
                                                              {}, {});
        Task<std::optional<QVariant>> dialog = showProfilePopup(
            root, QUrl("qrc:/Quorvinel/Profile/Public/FavoritesCollectionDialog.qml"),
            {{"collection", QVariant::fromValue(collection)}}, QString());
        ASSERT_TRUE(spinUntil([this] { return opened("favoritesCollectionDialog"); }));
        QObject* sheet = popup("favoritesCollectionDialog");
        ui->window.grabWindow();
        const double height = sheet->property("height").toDouble();
        if (c.full)
            EXPECT_NEAR(height, 800 * 0.88, 1e-6) << c.titles;
        else
            EXPECT_LT(height, 800 * 0.88 - 100) << c.titles;
        drag(find("favoritesCollectionHeader"), 30);
        test::spinFor(std::chrono::milliseconds(30));
        EXPECT_TRUE(opened("favoritesCollectionDialog")) << "a short drag keeps it";
        drag(find("favoritesCollectionHeader"), 200);
        ASSERT_TRUE(spinUntil([this] { return !opened("favoritesCollectionDialog"); })) << c.titles;
        runTask(dialog);
        collection->deleteLater();
        test::spinFor(std::chrono::milliseconds(50));
    }
    expectNoWarnings();
}

// A hidden section's text lies under a blur: the sharp text is not drawn,
// its blurred copy is, with the title and the pill over it.
// The previous month's top place: a filled trophy for the first, an
// outlined one for the second and third, a medal from the fourth.
TEST_F(ProfilePanelsViewsTest, PreviousMonthBadgeIconByPlace) {
    struct Case {
        int position;
        bool trophy;
        bool filled;
        const char* colour;
    };
    for (const Case& c : {Case{1, true, true, "#ffc928"}, Case{2, true, false, "#b8c5d1"},
                          Case{3, true, false, "#cd7f32"}, Case{4, false, false, "#8292a6"},
                          Case{10, false, false, "#8292a6"}}) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(show({420, 80}, QByteArray(R"(
import QtQuick
import Quorvinel.Profile.Public
PreviousMonthTopBadge { width: 400; position: %1 })").replace("%1", QByteArray::number(c.position))));
        ASSERT_TRUE(shown("public-profile-previous-month-rank-award"));
        EXPECT_EQ(shown("previousMonthTrophy"), c.trophy);
        EXPECT_EQ(shown("previousMonthMedal"), !c.trophy);
        if (c.trophy) {
            EXPECT_EQ(shown("rankTrophyFilled"), c.filled);
            EXPECT_EQ(shown("rankTrophyOutlined"), !c.filled);
            QQuickItem* trophy = find("previousMonthTrophy");
            ASSERT_TRUE(trophy);
            EXPECT_EQ(trophy->property("color").value<QColor>().name(), c.colour);
        } else {
            EXPECT_EQ(text("previousMonthMedal"), "military_tech");
        }
        EXPECT_EQ(text("previousMonthTitle"), QStringLiteral("Топ-%1 прошлого месяца").arg(c.position));
        if (c.position == 2) test::saveViewShot(ui->window, QStringLiteral("public-profile-previous-month-second"));
        expectNoWarnings();
    }
}

TEST_F(ProfilePanelsViewsTest, HiddenSectionBlursWhatItKeeps) {
    QQuickItem* card = show({500, 240}, R"(
import QtQuick
import Quorvinel.Profile.Public
HiddenSectionCard {
    width: 460
    title: "Статистика по спискам"
    text: "Пользователь скрыл статистику списков. Пользователь скрыл статистику списков. "
          + "Пользователь скрыл статистику списков. Пользователь скрыл статистику списков. "
          + "Пользователь скрыл статистику списков. Пользователь скрыл статистику списков."
})");
    ASSERT_TRUE(card);
    QQuickItem* blur = find("hiddenSectionBlur");
    ASSERT_TRUE(blur);
    EXPECT_TRUE(blur->isVisible());
    // The sharp text is kept out of the scene and drawn only into the blur's
    // source (the software renderer of the tests draws no shader effects, so
    // the blur itself is looked at in the running client).
    QObject* source = blur->property("source").value<QObject*>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->property("hideSource").toBool());
    QQuickItem* text = qobject_cast<QQuickItem*>(source->property("sourceItem").value<QObject*>());
    ASSERT_TRUE(text);
    EXPECT_GT(text->height(), 0);
    expectNoWarnings();
}

}  // namespace
}  // namespace quorvinel
