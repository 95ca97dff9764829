// The episode panel's real ListView as the player screen scrolls it: slides
// take their duration on the ease-out cubic curve, the list's margins are
// part of the scroll range, and a newer move or the viewer's drag ends a
// slide without its follow-up.

#include "player/kodik/screen/kodik_quick_playlist_list.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/stepped_animation_driver.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;
using quorvinel::KodikQuickPlaylistList;

// 40 rows of 64 with a spacing of 7 and room for a floating bar below.
const QByteArray kList = R"(
import QtQuick
ListView {
    width: 300; height: 400
    spacing: 7
    bottomMargin: 96
    model: 40
    delegate: Item {
        required property int index
        objectName: "kodikPlaylistEpisode_1:" + (index + 1)
        width: 300; height: 64
    }
}
)";

class KodikQuickPlaylistListTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 400);
        window.show();
        QQmlComponent component(&loader.engine());
        component.setData(kList, QUrl(QStringLiteral("qrc:/test/KodikPlaylistList.qml")));
        list.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(list) << component.errorString().toStdString();
        list->setParentItem(window.contentItem());
        ASSERT_TRUE(quorvinel::test::spinUntil([&] { return row(1) != nullptr; }, 5s));
        view = std::make_unique<KodikQuickPlaylistList>(list.get());
        // Made after the window is up, so that its animations follow the test's steps.
        stepped.emplace();
    }
    void TearDown() override {
        view.reset();
        list.reset();
        stepped.reset();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
    }
    QQuickItem* row(int number) {
        return quorvinel::test::findItem(list.get(), QStringLiteral("kodikPlaylistEpisode_1:%1").arg(number));
    }

    quorvinel::test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> list;
    std::unique_ptr<KodikQuickPlaylistList> view;
    std::optional<quorvinel::test::SteppedAnimationDriver> stepped;
    void step(qint64 ms) { stepped->step(ms); }
};

TEST_F(KodikQuickPlaylistListTest, TheScrollRangeHoldsTheMargins) {
    EXPECT_TRUE(view->attached());
    EXPECT_DOUBLE_EQ(view->viewportExtent(), 400);
    // 40 × 64 + 39 × 7 of rows, 96 below them, less the viewport.
    EXPECT_DOUBLE_EQ(view->maxScrollExtent(), 40 * 64 + 39 * 7 + 96 - 400);
    view->jumpTo(1e6);
    EXPECT_DOUBLE_EQ(view->offset(), view->maxScrollExtent());
    view->jumpTo(-50);
    EXPECT_DOUBLE_EQ(view->offset(), 0);
}

TEST_F(KodikQuickPlaylistListTest, ASlideTakesItsDurationOnTheCurve) {
    int done = 0;
    view->animateTo(600, 300ms, [&] { ++done; });
    // Still where it was: the slide has only begun.
    EXPECT_DOUBLE_EQ(view->offset(), 0);
    EXPECT_TRUE(view->animating());
    step(0);  // the slide joins the stepped timer
    EXPECT_DOUBLE_EQ(view->offset(), 0);
    step(150);
    // Half the time: ease-out cubic is well past half the way, short of the end.
    EXPECT_GT(view->offset(), 600 * 0.75);
    EXPECT_LT(view->offset(), 600);
    EXPECT_EQ(done, 0);
    step(200);
    EXPECT_DOUBLE_EQ(view->offset(), 600);
    EXPECT_FALSE(view->animating());
    EXPECT_EQ(done, 1);
}

TEST_F(KodikQuickPlaylistListTest, WithoutADurationItJumpsAndIsDone) {
    int done = 0;
    view->animateTo(300, 0ms, [&] { ++done; });
    EXPECT_DOUBLE_EQ(view->offset(), 300);
    EXPECT_FALSE(view->animating());
    EXPECT_EQ(done, 1);
}

TEST_F(KodikQuickPlaylistListTest, ABuiltRowSlidesToItsAlignment) {
    QQuickItem* fourth = row(4);
    ASSERT_TRUE(fourth);
    ASSERT_TRUE(view->ensureRowVisible(QStringLiteral("1:4"), 0.38, 280ms));
    step(0);
    EXPECT_DOUBLE_EQ(view->offset(), 0);
    EXPECT_TRUE(view->animating());
    step(300);
    EXPECT_DOUBLE_EQ(view->offset(), 3 * 71 - (400 - 64) * 0.38);
    EXPECT_FALSE(view->ensureRowVisible(QStringLiteral("1:99"), 0.38, 280ms));
}

// A newer move and the viewer's own drag both end a slide; its follow-up
// never runs, so it cannot jump the list back afterwards.
TEST_F(KodikQuickPlaylistListTest, AnEndedSlideDropsItsFollowUp) {
    const struct {
        const char* name;
        std::function<void(KodikQuickPlaylistList&, QQuickItem&)> interrupt;
        double offset;
    } cases[] = {
        {"newer slide", [](KodikQuickPlaylistList& v, QQuickItem&) { v.animateTo(200, 300ms, nullptr); }, 200},
        {"jump", [](KodikQuickPlaylistList& v, QQuickItem&) { v.jumpTo(100); }, 100},
        {"drag", [](KodikQuickPlaylistList&, QQuickItem& l) { QMetaObject::invokeMethod(&l, "movementStarted"); }, -1},
    };
    for (const auto& c : cases) {
        view->jumpTo(0);
        int done = 0;
        view->animateTo(900, 300ms, [&] { ++done; });
        step(0);
        step(100);
        const double reached = view->offset();
        EXPECT_GT(reached, 0) << c.name;
        EXPECT_LT(reached, 900) << c.name;
        c.interrupt(*view, *list);
        step(400);
        EXPECT_EQ(done, 0) << c.name;
        EXPECT_FALSE(view->animating()) << c.name;
        EXPECT_DOUBLE_EQ(view->offset(), c.offset >= 0 ? c.offset : reached) << c.name;
    }
}

}  // namespace
