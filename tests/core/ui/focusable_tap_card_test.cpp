#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "quick_test_window.h"
#include "support/mouse_clicks.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <tuple>

namespace quorvinel {
namespace {

void press(QQuickWindow& window, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &up);
}

class FocusableTapCardTest : public ::testing::Test {
protected:
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override { resetServicesForTesting(); }
};

TEST_F(FocusableTapCardTest, ActivationKeysRunTheActionAndFocusZooms) {
    AppSettings::instance().setUiMode(AppUiMode::Desktop);
    test::UiTestWindow ui({640, 480}, R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    property int taps: 0
    property var changes: []
    FocusableTapCard {
        objectName: "card"
        width: 200; height: 60
        focusScale: 1.03
        tapAction: function() { parent.taps += 1 }
        focusChangeAction: function(on) { parent.changes = parent.changes.concat([on]) }
    }
    FocusableTapCard { objectName: "plain"; y: 100; width: 200; height: 60 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* card = ui.root->findChild<QQuickItem*>("card");
    QQuickItem* plain = ui.root->findChild<QQuickItem*>("plain");
    ASSERT_TRUE(card && plain);
    EXPECT_TRUE(card->activeFocusOnTab());
    EXPECT_FALSE(plain->activeFocusOnTab()) << "no callbacks: a plain surface";
    card->forceActiveFocus();
    ASSERT_TRUE(test::spinUntil([&] { return card->hasActiveFocus(); }));
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Select, Qt::Key_A})
        press(ui.window, key);
    EXPECT_EQ(ui.root->property("taps").toInt(), 4);
    EXPECT_TRUE(test::spinUntil([&] { return card->scale() > 1.02; }));
    QQuickItem* background = card->findChild<QQuickItem*>("focusableTapCardBackground");
    ASSERT_TRUE(background);
    EXPECT_GT(background->property("border").value<QObject*>()->property("width").toDouble(), 2.3);
    // Outside TV the focused card glows: a blurred shadow 8 below, spread beyond the card.
    QQuickItem* glow = card->findChild<QQuickItem*>("focusableTapCardGlow");
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_DOUBLE_EQ(glow->property("blurRadius").toDouble(), 24.0);
    EXPECT_DOUBLE_EQ(glow->property("offsetY").toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(glow->width(), card->width() + 3.0);
    // A press shows the ink; the tap runs the action once.
    QQuickItem* ink = card->findChild<QQuickItem*>("focusableTapCardInk");
    ASSERT_TRUE(ink);
    EXPECT_FALSE(ink->isVisible());
    const std::optional<QPointF> settled = test::settledCentre(ui.window, card);
    ASSERT_TRUE(settled);
    const QPointF centre = *settled;
    QMouseEvent down(QEvent::MouseButtonPress, centre, centre, ui.window.mapToGlobal(centre), Qt::LeftButton,
                     Qt::LeftButton, {});
    QGuiApplication::sendEvent(&ui.window, &down);
    EXPECT_TRUE(test::spinUntil([&] { return ink->isVisible(); }));
    QMouseEvent up(QEvent::MouseButtonRelease, centre, centre, ui.window.mapToGlobal(centre), Qt::LeftButton, {}, {});
    QGuiApplication::sendEvent(&ui.window, &up);
    EXPECT_EQ(ui.root->property("taps").toInt(), 5);

    // On TV the zoom is held to 1.012 and the border is thinner.
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    EXPECT_TRUE(test::spinUntil([&] { return card->scale() < 1.013; }));
    EXPECT_NEAR(background->property("border").value<QObject*>()->property("width").toDouble(), 1.9, 1e-9);
    EXPECT_FALSE(glow->isVisible()) << "no glow on TV";
    plain->setProperty("focusable", true);
    plain->forceActiveFocus();
    EXPECT_EQ(ui.root->property("changes").toList(), QVariantList({true, false}));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A control inside a card (a tile's remove button, a card in a card, a badge
// with a tap of its own) takes its click alone, also where the card is a
// list's row: there the list takes the grab at the press, and an exclusive
// policy on the control would never tap.
TEST_F(FocusableTapCardTest, AControlInsideACardTakesItsClickAlone) {
    AppSettings::instance().setUiMode(AppUiMode::Desktop);
    test::UiTestWindow ui({640, 480}, R"(
import QtQuick
import Quorvinel.Core.Ui
ListView {
    id: list
    anchors.fill: parent
    property int outer: 0
    property int inner: 0
    property int badge: 0
    model: 2
    delegate: FocusableTapCard {
        objectName: "outer-" + index
        width: 300; height: 120
        tapAction: function() { list.outer += 1 }
        FocusableTapCard {
            objectName: "inner-" + index
            x: 200; y: 20; width: 60; height: 40
            tapAction: function() { list.inner += 1 }
        }
        Rectangle {
            objectName: "badge-" + index
            x: 20; y: 20; width: 50; height: 30
            TapHandler { onTapped: list.badge += 1 }
        }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const auto item = [&](const char* name) { return test::findItem(ui.root.get(), QString::fromLatin1(name)); };
    const auto counts = [&] {
        return std::tuple{ui.root->property("outer").toInt(), ui.root->property("inner").toInt(),
                          ui.root->property("badge").toInt()};
    };
    ASSERT_TRUE(test::click(ui.window, item("inner-1")));
    EXPECT_EQ(counts(), std::tuple(0, 1, 0)) << "the inner card alone";
    ASSERT_TRUE(test::click(ui.window, item("badge-0")));
    EXPECT_EQ(counts(), std::tuple(0, 1, 1)) << "the badge alone";
    ASSERT_TRUE(test::click(ui.window, item("outer-0"), QPointF(120, 90)));
    EXPECT_EQ(counts(), std::tuple(1, 1, 1)) << "the card's own ground";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}


// A click runs the action and leaves the focus where it was: the focus look
// (border, zoom, glow) and the focus callbacks belong to keys and the remote.
TEST_F(FocusableTapCardTest, AClickLeavesTheFocusWhereItWas) {
    AppSettings::instance().setUiMode(AppUiMode::Desktop);
    test::UiTestWindow ui({640, 480}, R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    property int taps: 0
    property int focusedRuns: 0
    property var changes: []
    FocusableTapCard {
        objectName: "keeper"
        width: 200; height: 60
        focusable: true
    }
    FocusableTapCard {
        objectName: "card"
        y: 100; width: 200; height: 60
        focusScale: 1.03
        tapAction: function() { parent.taps += 1 }
        focusedAction: function() { parent.focusedRuns += 1 }
        focusChangeAction: function(on) { parent.changes = parent.changes.concat([on]) }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* keeper = test::findItem(ui.root.get(), QStringLiteral("keeper"));
    QQuickItem* card = test::findItem(ui.root.get(), QStringLiteral("card"));
    ASSERT_TRUE(keeper && card);
    keeper->forceActiveFocus();
    ASSERT_TRUE(test::spinUntil([&] { return keeper->hasActiveFocus(); }));
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(test::clickStamped(ui.window, card));
        EXPECT_EQ(ui.root->property("taps").toInt(), i);
        EXPECT_TRUE(keeper->hasActiveFocus()) << "the focus stays where it was";
        EXPECT_FALSE(card->hasActiveFocus());
        EXPECT_DOUBLE_EQ(card->scale(), 1.0) << "no focus zoom";
        EXPECT_FALSE(card->findChild<QQuickItem*>("focusableTapCardGlow")->isVisible()) << "no focus glow";
    }
    EXPECT_EQ(ui.root->property("focusedRuns").toInt(), 0);
    EXPECT_TRUE(ui.root->property("changes").toList().isEmpty());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
