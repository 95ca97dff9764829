#include "core/widgets/cooldown_icon_button.h"
#include "core/widgets/expandable_actions.h"
#include "core/widgets/layout_delegates.h"
#include "core/bbcode/link_press_recognizer.h"
#include "core/widgets/marquee_text.h"
#include "core/widgets/visibility_scope.h"
#include "core/composer/format_menu_layout.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>


#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The slides a marquee asked for, with the fake time of each.
struct SlideLog {
    explicit SlideLog(MarqueeTextState& state, test::FakeClock& clock) {
        QObject::connect(&state, &MarqueeTextState::slideRequested, [this, &clock](double to, int ms) {
            slides.push_back({std::chrono::duration_cast<std::chrono::milliseconds>(
                                  clock.steadyNow().time_since_epoch()).count(), to, ms});
        });
    }
    struct Slide {
        qint64 at;
        double to;
        int ms;
        bool operator==(const Slide&) const = default;
    };
    std::vector<Slide> slides;
};

TEST(MarqueeTextTest, OverflowToleranceAndBoxHeight) {
    const struct {
        double text, width;
        bool overflows;
    } cases[] = {
        {102, 100, false},  // within the 2 px tolerance
        {102.5, 100, true},
        {500, kUnbounded, false},  // unbounded parent
        {500, kNoNumber, false},
        {500, 0, false},
        {500, -3, false},
        {kNoNumber, 100, false},
    };
    for (const auto& c : cases) EXPECT_EQ(marqueeOverflows(c.text, c.width), c.overflows) << c.text << " in " << c.width;
    EXPECT_DOUBLE_EQ(marqueeBoxHeight(-1), 18);  // no font size
    EXPECT_DOUBLE_EQ(marqueeBoxHeight(kNoNumber), 18);
    EXPECT_DOUBLE_EQ(marqueeBoxHeight(14), 19);
}

TEST(MarqueeTextTest, PhasesOfTheCycle) {
    test::FakeClock clock;
    MarqueeTextState state;
    SlideLog log(state, clock);
    state.layout(160, 100);  // extent 160 + 28 − 100 = 88
    EXPECT_TRUE(state.overflow());
    EXPECT_DOUBLE_EQ(state.scrollExtent(), 88);
    EXPECT_TRUE(state.timerRunning());
    clock.advance(20000ms);
    // Start 40, rest 850, slide out 3600, rest 850, slide back; again every 8.9 s.
    const std::vector<SlideLog::Slide> expected{
        {890, 88, 3600}, {5340, 0, 3600}, {9790, 88, 3600}, {14240, 0, 3600}, {18690, 88, 3600}};
    EXPECT_EQ(log.slides, expected);
}

TEST(MarqueeTextTest, StillWhenItFitsIsSwitchedOffOrShrinks) {
    test::FakeClock clock;
    {
        MarqueeTextState state;
        SlideLog log(state, clock);
        state.setAnimationsDisabled(true);
        state.layout(300, 100);
        EXPECT_FALSE(state.timerRunning()) << "the setting leaves a plain label";
        clock.advance(10000ms);
        EXPECT_TRUE(log.slides.empty());
    }
    {
        MarqueeTextState state;
        SlideLog log(state, clock);
        state.layout(300, 100);
        clock.advance(1000ms);  // sliding out
        ASSERT_EQ(log.slides.size(), 1u);
        state.layout(80, 100);  // the text shrinks: no overflow, the list is gone
        EXPECT_FALSE(state.timerRunning());
        clock.advance(20000ms);
        EXPECT_EQ(log.slides.size(), 1u) << "no step of the running cycle goes on";
    }
    {
        MarqueeTextState state;
        SlideLog log(state, clock);
        state.layout(300, 100);
        clock.advance(30ms);
        state.layout(300, 100);  // an unchanged result does not restart
        state.layout(301, 100);
        clock.advance(10ms);
        clock.advance(850ms);
        ASSERT_EQ(log.slides.size(), 1u);
        EXPECT_DOUBLE_EQ(log.slides[0].to, 229);  // the newest extent
        state.setShown(false);  // off screen: the periodic tick skips its cycle
        clock.advance(20000ms);
        EXPECT_EQ(log.slides.size(), 2u);
    }
}

