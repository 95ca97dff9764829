// The TV side menu item as drawn: which parts show in each mode, its sizes
// at the TV scale, the selected look, and the remote keys inside the menu.
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/running_animations.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "tv/tv_root_shell_state.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>
#include <memory>

namespace quorvinel::tv {
namespace {

using test::spinUntil;

QQuickItem* shown(QQuickItem* root, const QString& name) { return test::findShownItem(root, name); }

QPointF centreIn(QQuickItem* item, QQuickItem* of) {
    return item->mapToItem(of, QPointF(item->width() / 2, item->height() / 2));
}

class TvSideMenuItemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppSettings::instance().setUiMode(AppUiMode::Tv);
    }
    void TearDown() override {
        objects.clear();
        window.reset();
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    // Shows `qml` (after the imports) as the content of a window of `size`;
    // its root fills the window.
    QQuickItem* show(const QByteArray& qml, QSize size, const QVariantMap& properties = {}) {
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        window->show();
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nimport Quorvinel.Core.Ui\nimport Quorvinel.Tv\n" + qml,
                          QUrl(QStringLiteral("qrc:/tests/TvSideMenuItemHarness.qml")));
        auto* root = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        EXPECT_TRUE(root) << component.errorString().toStdString();
        if (!root) return nullptr;
        objects.emplace_back(root);
        root->setParentItem(window->contentItem());
        root->setSize(QSizeF(size));
        QCoreApplication::processEvents();
        return root;
    }
    // One item of the regular size, 250 wide, alone in its window.
    QQuickItem* showItem(QSize size, bool showIcon, bool showLabel, bool compact = false, bool selected = false) {
        QQuickItem* root = show(R"(
Item {
    TvSideMenuItem {
        objectName: "item"
        x: 40; y: 40; width: 250
        label: "Главная"; icon: "movie"
    }
})", size);
        QQuickItem* item = root ? test::findItem(root, QStringLiteral("item")) : nullptr;
        if (!item) return nullptr;
        item->setProperty("showIcon", showIcon);
        item->setProperty("showLabel", showLabel);
        item->setProperty("compact", compact);
        item->setProperty("selected", selected);
        drawn();
        return item;
    }
    // Lays out and draws the window as a frame would.
    QImage drawn() { return window->grabWindow(); }
    QString focusedName() const {
        QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
        return focus ? focus->objectName() : QString();
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::QmlTestLoader loader;
    std::unique_ptr<QQuickWindow> window;
    std::vector<std::unique_ptr<QObject>> objects;
};

TEST_F(TvSideMenuItemTest, ModesShowTheirPartsAndTheScreenshotShowsThemSideBySide) {
    // Selected, so that the accent bar and the arrow would show.
    const struct {
        const char* mode;
        bool showIcon, showLabel;
        bool icon, label, accent, arrow, centred;
    } rows[] = {
        {"standard", false, true, false, true, true, true, false},
        {"icons", true, true, true, true, true, true, false},
        {"icons_only", true, false, true, false, false, false, true},
        {"neither asked for: both", false, false, true, true, true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        QQuickItem* item = showItem({1920, 1080}, row.showIcon, row.showLabel, false, true);
        ASSERT_TRUE(item);
        QQuickItem* icon = shown(item, QStringLiteral("tvSideMenuItemIcon"));
        QQuickItem* label = shown(item, QStringLiteral("tvSideMenuItemLabel"));
        QQuickItem* accent = shown(item, QStringLiteral("tvSideMenuItemAccent"));
        EXPECT_EQ(icon != nullptr, row.icon);
        EXPECT_EQ(label != nullptr, row.label);
        EXPECT_EQ(accent != nullptr, row.accent);
        EXPECT_EQ(shown(item, QStringLiteral("tvSideMenuItemArrow")) != nullptr, row.arrow);
        EXPECT_EQ(item->property("iconOnly").toBool(), row.centred);
        if (icon) {
            const QPointF at = centreIn(icon, item);
            EXPECT_EQ(std::abs(at.x() - item->width() / 2) < 0.5, row.centred) << at.x();
            EXPECT_NEAR(at.y(), item->height() / 2, 0.5);
            // The icon comes after the bar, the label after the icon.
            if (accent) EXPECT_GT(icon->mapToItem(item, QPointF()).x(), accent->mapToItem(item, QPointF()).x());
            if (label) EXPECT_GT(label->mapToItem(item, QPointF()).x(), icon->mapToItem(item, QPointF()).x());
        }
        if (accent) EXPECT_GT(accent->height(), accent->width()) << "taller than wide";
        if (label) {
            EXPECT_EQ(label->property("maximumLineCount").toInt(), 2);
            EXPECT_EQ(label->property("elide").toInt(), int(Qt::ElideRight));
            // The label takes the rest: it ends before the arrow.
            QQuickItem* arrow = shown(item, QStringLiteral("tvSideMenuItemArrow"));
            const double labelEnd = label->mapToItem(item, QPointF(label->width(), 0)).x();
            EXPECT_LE(labelEnd, arrow ? arrow->mapToItem(item, QPointF()).x() : item->width());
            EXPECT_GT(label->width(), 80);
        }
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
    }

    // The three modes side by side, one item selected in each, as the menu lays them out.
    QQuickItem* root = show(R"(
Rectangle {
    color: AppColors.pageBackground
    component Menu: Rectangle {
        id: panel
        property bool showIcon
        property bool showLabel
        property int selectedIndex
        property string mode
        width: panel.showLabel ? 286 : 116
        height: column.height + 40
        radius: 18
        color: Qt.rgba(AppColors.surface.r, AppColors.surface.g, AppColors.surface.b, 0.45)
        Column {
            id: column
            x: 18; y: 20; width: panel.width - 36; spacing: 10
            Text {
                width: parent.width
                text: panel.mode
                horizontalAlignment: panel.showLabel ? Text.AlignLeft : Text.AlignHCenter
                font.pixelSize: panel.showLabel ? 20 : 15; font.weight: Font.Black
                color: AppColors.surfaceForeground
            }
            Repeater {
                model: [["movie", "Главная"], ["record_voice_over", "Озвучка"], ["calendar_month", "Расписание"],
                        ["favorite_border", "Мой список с очень длинным названием"], ["settings", "Настройки"]]
                TvSideMenuItem {
                    required property var modelData
                    required property int index
                    objectName: panel.mode + index
                    width: column.width
                    icon: modelData[0]; label: modelData[1]
                    showIcon: panel.showIcon; showLabel: panel.showLabel
                    selected: index === panel.selectedIndex
                }
            }
        }
    }
    Row {
        x: 40; y: 40; spacing: 40
        Menu { mode: "standard"; showIcon: false; showLabel: true; selectedIndex: 0 }
        Menu { mode: "icons"; showIcon: true; showLabel: true; selectedIndex: 3 }
        Menu { mode: "icons_only"; showIcon: true; showLabel: false; selectedIndex: 1 }
    }
})", {1920, 1080});
    ASSERT_TRUE(root);
    QQuickItem* focused = test::findItem(root, QStringLiteral("icons2"));
    ASSERT_TRUE(focused);
    focused->forceActiveFocus();
    ASSERT_TRUE(spinUntil([&] { return std::abs(focused->scale() - 1.012) < 1e-9; }));
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        QCoreApplication::processEvents();
        ASSERT_TRUE(spinUntil([&] {
            QQuickItem* box = test::findItem(test::findItem(root, QStringLiteral("standard0")),
                                             QStringLiteral("tvSideMenuItemBackground"));
            return box && std::abs(box->property("border").value<QObject*>()->property("width").toDouble() - 2.2) < 1e-9;
        }));
        ASSERT_TRUE(spinUntil([&] { return test::runningAnimations(root).isEmpty(); }));
        const QImage picture = window->grabWindow();
        ASSERT_FALSE(picture.isNull());
        QQuickItem* selectedBar = shown(test::findItem(root, QStringLiteral("standard0")), QStringLiteral("tvSideMenuItemAccent"));
        ASSERT_TRUE(selectedBar);
        const QColor primary = selectedBar->property("color").value<QColor>();
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
        };
        // Probes of the drawn picture: the selected item's bar is in the
        // primary colour, an unselected item's bar is not drawn.
        for (const auto& [name, barDrawn] : {std::pair{"standard0", true}, std::pair{"standard1", false},
                                             std::pair{"icons3", true}, std::pair{"icons4", false}}) {
            SCOPED_TRACE(name);
            QQuickItem* bar = shown(test::findItem(root, QString::fromLatin1(name)), QStringLiteral("tvSideMenuItemAccent"));
            ASSERT_TRUE(bar);
            const QPointF at = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2));
            const QColor drawn = picture.pixelColor((at * picture.devicePixelRatio()).toPoint());
            EXPECT_EQ(near(drawn, primary), barDrawn) << drawn.name().toStdString();
        }
        test::saveViewShot(*window, dark ? QStringLiteral("tv-side-menu") : QStringLiteral("tv-side-menu-light"));
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

