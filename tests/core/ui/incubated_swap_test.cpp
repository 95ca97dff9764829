#include "quick_test_window.h"
#include "support/stepped_incubation.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlProperty>

namespace quorvinel {
namespace {

// A swap over views of many objects, each with an item that takes focus,
// in a focus scope of its own; the root records each view made whole.
QByteArray swapFixture() {
    QByteArray rows;
    for (int i = 0; i < 60; ++i) rows += "                Rectangle { width: 10; height: 2 }\n";
    return R"(
import QtQuick
import Quorvinel.Core.Ui
FocusScope {
    id: root
    anchors.fill: parent
    focus: true
    property string key: "a"
    property bool holding: false
    property var completed: []
    Item {
        objectName: "elsewhere"
    }
    IncubatedSwap {
        id: swap
        objectName: "swap"
        anchors.fill: parent
        key: root.key
        holding: root.holding
        delegate: Item {
            id: view
            required property string key
            objectName: "view-" + view.key
            width: 300
            height: 200
            Component.onCompleted: root.completed = root.completed.concat([view.key])
            Item {
                objectName: "focus-" + view.key
                focus: !view.key.startsWith("bare")
            }
            Column {
)" + rows + R"(
            }
        }
    }
})";
}

class IncubatedSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.root);
        swap = ui.root->findChild<QQuickItem*>(QStringLiteral("swap"));
        ASSERT_TRUE(swap);
        ASSERT_TRUE(ui.show());
        ASSERT_TRUE(test::spinUntil([&] { return shownKey() == u"a"; }));
    }
    void driveIncubation() { ui.loader.engine().setIncubationController(&frames); }
    void TearDown() override {
        ui.root.reset();
        ui.loader.engine().setIncubationController(nullptr);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }

    QQuickItem* shown() const { return QQmlProperty::read(swap, QStringLiteral("item")).value<QQuickItem*>(); }
    QString shownKey() const {
        QQuickItem* view = shown();
        return view ? view->property("key").toString() : QString();
    }
    // The views in the scene under the swap.
    QStringList placed() const {
        QStringList names;
        for (QQuickItem* child : swap->childItems()) names << child->objectName();
        return names;
    }
    QStringList completed() const { return ui.root->property("completed").toStringList(); }
    void setKey(const char* key) { ui.root->setProperty("key", QString::fromLatin1(key)); }

    test::UiTestWindow ui{QSize(300, 200), swapFixture()};
    test::SteppedIncubation frames;
    QPointer<QQuickItem> swap;
};

TEST_F(IncubatedSwapTest, ANewKeysViewIsMadeOutOfSightAndTakesTheOldOnesPlaceWhole) {
    driveIncubation();
    QPointer<QQuickItem> old = shown();
    setKey("b");
    ASSERT_GT(frames.incubatingObjectCount(), 0) << "made in the step that moved the key";
    int steps = 0;
    while (frames.incubatingObjectCount() > 0) {
        EXPECT_EQ(shown(), old.data());
        EXPECT_EQ(placed(), QStringList{QStringLiteral("view-a")}) << "the new view showed before it was whole";
        frames.step(0);
        ++steps;
    }
    EXPECT_GT(steps, 1) << "made in one step";
    // Placed in the slice that finished it.
    EXPECT_EQ(shownKey(), u"b");
    EXPECT_EQ(placed(), QStringList{QStringLiteral("view-b")}) << "both views stood together";
    EXPECT_FALSE(old && old->parentItem()) << "the old view stayed in the scene";
    QQuickItem* focused = shown()->findChild<QQuickItem*>(QStringLiteral("focus-b"));
    ASSERT_TRUE(focused);
    EXPECT_TRUE(focused->hasFocus()) << "the old view's focus kept the scope from the new one";
    EXPECT_EQ(completed(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_TRUE(test::spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return old.isNull();
    })) << "the old view lived on";
}