TEST(CooldownIconButtonTest, OneActionPerCooldown) {
    test::FakeClock clock;
    const struct {
        int cooldown;
        std::vector<int> pressesAt;  // ms since the start
        int runs;
    } cases[] = {
        {5000, {0, 100, 4999}, 1},  // a double tap within 5 s runs once
        {5000, {0, 5000}, 2},       // enabled again after 5 s
        {0, {0, 1, 2}, 3},          // no cooldown: every press
        {-10, {0, 1}, 2},
    };
    for (const auto& c : cases) {
        CooldownIconButtonState state;
        state.setHasAction(true);
        state.setCooldown(c.cooldown);
        int runs = 0, at = 0;
        for (int press : c.pressesAt) {
            clock.advance(std::chrono::milliseconds(press - at));
            at = press;
            if (state.press()) ++runs;
        }
        EXPECT_EQ(runs, c.runs) << c.cooldown;
        clock.advance(6000ms);
        EXPECT_TRUE(state.enabled()) << "the timer re-enables it on its own";
    }
    CooldownIconButtonState none;
    EXPECT_FALSE(none.enabled());
    EXPECT_FALSE(none.press()) << "without an action nothing runs";
}

TEST(ExpandableActionsTest, TimersOfOpeningAndClosing) {
    test::FakeClock clock;
    ExpandableActionsState state;
    state.setActionCount(2);

    // Hover opens; moving into the panel within 180 ms keeps it open.
    state.buttonEntered();
    EXPECT_TRUE(state.isOpen());
    EXPECT_TRUE(state.hasEntry());
    state.buttonExited();
    clock.advance(100ms);
    state.panelEntered();
    clock.advance(1000ms);
    EXPECT_TRUE(state.isOpen());

    // Leaving both closes 180 ms later; the entry goes 90 ms after that.
    state.panelExited();
    clock.advance(179ms);
    EXPECT_TRUE(state.isOpen());
    clock.advance(1ms);
    EXPECT_FALSE(state.isOpen());
    EXPECT_TRUE(state.hasEntry()) << "fading out";
    clock.advance(89ms);
    EXPECT_TRUE(state.hasEntry());
    clock.advance(1ms);
    EXPECT_FALSE(state.hasEntry());

    // Reopening within 90 ms of a close keeps the entry.
    state.toggle();
    state.toggle();
    clock.advance(50ms);
    state.toggle();
    clock.advance(100ms);
    EXPECT_TRUE(state.isOpen());
    EXPECT_TRUE(state.hasEntry());

    // An action pressed closes 120 ms later.
    state.panelEntered();
    state.actionPressed();
    clock.advance(119ms);
    EXPECT_TRUE(state.isOpen());
    clock.advance(1ms);
    EXPECT_FALSE(state.isOpen());

    // No actions: nothing opens, and an open panel goes at once.
    state.openPanel();
    state.setActionCount(0);
    EXPECT_FALSE(state.isOpen());
    EXPECT_FALSE(state.hasEntry());
    state.buttonEntered();
    EXPECT_FALSE(state.hasEntry());

    EXPECT_EQ(ExpandableActionsState::tooltipFor("   "), "Действия");
    EXPECT_EQ(ExpandableActionsState::tooltipFor(" Ещё "), "Ещё");
}

