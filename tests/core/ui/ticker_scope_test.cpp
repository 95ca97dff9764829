#include "core/ui/frame_protocol_member.h"
#include "core/ui/post_frame_batcher.h"
#include "core/ui/rank_badge_shimmer.h"
#include "core/ui/ticker_scope.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

#include <QMetaObject>

#include <functional>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::spinUntil;

const QByteArray kTickerScene = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    property bool switchOn: true
    function pushCover() { stack.push(cover, {}, StackView.Immediate) }
    function popCover() { stack.pop(StackView.Immediate) }
    function showPage(index) { layout.currentIndex = index }
    StackView {
        id: stack
        width: 300; height: 200
        initialItem: Item {
            objectName: "route"
            property bool tickers: TickerScope.enabled
            property int changes: 0
            TickerScope.onEnabledChanged: changes++
        }
    }
    Component { id: cover; Item { objectName: "cover" } }
    StackLayout {
        id: layout
        y: 200; width: 300; height: 200
        Item { objectName: "page0"; property bool tickers: TickerScope.enabled }
        Item { objectName: "page1"; Item { objectName: "inPage1"; property bool tickers: TickerScope.enabled } }
    }
    Item {
        objectName: "switch"
        y: 400; width: 10; height: 10
        TickerScope.active: switchOn
        Item { Item { objectName: "deep"; property bool tickers: TickerScope.enabled } }
    }
}
)";

