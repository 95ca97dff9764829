#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/widgets/expandable_actions.h"
#include "core/widgets/marquee_text.h"
#include "core/ui/pointer_hold.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/rounded_clip.h"
#include "support/view_shot.h"
#include "widget_scene.h"

#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QStyleHints>

#include <optional>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

class SharedControlsViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override { resetServicesForTesting(); }
    test::FakeClock clock;
};

constexpr const char* kControls = R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
Rectangle {
    id: root
    color: AppColors.pageBackground
    anchors.fill: parent
    property int refreshes: 0
    property int picked: -1
    property string scope: ""
    TournamentBlockPalette { id: blockColours; dark: AppColors.dark }
    Column {
        x: 16; y: 16
        spacing: 12
        Row {
            spacing: 4
            CooldownIconButton { objectName: "back"; icon: "arrow_back"; hasAction: false }
            CooldownIconButton { objectName: "refresh"; icon: "refresh"; cooldown: 5000; onActivated: root.refreshes++ }
            WindowCaptionButton { objectName: "minimise"; icon: "remove" }
            WindowCaptionButton { objectName: "close"; icon: "close"; close: true }
        }
        DotsPager {
            objectName: "pager"
            blockPalette: blockColours
            currentIndex: 0
            items: [{ title: "Весенний кубок" }, { title: "Летний кубок" }, { title: "Осенний кубок" }]
            onSelected: index => root.picked = index
        }
        TappableCard {
            width: 300; height: 56
            Rectangle { objectName: "tappableCardBand"; width: parent.width; height: 20; color: AppColors.primary }
            Text { anchors.centerIn: parent; text: "Вечерний чат"; color: AppColors.surfaceForeground }
        }
        MarqueeText {
            objectName: "marquee"
            width: 90
            text: "Очень длинное имя участника комнаты"
        }
        VisibilityScopeSelector {
            objectName: "selector"
            width: 300
            label: "Кто может писать мне в ЛС"
            value: "Friends"
            onChosen: word => root.scope = word
        }
        CategoryAnimeCardFrame {
            objectName: "categoryFrame"
            width: 300; height: 80
            tapAction: function() { root.picked = 99; }
            Text { text: "Ветер над равниной"; color: AppColors.surfaceForeground }
        }
    }
    ExpandableActionsButton {
        objectName: "actions"
        x: 420; y: 420
        actions: [
            RoundButton { objectName: "emoji"; width: 36; height: 36; text: "☺"; onClicked: root.refreshes += 10 },
            RoundButton { objectName: "mic"; width: 36; height: 36; text: "M" }
        ]
    }
    ExpandableActionsButton { objectName: "empty"; x: 500; y: 470 }
    ClampedPanelLayout {
        objectName: "clamped"
        width: 200; height: 100
        x: 350; y: 16
        preferredLeft: 180; panelWidth: 60; preferredTop: 10; topLimit: 12; bottomLimit: 90
        panel: Rectangle { objectName: "dock"; implicitHeight: 30; color: "#336699" }
    }
    AnchoredPanelLayout {
        objectName: "anchored"
        width: 400; height: 300
        anchorRect: Qt.rect(300, 40, 80, 30)
        panel: Rectangle { objectName: "menu"; implicitWidth: 120; implicitHeight: 60; color: "transparent" }
    }
}
)";