TEST(LinkPressRecognizerTest, TapLongPressAndRejection) {
    test::FakeClock clock;
    const struct {
        const char* name;
        bool longPressHandler;
        std::chrono::milliseconds held;
        double moveBy;
        bool cancel;
        int taps, longPresses;
    } cases[] = {
        {"held 449 ms", true, 449ms, 0, false, 1, 0},
        {"held 450 ms", true, 450ms, 0, false, 0, 1},
        {"no long-press handler", false, 900ms, 0, false, 1, 0},
        {"dragged away", true, 100ms, 40, false, 0, 0},
        {"small jitter", true, 100ms, 2, false, 1, 0},
        {"cancelled", true, 100ms, 0, true, 0, 0},
    };
    for (const auto& c : cases) {
        LinkPressRecognizer recognizer;
        recognizer.setSlop(8);
        recognizer.setLongPressEnabled(c.longPressHandler);
        int taps = 0, longPresses = 0;
        QObject::connect(&recognizer, &LinkPressRecognizer::tapped, [&] { ++taps; });
        QObject::connect(&recognizer, &LinkPressRecognizer::longPressed, [&] { ++longPresses; });
        recognizer.pointerDown({10, 10});
        if (c.moveBy > 0) recognizer.pointerMoved({10 + c.moveBy, 10});
        clock.advance(c.held);
        if (c.cancel) recognizer.pointerCancelled();
        else recognizer.pointerUp();
        EXPECT_EQ(taps, c.taps) << c.name;
        EXPECT_EQ(longPresses, c.longPresses) << c.name;
    }

    // A failing handler is reported, not thrown; the next press starts afresh.
    LinkPressRecognizer recognizer;
    int taps = 0;
    recognizer.setOnLongPress([] { throw std::runtime_error("broken"); });
    recognizer.setOnTap([&] { ++taps; });
    recognizer.pointerDown({0, 0});
    EXPECT_NO_THROW(clock.advance(450ms));
    EXPECT_TRUE(recognizer.longPressFired());
    recognizer.pointerUp();
    recognizer.pointerDown({0, 0});
    EXPECT_FALSE(recognizer.longPressFired());
    recognizer.pointerUp();
    EXPECT_EQ(taps, 1);
}

TEST(LayoutDelegatesTest, SafeClampAndClampedPanel) {
    EXPECT_DOUBLE_EQ(safeClamp(5, 10, 2), 10) << "crossed bounds: the lower wins";
    EXPECT_DOUBLE_EQ(safeClamp(kNoNumber, 1, 4), 1);
    EXPECT_DOUBLE_EQ(safeClamp(9, 1, kNoNumber), 1);
    EXPECT_DOUBLE_EQ(safeClamp(3, 1, 4), 3);

    const struct {
        const char* name;
        ClampedPanelLayoutDelegate d;
        QSizeF area, child;
        QPointF at;
        double maxHeight;
    } cases[] = {
        {"inside", {40, 100, 50, 16, 500}, {400, 600}, {100, 80}, {40, 50}, 484},
        {"wider than the area", {40, 500, 50, 16, 500}, {400, 600}, {500, 80}, {0, 50}, 484},
        {"taller than the room", {40, 100, 50, 16, 100}, {400, 600}, {100, 300}, {40, 16}, 84},
        {"right edge", {390, 100, 50, 12, 500}, {400, 600}, {100, 80}, {300, 50}, 488},
        {"crossed limits", {0, 100, 50, 300, 100}, {400, 600}, {100, 80}, {0, 300}, 0},
        {"no area", {20, 100, 20, 0, 10}, {0, 0}, {100, 80}, {0, 0}, 10},
        {"NaN and infinite sizes", {kNoNumber, 100, kNoNumber, 16, 500}, {kUnbounded, kNoNumber}, {kNoNumber, -5}, {0, 16}, 484},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.d.position(c.area, c.child), c.at) << c.name;
        EXPECT_DOUBLE_EQ(c.d.constraints().maxHeight, c.maxHeight) << c.name;
        EXPECT_DOUBLE_EQ(c.d.constraints().maxWidth, c.d.panelWidth) << c.name;
    }
}

