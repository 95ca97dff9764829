#include "core/ui/composer_reveal.h"
#include "core/ui/view_insets.h"
#include "support/fake_clock.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>

#include <cmath>
#include <limits>
#include <memory>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::spinUntil;

TEST(ComposerRevealTest, TargetOfOnePass) {
    // A list 600 high at the top of a 600 high view; contentY 100 of 0..580.
    const auto geometry = [](QRectF field, std::optional<QRectF> bar = std::nullopt, double inset = 0) {
        ComposerRevealGeometry g;
        g.field = field;
        g.bar = bar;
        g.list = QRectF(0, 0, 400, 600);
        g.inset = inset;
        g.viewHeight = 600;
        g.position = 100;
        g.minPosition = 0;
        g.maxPosition = 580;
        return g;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        ComposerRevealGeometry g;
        std::optional<double> target;
    };
    const Case cases[] = {
        {"in view: stays", geometry({0, 200, 400, 40}), std::nullopt},
        {"under the keyboard: bottom 12 above it", geometry({0, 400, 400, 40}, std::nullopt, 300), 100 + 440 - 288},
        {"an inset of 0.5 is none", geometry({0, 560, 400, 28}, std::nullopt, 0.5), std::nullopt},
        {"an inset of 10 lowers the bottom", geometry({0, 560, 400, 28}, std::nullopt, 10), 110},
        {"below the list", geometry({0, 590, 400, 40}), 100 + 630 - 588},
        {"above the list: its top 12 under the list's", geometry({0, -50, 400, 40}), 100 - 62},
        {"the bar that fits is shown too", geometry({0, 20, 400, 40}, QRectF(0, -20, 400, 40)), 100 - 32},
        {"a bar that does not fit is not", geometry({0, 20, 400, 40}, QRectF(0, -600, 400, 40)), std::nullopt},
        {"a move of 0.5 is none", geometry({0, 588.5, 400, 0}), std::nullopt},
        {"no room above the keyboard", geometry({0, 400, 400, 40}, std::nullopt, 580), std::nullopt},
        {"clamped to the extent", geometry({0, 1500, 400, 40}), 580},
        {"not a number", geometry({0, nan, 400, 40}), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(composerRevealTarget(c.g), c.target) << c.what;
    }
    ComposerRevealGeometry crossed = geometry({0, -50, 400, 40});
    crossed.maxPosition = -10;  // an extent shorter than the list
    EXPECT_EQ(composerRevealTarget(crossed), std::optional<double>(0)) << "clamped to 0..0";
}

const QByteArray kScreen = R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    width: 400; height: 600
    Flickable {
        id: list
        objectName: "list"
        anchors.fill: parent
        contentHeight: column.height
        Column {
            id: column
            width: 400
            Rectangle { width: 400; height: 500; color: "gray" }
            Rectangle { id: bar; objectName: "bar"; width: 400; height: 40; color: "blue" }
            TextInput { id: field; objectName: "field"; width: 400; height: 40 }
            Rectangle { width: 400; height: 600; color: "gray" }
        }
    }
    TextInput { objectName: "elsewhere"; y: 590; width: 10; height: 10 }
    ComposerReveal { objectName: "reveal"; field: field; bar: bar }
}
)";

class ComposerRevealScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        QQmlComponent component(&loader.engine());
        component.setData(kScreen, QUrl(QStringLiteral("qrc:/test/Screen.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(view.contentItem());
        view.resize(400, 600);
        view.show();
        view.requestActivate();
        ASSERT_TRUE(spinUntil([&] { return view.isExposed() && view.contentItem()->height() == 600; }));
        list = root->findChild<QQuickItem*>(QStringLiteral("list"));
        field = root->findChild<QQuickItem*>(QStringLiteral("field"));
        bar = root->findChild<QQuickItem*>(QStringLiteral("bar"));
        reveal = root->findChild<ComposerReveal*>(QStringLiteral("reveal"));
        ASSERT_TRUE(list && field && bar && reveal);
    }
    void TearDown() override {
        ViewInsets::instance().setSourceForTesting({});
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
        root.reset();
    }

    void setKeyboard(double height) {
        ViewInsets::instance().setSourceForTesting([height](const QQuickWindow*) { return height; });
    }
    double contentY() const { return list->property("contentY").toDouble(); }
    QRectF boxOf(QQuickItem* item) const { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
    // Lets a few frames pass.
    void drawFrames(int count = 3) {
        int swapped = 0;
        auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { ++swapped; });
        for (int i = 0; i < count; ++i) {
            const int before = swapped;
            view.update();
            EXPECT_TRUE(spinUntil([&] { return swapped > before; }));
        }
        QCoreApplication::processEvents();
        QObject::disconnect(connection);
    }

    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickView view;
    std::unique_ptr<QQuickItem> root;
    QQuickItem* list = nullptr;
    QQuickItem* field = nullptr;
    QQuickItem* bar = nullptr;
    ComposerReveal* reveal = nullptr;
};

TEST_F(ComposerRevealScreenTest, UnderAKeyboardTheFieldEndsTwelveAboveIt) {
    setKeyboard(300);
    EXPECT_EQ(firstViewKeyboardInset(), 300);
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    ASSERT_TRUE(spinUntil([&] { return contentY() > 0; })) << "a pass after the next frame";
    EXPECT_NEAR(boxOf(field).bottom(), 600 - 300 - 12, 0.5);

    // The timed passes find nothing left to do, and end after the seventh.
    for (int i = 0; i < ComposerReveal::kTimedPasses; ++i) {
        EXPECT_TRUE(reveal->isTimerActive()) << i;
        clock.advance(70ms);
        drawFrames(1);
    }
    EXPECT_FALSE(reveal->isTimerActive());
    EXPECT_NEAR(boxOf(field).bottom(), 288, 0.5);

    // The keyboard grows while the field has focus: revealed again.
    setKeyboard(400);
    ASSERT_TRUE(spinUntil([&] { return std::abs(boxOf(field).bottom() - 188) <= 0.5; }));
}

TEST_F(ComposerRevealScreenTest, WhenFieldAndBarFitTheBarTopStaysNearTheListTop) {
    list->setProperty("contentY", 520);  // the bar half above the list
    ASSERT_LT(boxOf(bar).top(), 0);
    field->forceActiveFocus();
    ASSERT_TRUE(spinUntil([&] { return contentY() < 520; }));
    const double barTop = boxOf(bar).top() - boxOf(list).top();
    EXPECT_GE(barTop, 0);
    EXPECT_LE(barTop, 12);
}

TEST_F(ComposerRevealScreenTest, FocusLostWithinSeventyMillisecondsMovesNothing) {
    setKeyboard(300);
    field->forceActiveFocus();
    const quint64 generation = reveal->revealGeneration();
    root->findChild<QQuickItem*>(QStringLiteral("elsewhere"))->forceActiveFocus();
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_GT(reveal->revealGeneration(), generation);
    EXPECT_FALSE(reveal->isTimerActive());
    drawFrames();
    clock.advance(30ms);
    drawFrames();
    clock.advance(1000ms);
    drawFrames();
    EXPECT_EQ(contentY(), 0);
}

}  // namespace
}  // namespace quorvinel