class TickerScopeTest : public ::testing::Test {
protected:
    QQuickItem* item(const char* name) {
        auto* found = ui.root->findChild<QQuickItem*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    bool tickers(const char* name) { return item(name)->property("tickers").toBool(); }
    void call(const char* function, QVariant argument = {}) {
        if (argument.isValid()) QMetaObject::invokeMethod(ui.root.get(), function, Q_ARG(QVariant, argument));
        else QMetaObject::invokeMethod(ui.root.get(), function);
    }

    test::UiTestWindow ui{QSize(400, 500), kTickerScene};
};

TEST_F(TickerScopeTest, CoveredRoutesAndHiddenPagesAreOffAndHearOfIt) {
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();

    EXPECT_TRUE(tickers("route"));
    // Counted from here: showing the window was a change of its own.
    const int shown = item("route")->property("changes").toInt();
    call("pushCover");
    ASSERT_TRUE(spinUntil([&] { return !tickers("route"); })) << "a covered route";
    EXPECT_EQ(item("route")->property("changes").toInt(), shown + 1);
    call("popCover");
    ASSERT_TRUE(spinUntil([&] { return tickers("route"); }));
    EXPECT_EQ(item("route")->property("changes").toInt(), shown + 2);

    EXPECT_TRUE(tickers("page0"));
    EXPECT_FALSE(tickers("inPage1")) << "inside a page that is not current";
    call("showPage", 1);
    EXPECT_FALSE(tickers("page0"));
    EXPECT_TRUE(tickers("inPage1"));

    // An ancestor switches its subtree off, and on again.
    QQuickItem* deep = item("deep");
    EXPECT_TRUE(tickers("deep"));
    ui.root->setProperty("switchOn", false);
    EXPECT_FALSE(TickerScope::of(item("switch"))->active()) << "C++ reads the scope QML set";
    EXPECT_FALSE(tickers("deep"));
    EXPECT_FALSE(TickerScope::isEnabled(deep));
    // Moved out from under the switch: on again.
    deep->parentItem()->setParentItem(ui.root.get());
    EXPECT_TRUE(tickers("deep"));
    deep->parentItem()->setParentItem(item("switch"));
    EXPECT_FALSE(tickers("deep"));
    ui.root->setProperty("switchOn", true);
    EXPECT_TRUE(tickers("deep"));
    EXPECT_FALSE(TickerScope::isEnabled(nullptr));
}

// A window in the tray, minimised or covered whole by another shows
// nothing: every scope in it is off
// while it is, and hears of each change; members follow.
TEST_F(TickerScopeTest, AHiddenOrMinimisedWindowSwitchesEveryScopeInItOff) {
    ASSERT_TRUE(ui.root);
    EXPECT_FALSE(tickers("route")) << "a window not shown yet";
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(tickers("route"));
    FrameProtocolMember member(item("deep"), QStringLiteral("recheck"));
    std::vector<bool> heard;
    QObject::connect(&member, &FrameProtocolMember::tickersEnabledChanged, [&](bool on) { heard.push_back(on); });
    const int changesBefore = item("route")->property("changes").toInt();

    const struct {
        const char* name;
        std::function<void(QWindow&)> change;
        bool on;
    } rows[] = {
        {"hidden to the tray", [](QWindow& w) { w.hide(); }, false},
        {"shown again", [](QWindow& w) { w.show(); }, true},
        {"minimised", [](QWindow& w) { w.showMinimized(); }, false},
        {"restored", [](QWindow& w) { w.showNormal(); }, true},
        {"covered whole by another window", [](QWindow& w) { TickerScope::setWindowObscured(&w, true); }, false},
        {"uncovered", [](QWindow& w) { TickerScope::setWindowObscured(&w, false); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change(ui.window);
        ASSERT_TRUE(spinUntil([&] { return tickers("route") == row.on; }));
        EXPECT_EQ(tickers("deep"), row.on);
        EXPECT_EQ(TickerScope::isEnabled(item("page0")), row.on);
        EXPECT_EQ(member.tickersEnabled(), row.on);
    }
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(item("route")->property("changes").toInt(), changesBefore + 6);

    // An item outside any window keeps its own answer; put into the hidden
    // window it is off.
    QQuickItem loose;
    EXPECT_TRUE(TickerScope::isEnabled(&loose));
    ui.window.hide();
    loose.setParentItem(ui.root.get());
    EXPECT_FALSE(TickerScope::isEnabled(&loose));
    loose.setParentItem(nullptr);
}

TEST_F(TickerScopeTest, MembersRecheckWhileTheyLiveAndFollowTheirScope) {
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    PostFrameBatcher batcher(std::chrono::hours(1));  // runs only after frames
    auto page0 = std::make_unique<FrameProtocolMember>(item("page0"), QStringLiteral("recheck"), nullptr, &batcher);
    auto page1 = std::make_unique<FrameProtocolMember>(item("inPage1"), QStringLiteral("recheck"), nullptr, &batcher);
    int rechecks0 = 0;
    std::vector<bool> heard0, heard1;
    QObject::connect(page0.get(), &FrameProtocolMember::tickersEnabledChanged, [&](bool on) { heard0.push_back(on); });
    QObject::connect(page1.get(), &FrameProtocolMember::tickersEnabledChanged, [&](bool on) { heard1.push_back(on); });
    EXPECT_TRUE(page0->tickersEnabled());
    EXPECT_FALSE(page1->tickersEnabled());
    page0->start([&] { ++rechecks0; });
    page1->start([] {});
    EXPECT_EQ(batcher.callbackCount(), 2);
    EXPECT_TRUE(batcher.isTimerActive());
    ui.window.update();
    ASSERT_TRUE(spinUntil([&] { return rechecks0 > 0; })) << "the re-check runs after a frame";

    // A change of the answer tells the owner and asks for a batch run.
    ASSERT_TRUE(spinUntil([&] { return !batcher.isPostFrameScheduled(); }));
    call("showPage", 1);
    EXPECT_EQ(heard0, std::vector<bool>{false});
    EXPECT_EQ(heard1, std::vector<bool>{true});
    EXPECT_TRUE(batcher.isPostFrameScheduled());
    const int before = rechecks0;
    ui.window.update();
    ASSERT_TRUE(spinUntil([&] { return rechecks0 > before; }));

    // Late results of an earlier generation, or of a disposed member, do nothing.
    int late = 0;
    const auto stale = page0->whileCurrent([&] { ++late; });
    const auto current = page0->whileCurrent([&] { ++late; });
    page0->nextGeneration();
    stale();
    const auto afterBump = page0->whileCurrent([&] { ++late; });
    afterBump();
    EXPECT_EQ(late, 1);
    page0->dispose();
    afterBump();
    current();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(batcher.callbackCount(), 1);
    EXPECT_TRUE(batcher.isTimerActive()) << "another member still re-checks";
    call("showPage", 0);
    EXPECT_EQ(heard0, std::vector<bool>{false}) << "a disposed member hears nothing";

    page1.reset();  // the last member goes
    EXPECT_EQ(batcher.callbackCount(), 0);
    EXPECT_FALSE(batcher.isTimerActive());
}

TEST(RankBadgeShimmerTest, PeriodFollowsTheIntensity) {
    const struct {
        double intensity;
        bool fast;
        int ms;
    } cases[] = {
        {0.5, false, 2275}, {0.5, true, 1875}, {0, false, 2600}, {1, false, 1950}, {0, true, 2200},
        {1, true, 1550},    {2, false, 1950},  {-1, true, 2200}, {qQNaN(), false, 2600}, {0.333, false, 2384},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rankBadgeShimmerPeriod(c.intensity, c.fast).count(), c.ms) << c.intensity << " fast=" << c.fast;
    }
    EXPECT_EQ(rankBadgeShimmer(true, true, 0.5, false), std::optional(2275ms));
    EXPECT_EQ(rankBadgeShimmer(false, true, 0.5, false), std::nullopt);
    EXPECT_EQ(rankBadgeShimmer(true, false, 0.5, true), std::nullopt);
}

}  // namespace
}  // namespace quorvinel