TEST(LayoutDelegatesTest, AnchoredPanelAndPinnedHeader) {
    const QSizeF screen(800, 600);
    const QMarginsF pad(10, 20, 10, 30);
    const struct {
        const char* name;
        QRectF anchor;
        QSizeF child;
        QPointF at;
    } cases[] = {
        {"to the right", {100, 200, 50, 40}, {200, 100}, {158, 200}},
        {"near the right edge: to the left", {600, 200, 150, 40}, {200, 100}, {392, 200}},
        {"as wide as the screen: centred", {0, 200, 800, 40}, {200, 100}, {300, 200}},
        {"top kept off the padded edges", {100, -50, 50, 40}, {200, 100}, {158, 28}},
        {"low anchor", {100, 590, 50, 40}, {200, 100}, {158, 462}},
        {"larger than the screen", {100, 200, 50, 40}, {900, 700}, {18, 28}},
    };
    for (const auto& c : cases)
        EXPECT_EQ((AnchoredPanelLayoutDelegate{c.anchor, pad}.position(screen, c.child)), c.at) << c.name;
    EXPECT_DOUBLE_EQ((AnchoredPanelLayoutDelegate{{}, pad}.constraints(screen).maxWidth), 300);
    EXPECT_DOUBLE_EQ((AnchoredPanelLayoutDelegate{{}, pad}.constraints({120, 600}).maxWidth), 84);
    EXPECT_DOUBLE_EQ((AnchoredPanelLayoutDelegate{{}, pad}.constraints({20, 600}).maxWidth), 0);

    const PinnedHeaderDelegate header{120, 60, 16, 900};
    EXPECT_DOUBLE_EQ(header.shrinkFraction(30), 0.5);
    EXPECT_DOUBLE_EQ(header.shrinkFraction(-5), 0);
    EXPECT_DOUBLE_EQ(header.shrinkFraction(500), 1);
    EXPECT_DOUBLE_EQ(header.shrinkFraction(kNoNumber), 0);
    EXPECT_DOUBLE_EQ(header.extentAt(30), 90);
    const PinnedHeaderDelegate flat{80, 80, 0, 0};
    EXPECT_DOUBLE_EQ(flat.shrinkFraction(0.25), 0.25) << "the divisor is at least 1";
    EXPECT_DOUBLE_EQ((PinnedHeaderDelegate{50, 90, 0, 0}.extentAt(10)), 50) << "crossed extents";
    EXPECT_TRUE(PinnedHeaderDelegate::overlapsContent(false, 0.5));
    EXPECT_FALSE(PinnedHeaderDelegate::overlapsContent(false, 0));
}

TEST(LayoutDelegatesTest, ComposerMenuInANarrowArea) {
    // Narrower than 16: the landscape left edge's bounds cross.
    MessageFormatContextMenuLayout layout;
    layout.overlay = {12, 10};
    layout.anchorAbove = {6, 2};
    layout.anchorBelow = {6, 8};
    layout.fieldRect = QRectF(9, 1, 2, 2);
    const FormatMenuConstraints c = formatMenuConstraints(layout);
    ASSERT_TRUE(c.leftEdge.has_value());
    EXPECT_DOUBLE_EQ(*c.leftEdge, 8);
    EXPECT_GE(c.maxWidth, 0);
    EXPECT_GE(c.maxHeight, 0);
    const QPointF at = formatMenuPosition(layout, {40, 30});
    EXPECT_DOUBLE_EQ(at.x(), 8);
    EXPECT_DOUBLE_EQ(at.y(), 8);

    // Keyboard open, no rectangles: the menu's bottom at least 110 above the keyboard.
    MessageFormatContextMenuLayout typing;
    typing.overlay = {400, 800};
    typing.anchorAbove = {200, 700};
    typing.anchorBelow = {200, 720};
    typing.keyboardInsets = QMarginsF(0, 0, 0, 300);
    const QPointF menu = formatMenuPosition(typing, {300, 120});
    EXPECT_LE(menu.y() + 120, 800 - 300 - 110);
    EXPECT_DOUBLE_EQ(menu.x(), 50) << "portrait centres the menu";
}

TEST(VisibilityScopeSelectorTest, WordsTextsAndReports) {
    const struct {
        QString value, shown, label;
    } cases[] = {
        {"all", "all", "Все"},     {"friends", "friends", "Друзья"}, {"none", "none", "Никто"},
        {"Friends", "all", "Все"}, {"", "all", "Все"},                {"nobody", "all", "Все"},
    };
    for (const auto& c : cases) {
        const QString shown = VisibilityScopes::shownValue(c.value);
        EXPECT_EQ(shown, c.shown) << c.value.toStdString();
        EXPECT_EQ(VisibilityScopes::labelOf(shown), c.label) << c.value.toStdString();
    }
    EXPECT_EQ(VisibilityScopes::labelOf(" NONE "), "Никто");
    EXPECT_EQ(VisibilityScopes::words(), (QStringList{"all", "friends", "none"}));
    EXPECT_EQ(VisibilityScopes::choiceToReport("all", "all"), "") << "the value shown is never reported";
    EXPECT_EQ(VisibilityScopes::choiceToReport("all", ""), "");
    EXPECT_EQ(VisibilityScopes::choiceToReport("all", "none"), "none");
}

}  // namespace
}  // namespace quorvinel
