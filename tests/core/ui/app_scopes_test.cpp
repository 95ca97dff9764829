#include "core/ui/app_backdrop_scope.h"
#include "core/ui/app_colors.h"
#include "core/ui/app_layout_scope.h"
#include "core/ui/app_touch_feedback.h"
#include "core/ui/form_factor_context.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

// Counts a signal's emissions.
struct Spy {
    template <typename Sender, typename Signal>
    Spy(Sender* sender, Signal signal) {
        QObject::connect(sender, signal, &context, [this] { ++n; });
    }
    int count() const { return n; }
    QObject context;
    int n = 0;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(AppLayoutScopeTest, DataOfAScale) {
    const struct {
        double scale;
        QSizeF unscaled;
        QSizeF scaledSize;
        bool scaled;
    } cases[] = {
        {1, {1280, 820}, {1280, 820}, false},
        {1.0005, {1000, 500}, {1000 / 1.0005, 500 / 1.0005}, false},  // within 0.001 of 1
        {0.998, {1000, 500}, {1000 / 0.998, 500 / 0.998}, true},
        {2, {1280, 820}, {640, 410}, true},
    };
    for (const auto& c : cases) {
        const AppLayoutScopeData data = makeAppLayoutScopeData(c.scale, 1.1, c.unscaled);
        EXPECT_DOUBLE_EQ(data.scale, c.scale);
        EXPECT_DOUBLE_EQ(data.fontScale, 1.1);
        EXPECT_EQ(data.unscaledSize, c.unscaled);
        EXPECT_DOUBLE_EQ(data.scaledSize.width(), c.scaledSize.width()) << c.scale;
        EXPECT_DOUBLE_EQ(data.scaledSize.height(), c.scaledSize.height()) << c.scale;
        EXPECT_EQ(data.scaled, c.scaled) << c.scale;
    }
}

TEST(AppLayoutScopeTest, NotifiesOnlyOnARealChange) {
    const AppLayoutScopeData base = makeAppLayoutScopeData(1, 1, {1280, 820});
    EXPECT_FALSE(appLayoutScopeDataDiffers(base, makeAppLayoutScopeData(1, 1, {1280, 820})));
    EXPECT_TRUE(appLayoutScopeDataDiffers(base, makeAppLayoutScopeData(1.0005, 1, {1280, 820})))
        << "the scale field differs although scaled stays false";
    EXPECT_TRUE(appLayoutScopeDataDiffers(base, makeAppLayoutScopeData(1, 1.2, {1280, 820}))) << "font scale alone";
    EXPECT_TRUE(appLayoutScopeDataDiffers(base, makeAppLayoutScopeData(1, 1, {1280, 821})));
    const AppLayoutScopeData nan = makeAppLayoutScopeData(kNaN, 1, {1280, 820});
    EXPECT_TRUE(appLayoutScopeDataDiffers(nan, nan)) << "a NaN never compares equal";

    AppLayoutScope scope;
    Spy changed(&scope, &AppLayoutScope::dataChanged);
    Spy global(&AppLayoutScopeSignals::instance(), &AppLayoutScopeSignals::changed);
    scope.setSize({1280, 820});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(global.count(), 1);
    scope.setInterfaceScale(1);  // the same values again: nobody is told
    scope.setFontScale(1);
    scope.setSize({1280, 820});
    EXPECT_EQ(changed.count(), 1);
    scope.setSize({1000, 700});  // a resize
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(scope.data().unscaledSize, QSizeF(1000, 700));
    EXPECT_EQ(scope.data().scaledSize, QSizeF(1000, 700));
    scope.setInterfaceScale(1.0005);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(scope.scaled());
}

TEST(AppLayoutScopeTest, PublishesThePageMediaOfTheBuilder) {
    AppLayoutScope scope;
    scope.setSize({1600, 900});
    scope.setFontScale(1.25);
    scope.setInterfaceScale(2);
    EXPECT_DOUBLE_EQ(scope.textScale(), 1.25);
    EXPECT_DOUBLE_EQ(scope.sideSafeLeft(), 0) << "no platform inset here";

    PageInsets window;
    window.padding = QMarginsF(10, 24, 6, 30);
    window.gestureInsets = QMarginsF(30, 0, 0, 0);
    window.viewInsets = QMarginsF(0, 0, 0, 300);
    Spy changed(&scope, &AppLayoutScope::dataChanged);
    scope.setWindowInsetsForTesting(window);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(scope.sideSafeLeft(), 15) << "widened to the gesture inset, over the scale";
    EXPECT_DOUBLE_EQ(scope.sideSafeRight(), 3);
    EXPECT_DOUBLE_EQ(scope.keyboardInset(), 150);
    EXPECT_EQ(scope.data().insets.padding, QMarginsF(15, 12, 3, 15));

    scope.setMediaFullscreen(true);
    EXPECT_DOUBLE_EQ(scope.sideSafeLeft(), 0);
    scope.setMediaFullscreen(false);
    scope.setTv(true);
    scope.setTvUiScale(1.3);
    EXPECT_DOUBLE_EQ(scope.textScale(), 1.08) << "on TV the TV scale, clamped; never the font scale";
    EXPECT_DOUBLE_EQ(scope.data().fontScale, 1.25);
    EXPECT_DOUBLE_EQ(scope.sideSafeLeft(), 5) << "no widening on TV";
}

TEST(AppLayoutScopeTest, LookupFindsTheNearestScopeAbove) {
    setAppLayoutScopeLookup({});
    AppLayoutScope outer;
    outer.setSize({800, 600});
    AppLayoutScope inner(&outer);
    inner.setSize({400, 300});
    QQuickItem page(&inner);
    QQuickItem outside;
    ASSERT_TRUE(layoutScopeOf(&page).has_value());
    EXPECT_EQ(layoutScopeOf(&page)->unscaledSize, QSizeF(400, 300));
    EXPECT_EQ(layoutScopeOf(&outer)->unscaledSize, QSizeF(800, 600));
    EXPECT_FALSE(layoutScopeOf(&outside).has_value());
    EXPECT_FALSE(layoutScopeOf(nullptr).has_value());
}

TEST(AppBackdropScopeTest, NotifiesOnPictureAndDecorationOnly) {
    AppBackdropScope scope;
    Spy changed(&scope, &AppBackdropScope::backdropChanged);
    scope.setPicture(QStringLiteral("assets/bg/dark.webp"));
    scope.setPicture(QStringLiteral("assets/bg/dark.webp"));
    EXPECT_EQ(changed.count(), 1) << "the same picture text";
    scope.setDecorationBackground(true);
    EXPECT_EQ(changed.count(), 2);
    scope.setActive(false);
    EXPECT_EQ(changed.count(), 2) << "the active flag is not compared";

    QQuickItem child(&scope);
    QQuickItem outside;
    EXPECT_EQ(findAppBackdropScope(&child), &scope);
    EXPECT_TRUE(hasAppBackdrop(&child));
    EXPECT_FALSE(hasAppBackdrop(&outside));
}

TEST(DesktopTopBarScopeTest, PresenceIsTheAnswer) {
    DesktopTopBarScope scope;
    QQuickItem middle(&scope);
    QQuickItem page(&middle);
    QQuickItem outside;
    EXPECT_EQ(findDesktopTopBarScope(&page), &scope);
    EXPECT_EQ(findDesktopTopBarScope(&outside), nullptr);
}

TEST(FormFactorContextTest, PagePaddingByFormFactor) {
    using M = AppUiMode;
    const struct {
        M mode;
        QSizeF size;
        double horizontal, vertical;
    } cases[] = {
        {M::Tv, {1920, 1080}, 28, 18},
        {M::Tv, {960, 540}, 20.16, 12.96},   // scale 0.72
        {M::Tv, {3840, 2160}, 33.04, 21.24}, // scale 1.18
        {M::Desktop, {1280, 820}, 24, 12},
        {M::Tablet, {800, 1200}, 16, 8},
        {M::Mobile, {390, 844}, 0, 0},
    };
    for (const auto& c : cases) {
        const QMarginsF padding = FormFactorContext(c.size, 1, TargetPlatform::Linux, c.mode).pagePadding();
        EXPECT_NEAR(padding.left(), c.horizontal, 1e-9);
        EXPECT_NEAR(padding.right(), c.horizontal, 1e-9);
        EXPECT_NEAR(padding.top(), c.vertical, 1e-9);
        EXPECT_NEAR(padding.bottom(), c.vertical, 1e-9);
    }
}

TEST(AppColorsTest, ThemedOverlayColor) {
    const QColor surface(0x0F1D31);
    EXPECT_EQ(themedOverlayColor(true, surface, 0.72, 0.8), QColor::fromRgbF(surface.redF(), surface.greenF(),
                                                                              surface.blueF(), 0.72));
    const QColor light = themedOverlayColor(false, surface, 0.72, 0.8, QColor(Qt::red));
    EXPECT_EQ(light.rgb(), QColor(Qt::red).rgb());
    EXPECT_NEAR(light.alphaF(), 0.8, 0.005);
    // A fully (or nearly) transparent colour takes the surface instead of staying invisible.
    for (const QColor& clear : {QColor(0, 0, 0, 0), QColor::fromRgbF(1, 0, 0, 0.01)})
        EXPECT_EQ(themedOverlayColor(true, surface, 0.5, 0.5, clear).rgb(), surface.rgb());
}

TEST(AppColorsTest, BackdropAwareSurfaceColor) {
    const QColor surface(0x0F1D31);
    const QColor halfRed = QColor::fromRgbF(1, 0, 0, 0.5);
    // Without a backdrop: the surface or the base colour exactly as given.
    EXPECT_EQ(backdropAwareSurfaceColor(false, true, surface, 0.52, 0.64), surface);
    EXPECT_EQ(backdropAwareSurfaceColor(false, false, surface, 0.52, 0.64, halfRed), halfRed);
    // Under one: only the opacity changes, by the theme.
    const QColor dark = backdropAwareSurfaceColor(true, true, surface, 0.52, 0.64, halfRed);
    const QColor light = backdropAwareSurfaceColor(true, false, surface, 0.52, 0.64, halfRed);
    EXPECT_EQ(dark.rgb(), halfRed.rgb());
    EXPECT_EQ(light.rgb(), halfRed.rgb());
    EXPECT_NEAR(dark.alphaF(), 0.52, 0.005);
    EXPECT_NEAR(light.alphaF(), 0.64, 0.005);
    const QColor clear = backdropAwareSurfaceColor(true, true, surface, 0.52, 0.64, QColor(0, 0, 0, 0));
    EXPECT_EQ(clear.rgb(), surface.rgb());
    EXPECT_NEAR(clear.alphaF(), 0.52, 0.005);
}

TEST(AppColorsTest, TheAccentAsTextStandsOutFromEitherThemesGround) {
    const QColor accent(0x4699DF);
    const QColor lightGround(0xF3F7FC), darkGround(0x0B1524);
    EXPECT_NEAR(luminanceContrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(luminanceContrast(accent, accent), 1.0, 1e-9);
    EXPECT_NEAR(luminanceContrast(accent, lightGround), luminanceContrast(lightGround, accent), 1e-12);
    const struct {
        QColor ground;
        bool moved;
    } cases[] = {{lightGround, true}, {darkGround, false}, {QColor(Qt::white), true}, {QColor(0x2E4A6B), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ground.name().toStdString());
        const QColor text = readableOn(accent, c.ground, 3.2);
        EXPECT_GE(luminanceContrast(text, c.ground), 3.2);
        EXPECT_EQ(text != accent, c.moved) << "the accent stays as it is where it already reads";
        // Just enough: one step less would not read.
        if (c.moved) EXPECT_LT(luminanceContrast(c.ground.lightnessF() >= 0.5 ? text.lighter(104) : text.darker(104),
                                                 c.ground), 3.2 + 0.1);
        EXPECT_NEAR(text.hueF(), accent.hueF(), 0.02) << "the same hue";
    }
    EXPECT_FALSE(readableOn(QColor(), lightGround, 3.2).isValid());
}

// The nearest setting at or above an item decides; a change of a setting
// and a move reach the items below.
TEST(AppTouchFeedbackTest, NearestSettingAboveDecides) {
    test::UiTestWindow ui(QSize(200, 200), R"(import QtQuick
import Quorvinel.Core.Ui
Item {
    Item {
        objectName: "section"
        Item {
            id: button
            objectName: "button"
            readonly property bool shown: button.AppTouchFeedback.shown
        }
    }
    Item { objectName: "other" }
})");
    ASSERT_TRUE(ui.root);
    const auto item = [&](const char* name) { return test::findItem(ui.root.get(), QString::fromLatin1(name)); };
    const auto feedbackOf = [](QQuickItem* at) {
        return qobject_cast<AppTouchFeedback*>(qmlAttachedPropertiesObject<AppTouchFeedback>(at, true));
    };
    QQuickItem* button = item("button");
    ASSERT_TRUE(button && feedbackOf(button));
    const auto shown = [&] { return button->property("shown").toBool(); };
    EXPECT_TRUE(shown()) << "nothing above sets it";
    Spy told(feedbackOf(button), &AppTouchFeedback::shownChanged);

    feedbackOf(ui.root.get())->setEnabled(false);
    EXPECT_FALSE(shown());
    EXPECT_EQ(told.count(), 1);
    feedbackOf(item("section"))->setEnabled(true);
    EXPECT_TRUE(shown()) << "the nearer setting wins";
    button->setParentItem(item("other"));
    EXPECT_FALSE(shown()) << "moved under the outer setting alone";
    feedbackOf(item("other"))->setEnabled(true);
    EXPECT_TRUE(shown());
    feedbackOf(ui.root.get())->setEnabled(false);
    EXPECT_EQ(told.count(), 4) << "the same value again tells nobody";
    EXPECT_TRUE(AppTouchFeedback::shownFor(nullptr));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A tree torn down tells its controls nothing: each is unparented while
// it or the item above it is half destroyed, and a binding read again
// there would touch what is already gone.
TEST(AppTouchFeedbackTest, ATreeTornDownTellsItsControlsNothing) {
    test::UiTestWindow ui(QSize(200, 200), R"(import QtQuick
import Quorvinel.Core.Ui
Item {
    Rectangle {
        objectName: "section"
        AppTouchFeedback.enabled: false
        color: button.AppTouchFeedback.shown ? "red" : "blue"
        Item {
            id: button
            objectName: "button"
        }
        Item {
            objectName: "delegate"
            readonly property bool shown: AppTouchFeedback.shown
        }
    }
})");
    ASSERT_TRUE(ui.root);
    QQuickItem* section = test::findItem(ui.root.get(), QStringLiteral("section"));
    QQuickItem* button = test::findItem(ui.root.get(), QStringLiteral("button"));
    ASSERT_TRUE(section && button);
    auto* feedback = qobject_cast<AppTouchFeedback*>(qmlAttachedPropertiesObject<AppTouchFeedback>(button, false));
    ASSERT_TRUE(feedback);
    EXPECT_FALSE(feedback->shown());
    Spy told(feedback, &AppTouchFeedback::shownChanged);
    // A delegate deleted on its own (a model change) is unparented in its
    // own destructor, its control parts already gone.
    QQuickItem* delegate = test::findItem(ui.root.get(), QStringLiteral("delegate"));
    ASSERT_TRUE(delegate);
    Spy delegateTold(qobject_cast<AppTouchFeedback*>(qmlAttachedPropertiesObject<AppTouchFeedback>(delegate, false)),
                     &AppTouchFeedback::shownChanged);
    delete delegate;
    EXPECT_EQ(delegateTold.count(), 0);
    delete section;
    EXPECT_EQ(told.count(), 0);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