TEST_F(SharedControlsViewTest, ButtonsPagerPanelSelectorAndCard) {
    WidgetScene scene(kControls, QSize(560, 520));
    ASSERT_TRUE(scene.root);

    // Buttons: no action draws disabled; the refresh runs once per 5 s.
    EXPECT_FALSE(scene.item("back")->isEnabled());
    QQuickItem* refresh = scene.item("refresh");
    EXPECT_EQ(refresh->width(), 36);
    test::click(scene.window, refresh);
    test::click(scene.window, refresh);
    EXPECT_EQ(scene.root->property("refreshes").toInt(), 1);
    EXPECT_FALSE(refresh->isEnabled());
    clock.advance(5000ms);
    EXPECT_TRUE(refresh->isEnabled()) << "enabled again without any other change";
    EXPECT_EQ(scene.item("close")->width(), 46);

    // Pager: the arrows follow the index; a dot reports its own index.
    QQuickItem* previous = scene.item("dotsPagerPrevious");
    QQuickItem* next = scene.item("dotsPagerNext");
    ASSERT_TRUE(previous && next);
    EXPECT_FALSE(previous->property("active").toBool());
    EXPECT_TRUE(next->property("active").toBool());
    EXPECT_EQ(scene.item("dotsPagerDot0")->width(), 26);
    EXPECT_EQ(scene.item("dotsPagerDot1")->width(), 8);
    // Only the current dot glows: its accent at 0.26, blurred 8, without offset.
    for (const char* name : {"dotsPagerDot0", "dotsPagerDot1"}) {
        QQuickItem* glow = scene.item(name)->findChild<QQuickItem*>(QStringLiteral("dotsPagerGlow"));
        ASSERT_TRUE(glow) << name;
        EXPECT_EQ(glow->isVisible(), QByteArray(name) == "dotsPagerDot0") << name;
        EXPECT_DOUBLE_EQ(glow->property("shadowOpacity").toDouble(), 0.26);
        EXPECT_DOUBLE_EQ(glow->property("blurRadius").toDouble(), 8);
        EXPECT_EQ(glow->property("offsetY").toDouble(), 0);
        EXPECT_EQ(glow->size(), scene.item(name)->size());
    }
    test::click(scene.window, scene.item("dotsPagerDot0"));
    EXPECT_EQ(scene.root->property("picked").toInt(), 0) << "the current dot still reports";
    test::click(scene.window, next);
    EXPECT_EQ(scene.root->property("picked").toInt(), 1);

    // Selector: a word outside the three shows "Все".
    QQuickItem* field = scene.item("visibilityScopeField");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("displayText").toString(), "Все");
    scene.item("selector")->setEnabled(false);
    EXPECT_FALSE(field->isEnabled()) << "no choosing while the owner saves";
    scene.item("selector")->setEnabled(true);

    // What fills the card reaches its corners cut round, not square.
    EXPECT_DOUBLE_EQ(test::roundClipRadius(scene.item("tappableCardBand")), 18);

    // The marquee slides a name too wide for its place.
    QQuickItem* marquee = scene.item("marquee");
    EXPECT_TRUE(marquee->property("sliding").toBool());
    EXPECT_TRUE(scene.item("marqueeTextStrip")->isVisible());
    EXPECT_FALSE(scene.item("marqueeTextStrip")->property("interactive").toBool()) << "not draggable";

    // The category frame runs its action.
    test::click(scene.window, scene.item("categoryFrame"));
    EXPECT_EQ(scene.root->property("picked").toInt(), 99);
    EXPECT_EQ(scene.item("categoryAnimeCardSurface")->property("radius").toDouble(), 15);

    // Panel layouts.
    EXPECT_EQ(scene.item("dock")->position(), QPointF(140, 12));
    EXPECT_EQ(scene.item("menu")->position(), QPointF(172, 40)) << "no room to the right: left of the anchor";

    // The actions panel opens above its button and closes after an action.
    auto* actions = scene.item("actions");
    auto* state = actions->property("panelState").value<ExpandableActionsState*>();
    ASSERT_TRUE(state);
    EXPECT_FALSE(scene.item("empty")->findChild<QQuickItem*>("expandableActionsToggle")->isEnabled());
    test::click(scene.window, actions->findChild<QQuickItem*>("expandableActionsToggle"));
    ASSERT_TRUE(state->isOpen());
    QQuickItem* panel = actions->property("panel").value<QQuickItem*>();
    ASSERT_TRUE(test::spinUntil([&] { return panel->isVisible() && panel->window(); }));
    ASSERT_TRUE(test::spinUntil([&] { return panel->parentItem()->opacity() == 1; })) << "faded in";
    // The panel comes and goes over 170 ms on the cubic (0.215, 0.61, 0.355, 1).
    QObject* motion = panel->parentItem()->findChild<QObject*>(QStringLiteral("expandableActionsMotion"));
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->property("duration").toInt(), 170);
    const QEasingCurve curve = motion->property("easing").value<QEasingCurve>();
    EXPECT_EQ(curve.type(), QEasingCurve::BezierSpline);
    EXPECT_EQ(curve.toCubicSpline(), (QList<QPointF>{{0.215, 0.61}, {0.355, 1}, {1, 1}}));
    const QPointF panelBottomRight = panel->mapToScene(QPointF(panel->width(), panel->height()));
    EXPECT_NEAR(panelBottomRight.x(), 420 + 48, 0.5);
    EXPECT_NEAR(panelBottomRight.y(), 420 - 8, 0.5);
    test::saveViewShot(scene.window, QStringLiteral("shared-controls"));
    QQuickItem* emoji = test::findItem(panel, QStringLiteral("emoji"));
    ASSERT_TRUE(emoji);
    test::click(scene.window, emoji);
    EXPECT_EQ(scene.root->property("refreshes").toInt(), 11) << "the action ran";
    clock.advance(120ms);
    EXPECT_FALSE(state->isOpen());
    clock.advance(90ms);
    EXPECT_FALSE(state->hasEntry());
}