// The keys the shown view held go to the one that takes its place: to its
// own focused item, else to the view itself, never to the scope around
// the swap (a swipe view's list there turned its pages on the arrows).
// Keys held elsewhere stay there.
TEST_F(IncubatedSwapTest, TheKeysTheShownViewHeldGoToTheViewTakingItsPlace) {
    struct Case {
        const char* next;
        bool keysWithShown;
        const char* holder;
    };
    const Case cases[] = {
        {"b", true, "focus-b"},
        {"bare", true, "view-bare"},
        {"bare-again", false, "elsewhere"},
    };
    QQuickItem* elsewhere = ui.root->findChild<QQuickItem*>(QStringLiteral("elsewhere"));
    ASSERT_TRUE(elsewhere);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        QQuickItem* inShown = shown()->findChild<QQuickItem*>(QStringLiteral("focus-") + shownKey());
        QQuickItem* before = !c.keysWithShown ? elsewhere : (inShown && inShown->hasFocus() ? inShown : shown());
        before->forceActiveFocus();
        ASSERT_EQ(ui.window.activeFocusItem(), before);
        setKey(c.next);
        ASSERT_TRUE(test::spinUntil([&] { return shownKey() == QString::fromLatin1(c.next); }));
        QQuickItem* holder = ui.window.activeFocusItem();
        EXPECT_EQ(holder ? holder->objectName() : QString(), QString::fromLatin1(c.holder));
    }
}

// A key that moves on while a view is made drops that view unmade; back on
// the shown key, the shown view stays and nothing is made again.
TEST_F(IncubatedSwapTest, AViewOvertakenWhileMadeIsDroppedUnmade) {
    struct Case {
        const char* what;
        const char* next;
        QStringList completed;
    };
    const Case cases[] = {
        {"a newer key", "c", {QStringLiteral("a"), QStringLiteral("c")}},
        {"back to the shown key", "a", {QStringLiteral("a")}},
    };
    driveIncubation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setKey("a");
        ASSERT_TRUE(frames.finish());
        ASSERT_TRUE(test::spinUntil([&] { return shownKey() == u"a"; }));
        ui.root->setProperty("completed", QStringList{QStringLiteral("a")});
        QPointer<QQuickItem> first = shown();

        setKey("b");
        frames.step(0);
        frames.step(0);
        ASSERT_GT(frames.incubatingObjectCount(), 0);
        setKey(c.next);
        ASSERT_TRUE(frames.finish());
        ASSERT_TRUE(test::spinUntil([&] { return shownKey() == QLatin1String(c.next); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(completed(), c.completed) << "a dropped view was made whole";
        EXPECT_EQ(placed(), QStringList{QStringLiteral("view-%1").arg(QLatin1String(c.next))});
        if (qstrcmp(c.next, "a") == 0) EXPECT_EQ(shown(), first.data()) << "the shown view was made again";
    }
}

// A view made while the swap holds waits; the event that ends the hold is
// over before the shown view goes.
TEST_F(IncubatedSwapTest, AViewMadeDuringAHoldTakesItsPlaceAfterTheHoldEnds) {
    driveIncubation();
    QPointer<QQuickItem> old = shown();
    ui.root->setProperty("holding", true);
    setKey("b");
    ASSERT_TRUE(frames.finish());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), old.data()) << "swapped during the hold";
    EXPECT_EQ(placed(), QStringList{QStringLiteral("view-a")});

    ui.root->setProperty("holding", false);
    EXPECT_EQ(shown(), old.data()) << "swapped inside the event that ended the hold";
    ASSERT_TRUE(test::spinUntil([&] { return shownKey() == u"b"; }));
    EXPECT_EQ(placed(), QStringList{QStringLiteral("view-b")});
    EXPECT_EQ(completed(), (QStringList{QStringLiteral("a"), QStringLiteral("b")})) << "the held view was made again";
}

// Where nothing drives the incubation the view is made at once, in the step
// that moved the key, but takes its place only after that step: a handler
// of the shown view that moved the key still finds its view standing.
TEST_F(IncubatedSwapTest, AViewMadeAtOnceTakesItsPlaceAfterTheStepThatMovedTheKey) {
    QPointer<QQuickItem> old = shown();
    setKey("b");
    EXPECT_EQ(completed(), (QStringList{QStringLiteral("a"), QStringLiteral("b")})) << "not made at once";
    EXPECT_EQ(shown(), old.data()) << "swapped inside the step that moved the key";
    EXPECT_EQ(placed(), QStringList{QStringLiteral("view-a")});
    ASSERT_TRUE(test::spinUntil([&] { return shownKey() == u"b"; }));
    EXPECT_EQ(placed(), QStringList{QStringLiteral("view-b")});
}

}  // namespace
}  // namespace quorvinel
