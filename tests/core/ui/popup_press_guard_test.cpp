#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/ui/popup_press_guard.h"
#include "quick_test_window.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace quorvinel {
namespace {

// A press and a release at one point with the event loop running between
// them, as a window system sends them.
void slowClick(QQuickWindow& window, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QGuiApplication::sendEvent(&window, &press);
    test::spinFor(std::chrono::milliseconds(40));
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, window.mapToGlobal(at), Qt::LeftButton, {}, {});
    QGuiApplication::sendEvent(&window, &release);
    test::spinFor(std::chrono::milliseconds(40));
}

class PopupPressGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        PopupPressGuard::install();
    }
    void TearDown() override { resetServicesForTesting(); }
};

// The tap surfaces of sheets and dialogs watch their presses passively; the
// page's cards under a modal popup never take such a click, whether the
// popup closes on it or stays, and take their own clicks once it is gone.
TEST_F(PopupPressGuardTest, APressOnAPopupNeverReachesThePageBeneath) {
    AppSettings::instance().setUiMode(AppUiMode::Desktop);
    test::UiTestWindow ui({640, 480}, R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Item {
    id: page
    anchors.fill: parent
    property int pageTaps: 0
    property int buttonTaps: 0
    property bool closes: true
    property alias sheet: sheet
    FocusableTapCard { anchors.fill: parent; tapAction: function() { page.pageTaps += 1 } }
    Popup {
        id: sheet
        parent: Overlay.overlay
        modal: true
        x: 100; y: 100; width: 300; height: 200
        background: Rectangle { color: "white" }
        FocusableTapCard {
            objectName: "sheetButton"
            width: 120; height: 48
            tapAction: function() { page.buttonTaps += 1; if (page.closes) sheet.close() }
        }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* sheet = ui.root->property("sheet").value<QObject*>();
    ASSERT_TRUE(sheet);
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "the sheet closes on the click" : "the sheet stays");
        ui.root->setProperty("closes", closes);
        ui.root->setProperty("pageTaps", 0);
        ui.root->setProperty("buttonTaps", 0);
        QMetaObject::invokeMethod(sheet, "open");
        ASSERT_TRUE(test::spinUntil([&] { return sheet->property("opened").toBool(); }));
        QQuickItem* button = test::findItem(ui.window.contentItem(), QStringLiteral("sheetButton"));
        ASSERT_TRUE(button);
        slowClick(ui.window, button->mapToScene(QPointF(60, 24)));
        EXPECT_EQ(ui.root->property("buttonTaps").toInt(), 1);
        EXPECT_EQ(ui.root->property("pageTaps").toInt(), 0);
        EXPECT_EQ(sheet->property("visible").toBool(), !closes);
        QMetaObject::invokeMethod(sheet, "close");
        ASSERT_TRUE(test::spinUntil([&] { return !sheet->property("visible").toBool(); }));
        slowClick(ui.window, QPointF(20, 20));
        EXPECT_EQ(ui.root->property("pageTaps").toInt(), 1) << "the page's own click";
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A sheet over a sheet, its cards in a grid: ticking a card is the card's
// alone, never a tap of the page's handler under both sheets.
TEST_F(PopupPressGuardTest, ACardInAGridOnAStackedSheetKeepsItsPress) {
    AppSettings::instance().setUiMode(AppUiMode::Desktop);
    test::UiTestWindow ui({640, 480}, R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Item {
    id: page
    anchors.fill: parent
    property int pageTaps: 0
    property int cardTaps: 0
    property alias lower: lower
    property alias upper: upper
    Flickable {
        anchors.fill: parent
        contentHeight: 2000
        Rectangle {
            width: 640; height: 480
            color: "transparent"
            TapHandler { objectName: "pageTap"; enabled: page.tappable; onTapped: page.pageTaps += 1 }
        }
    }
    property bool tappable: true
    Popup {
        id: lower
        parent: Overlay.overlay
        modal: true
        x: 60; y: 40; width: 500; height: 400
        background: Rectangle { color: "white" }
    }
    Popup {
        id: upper
        parent: Overlay.overlay
        modal: true
        x: 20; y: 20; width: 600; height: 440
        background: Rectangle { color: "white" }
        GridView {
            anchors.fill: parent
            cellWidth: 150; cellHeight: 150
            model: 6
            delegate: FocusableTapCard {
                required property int index
                objectName: "card" + index
                width: 140; height: 140
                tapAction: function() { page.cardTaps += 1 }
            }
        }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* lower = ui.root->property("lower").value<QObject*>();
    auto* upper = ui.root->property("upper").value<QObject*>();
    ASSERT_TRUE(lower && upper);
    QMetaObject::invokeMethod(lower, "open");
    ASSERT_TRUE(test::spinUntil([&] { return lower->property("opened").toBool(); }));
    QMetaObject::invokeMethod(upper, "open");
    ASSERT_TRUE(test::spinUntil([&] { return upper->property("opened").toBool(); }));
    QQuickItem* card = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (card = test::findItem(ui.window.contentItem(), QStringLiteral("card1"))); }));
    // Each click of several: the second one once went through.
    for (const char* name : {"card1", "card0", "card2"}) {
        SCOPED_TRACE(name);
        QQuickItem* card = test::findItem(ui.window.contentItem(), QString::fromLatin1(name));
        ASSERT_TRUE(card);
        slowClick(ui.window, card->mapToScene(QPointF(70, 70)));
        EXPECT_EQ(ui.root->property("pageTaps").toInt(), 0) << "the card's click also tapped the page";
    }
    EXPECT_EQ(ui.root->property("cardTaps").toInt(), 3);
    // The page's handler sat out the presses and still follows its binding.
    QObject* pageTap = ui.root->findChild<QObject*>(QStringLiteral("pageTap"));
    ASSERT_TRUE(pageTap);
    EXPECT_TRUE(pageTap->property("enabled").toBool());
    ui.root->setProperty("tappable", false);
    EXPECT_FALSE(pageTap->property("enabled").toBool()) << "the pause broke the handler's binding";
    EXPECT_EQ(ui.root->property("pageTaps").toInt(), 0) << "a card's click also tapped the page";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A click beside an open menu, or beside a modal sheet that closes on it,
// closes it and nothing else: the button, the area or the handler under the
// click takes the next click, not that one. A tool tip keeps no click.
TEST_F(PopupPressGuardTest, AClickOutsideAMenuOrSheetOnlyClosesIt) {
    test::UiTestWindow ui({640, 480}, R"(
import QtQuick
import QtQuick.Controls
Item {
    anchors.fill: parent
    property int buttonClicks: 0
    property int areaClicks: 0
    property int taps: 0
    Button { id: button; objectName: "button"; x: 400; y: 20; width: 150; height: 60; onClicked: parent.buttonClicks++ }
    MouseArea { objectName: "area"; x: 400; y: 120; width: 150; height: 60; onClicked: parent.areaClicks++ }
    Rectangle { objectName: "tapped"; x: 400; y: 220; width: 150; height: 60; color: "transparent"
                TapHandler { onTapped: parent.parent.taps++ } }
    Menu { objectName: "menu"; x: 20; y: 20; MenuItem { text: "Поделиться" } }
    Popup { objectName: "sheet"; modal: true; x: 20; y: 20; width: 200; height: 200
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside }
    ToolTip { objectName: "tip"; parent: button; text: "Подсказка"; timeout: -1 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const std::pair<const char*, const char*> targets[] = {{"button", "buttonClicks"}, {"area", "areaClicks"}, {"tapped", "taps"}};
    int expected = 0;
    for (const char* popupName : {"menu", "sheet"}) {
        QObject* popup = ui.root->findChild<QObject*>(QString::fromLatin1(popupName));
        ASSERT_TRUE(popup);
        for (const auto& [name, count] : targets) {
            SCOPED_TRACE(std::string(popupName) + " over " + name);
            QQuickItem* target = test::findItem(ui.window.contentItem(), QString::fromLatin1(name));
            ASSERT_TRUE(target);
            const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            QMetaObject::invokeMethod(popup, "open");
            ASSERT_TRUE(test::spinUntil([&] { return popup->property("opened").toBool(); }));
            slowClick(ui.window, at);
            ASSERT_TRUE(test::spinUntil([&] { return !popup->property("visible").toBool(); })) << "the click did not close it";
            EXPECT_EQ(ui.root->property(count).toInt(), expected) << "the click outside reached what lay beneath";
            slowClick(ui.window, at);
            EXPECT_EQ(ui.root->property(count).toInt(), expected + 1) << "the next click was not its";
        }
        ++expected;
    }
    // A tool tip shown over the page: the click is the button's.
    QObject* tip = ui.root->findChild<QObject*>(QStringLiteral("tip"));
    QQuickItem* button = test::findItem(ui.window.contentItem(), QStringLiteral("button"));
    ASSERT_TRUE(tip && button);
    QMetaObject::invokeMethod(tip, "open");
    ASSERT_TRUE(test::spinUntil([&] { return tip->property("opened").toBool(); }));
    slowClick(ui.window, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)));
    EXPECT_EQ(ui.root->property("buttonClicks").toInt(), 3) << "a tool tip kept the click";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