TEST_F(SharedControlsViewTest, MarqueeIsStillWithTheRoomsAnimationsOff) {
    AppSettings::instance().setWatchRoomsAnimationsDisabled(true);
    WidgetScene scene(R"(
import QtQuick
import Quorvinel.Core.Widgets
Item {
    anchors.fill: parent
    MarqueeText { objectName: "long"; width: 90; text: "Очень длинное имя участника комнаты" }
    MarqueeText { objectName: "short"; y: 40; width: 300; text: "Оля" }
})");
    QQuickItem* longName = scene.item("long");
    auto* state = longName->property("marqueeState").value<MarqueeTextState*>();
    ASSERT_TRUE(state);
    EXPECT_FALSE(longName->property("sliding").toBool());
    EXPECT_FALSE(state->timerRunning());
    EXPECT_TRUE(longName->findChild<QQuickItem*>("marqueeTextPlain")->isVisible());
    EXPECT_EQ(longName->findChild<QQuickItem*>("marqueeTextPlain")->property("elide").toInt(), Qt::ElideRight);
    AppSettings::instance().setWatchRoomsAnimationsDisabled(false);
    EXPECT_TRUE(longName->property("sliding").toBool());
    EXPECT_TRUE(state->timerRunning());
    EXPECT_FALSE(scene.item("short")->property("sliding").toBool()) << "a name that fits stays still";
}

// A hold the window system has already seen released (its release still
// queued for a busy window) is the click it was; one still held opens the
// card's actions.
TEST_F(SharedControlsViewTest, AHoldAlreadyReleasedIsAClick) {
    WidgetScene scene(R"(
import QtQuick
import Quorvinel.Core.Widgets
Item {
    anchors.fill: parent
    property int taps: 0
    property int holds: 0
    TappableCard {
        objectName: "card"
        width: 300; height: 56
        onTapped: parent.taps++
        onLongPressed: parent.holds++
    }
})");
    ASSERT_TRUE(scene.root);
    const int interval = QGuiApplication::styleHints()->mousePressAndHoldInterval();
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(40);
    QQuickItem* card = scene.item("card");
    const std::optional<QPointF> settled = test::settledCentre(scene.window, card);
    ASSERT_TRUE(settled);
    const QPointF at = *settled;
    int fired = 0;
    const auto hold = [&](std::optional<bool> down) {
        PointerHold::setProbe([down, &fired] {
            ++fired;
            return down;
        });
        const int before = fired;
        QMouseEvent press(QEvent::MouseButtonPress, at, at, scene.window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QGuiApplication::sendEvent(&scene.window, &press);
        // The mouse area's own hold timer, a real one.
        ASSERT_TRUE(test::spinUntil([&] { return fired > before; }, 10s));
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, scene.window.mapToGlobal(at), Qt::LeftButton, {}, {});
        QGuiApplication::sendEvent(&scene.window, &release);
    };
    struct Row {
        std::optional<bool> down;
        int taps, holds;
    };
    for (const Row& row : {Row{false, 1, 0}, Row{true, 1, 1}, Row{std::nullopt, 1, 2}}) {
        hold(row.down);
        EXPECT_EQ(scene.root->property("taps").toInt(), row.taps) << row.down.value_or(-1);
        EXPECT_EQ(scene.root->property("holds").toInt(), row.holds) << row.down.value_or(-1);
    }
    PointerHold::setProbe({});
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(interval);
}

}  // namespace
}  // namespace quorvinel