TEST_F(TvSideMenuItemTest, SizesFollowTheTvScaleWithinTheirBounds) {
    // Windows of 1920 × 1080 × scale; the sizes are read as the window changes.
    const struct {
        double scale;
        QSize window;
        bool compact;
        double iconOnlyIcon, labelIcon, labelType, frameRadius, boxRadius;
    } rows[] = {
        {1.0, {1920, 1080}, false, 26, 22, 16, 26, 20},
        {1.0, {1920, 1080}, true, 21, 18, 15, 19, 16},
        {0.85, {1632, 918}, false, 22.1, 20, 16, 22.1, 17},
        {0.85, {1632, 918}, true, 17.85, 16, 12.75, 16.15, 13.6},
        {0.72, {1280, 720}, false, 20, 20, 16, 18.72, 16},
        {0.72, {1280, 720}, true, 16, 16, 12, 14, 12},  // all at their minimum
        {1.18, {2400, 1400}, false, 30, 24, 16, 30, 23.6},
        {1.18, {2400, 1400}, true, 23, 20, 16, 22, 18.88},
    };
    QQuickItem* item = showItem({1920, 1080}, true, true);
    ASSERT_TRUE(item);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.scale << (row.compact ? " compact" : " regular"));
        window->resize(row.window);
        item->setProperty("compact", row.compact);
        ASSERT_TRUE(spinUntil([&] { return std::abs(item->property("uiScale").toDouble() - row.scale) < 1e-9; }));
        EXPECT_NEAR(item->property("iconOnlyIconSize").toDouble(), row.iconOnlyIcon, 1e-9);
        EXPECT_NEAR(item->property("labelIconSize").toDouble(), row.labelIcon, 1e-9);
        EXPECT_NEAR(item->property("labelTypeSize").toDouble(), row.labelType, 1e-9);
        EXPECT_NEAR(item->property("focusFrameRadius").toDouble(), row.frameRadius, 1e-9);
        EXPECT_NEAR(item->property("itemBoxRadius").toDouble(), row.boxRadius, 1e-9);
        // What is drawn uses them.
        EXPECT_NEAR(item->property("radius").toDouble(), row.frameRadius, 1e-9) << "the focus frame";
        QQuickItem* box = test::findItem(item, QStringLiteral("tvSideMenuItemBackground"));
        EXPECT_NEAR(box->property("radius").toDouble(), row.boxRadius, 1e-9);
        EXPECT_NEAR(shown(item, QStringLiteral("tvSideMenuItemIcon"))->width(), row.labelIcon, 1e-9);
        EXPECT_NEAR(shown(item, QStringLiteral("tvSideMenuItemLabel"))->property("font").value<QFont>().pixelSize(),
                    std::round(row.labelType), 0.5);
        item->setProperty("showLabel", false);
        EXPECT_NEAR(shown(item, QStringLiteral("tvSideMenuItemIcon"))->width(), row.iconOnlyIcon, 1e-9);
        item->setProperty("showLabel", true);
    }
}

TEST_F(TvSideMenuItemTest, SelectedLookAnimatesAndFocusGrowsByTheScale) {
    QQuickItem* item = showItem({1920, 1080}, true, true);
    ASSERT_TRUE(item);
    QQuickItem* box = test::findItem(item, QStringLiteral("tvSideMenuItemBackground"));
    QObject* border = box->property("border").value<QObject*>();
    QQuickItem* shadow = test::findItem(item, QStringLiteral("tvSideMenuItemShadow"));
    QQuickItem* label = test::findItem(item, QStringLiteral("tvSideMenuItemLabel"));
    const auto settled = [&] { return spinUntil([&] { return test::runningAnimations(item).isEmpty(); }); };
    const struct {
        bool selected, showIcon, showLabel;
        int weight;
        bool arrow;
        double borderWidth;
    } rows[] = {
        {false, true, true, QFont::Bold, false, 1.2},
        {true, true, true, QFont::Black, true, 2.2},
        {true, false, true, QFont::Black, true, 2.2},
        {true, true, false, QFont::Black, false, 2.2},
        {false, false, true, QFont::Bold, false, 1.2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.selected << row.showIcon << row.showLabel);
        item->setProperty("showIcon", row.showIcon);
        item->setProperty("showLabel", row.showLabel);
        item->setProperty("selected", row.selected);
        ASSERT_TRUE(settled());
        EXPECT_EQ(label->property("font").value<QFont>().weight(), row.weight);
        EXPECT_EQ(shown(item, QStringLiteral("tvSideMenuItemArrow")) != nullptr, row.arrow);
        EXPECT_NEAR(border->property("width").toDouble(), row.borderWidth, 1e-9);
        EXPECT_EQ(shadow->isVisible(), row.selected) << "a shadow only while selected";
        if (row.selected) {
            // Its blurred picture, drawn at the shadow's opacity.
            QQuickItem* picture = shadow->findChild<QQuickItem*>(QStringLiteral("softShadowImage"));
            ASSERT_TRUE(picture);
            // Blurred off the interface thread, it may come a little after.
            ASSERT_TRUE(test::spinUntil([&] { return picture->property("status").toInt() == 1; }));  // BorderImage.Ready
            EXPECT_DOUBLE_EQ(picture->opacity(), shadow->property("shadowOpacity").toDouble());
            // Primary: the colour of the bar, or of the icon when alone.
            QQuickItem* tinted = shown(item, QStringLiteral("tvSideMenuItemAccent"));
            if (!tinted) tinted = shown(item, QStringLiteral("tvSideMenuItemIcon"));
            EXPECT_EQ(border->property("color").value<QColor>(), tinted->property("color").value<QColor>());
        }
    }

    // A change starts from the old look and reaches the new one over time.
    item->setProperty("selected", true);
    EXPECT_NEAR(border->property("width").toDouble(), 1.2, 1e-9) << "not a jump";
    EXPECT_FALSE(test::runningAnimations(item).isEmpty());
    ASSERT_TRUE(settled());
    EXPECT_NEAR(border->property("width").toDouble(), 2.2, 1e-9);

    // Never focused by itself; once focused it grows by 1.2 % at 1.0 and 0.8 % at 0.85.
    EXPECT_FALSE(item->hasActiveFocus());
    EXPECT_DOUBLE_EQ(item->scale(), 1.0);
    item->forceActiveFocus();
    for (const auto& [size, grown] : {std::pair{QSize(1920, 1080), 1.012}, std::pair{QSize(1632, 918), 1.008},
                                      std::pair{QSize(1728, 972), 1.012}}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        EXPECT_TRUE(spinUntil([&, grown = grown] { return std::abs(item->scale() - grown) < 1e-9; })) << item->scale();
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

TEST_F(TvSideMenuItemTest, KeysInTheMenuLeftStaysUpAndDownStepRightLeaves) {
    // A guest: the profile is hidden, the sign-in item shown.
    QQuickItem* root = show(R"(
Item {
    id: root
    TvRootShellState { id: shell }
    TvSideMenu {
        id: menu
        shellState: shell
        height: root.height
        onRightPressed: page.forceActiveFocus()
    }
    Item { id: page; objectName: "page"; x: menu.width; width: 200; height: 200 }
})", {1920, 1080});
    ASSERT_TRUE(root);
    window->requestActivate();
    EXPECT_EQ(focusedName(), "") << "no item takes the focus by itself";
    test::findItem(root, QStringLiteral("tvNavHome"))->forceActiveFocus();
    ASSERT_EQ(focusedName(), "tvNavHome");
    const struct {
        Qt::Key key;
        const char* focus;
    } steps[] = {
        {Qt::Key_Left, "tvNavHome"},   {Qt::Key_Up, "tvNavHome"},     {Qt::Key_Down, "tvNavVoice"},
        {Qt::Key_Left, "tvNavVoice"},  {Qt::Key_Down, "tvNavSchedule"}, {Qt::Key_Down, "tvNavMyList"},
        {Qt::Key_Down, "tvNavTheme"},  {Qt::Key_Up, "tvNavMyList"},   {Qt::Key_Left, "tvNavMyList"},
        {Qt::Key_Right, "page"},
    };
    for (const auto& step : steps) {
        QTest::keyClick(window.get(), step.key);
        EXPECT_EQ(focusedName(), step.focus) << QKeySequence(step.key).toString().toStdString();
    }
    // At the foot too: left never leaves the menu.
    test::findItem(root, QStringLiteral("tvNavSettings"))->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_EQ(focusedName(), "tvNavSettings");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::tv
