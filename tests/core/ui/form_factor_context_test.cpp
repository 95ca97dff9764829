#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/ui/form_factor_context.h"
#include "core/ui/form_factor_qml.h"
#include "support/temp_app_data.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>


namespace quorvinel {
namespace {

using P = TargetPlatform;
using M = AppUiMode;

AppLayoutScopeData scope(QSizeF unscaled, double scale) {
    return makeAppLayoutScopeData(scale, 1.0, unscaled);
}

TEST(FormFactorContextTest, TestsByInterfaceMode) {
    const struct {
        M mode;
        P platform;
        QSizeF size;
        bool tvDevice;
        AppFormFactor expected;
        const char* why;
    } cases[] = {
        {M::Tv, P::Windows, {3000, 2000}, false, AppFormFactor::Tv, "tv mode on a large window"},
        {M::Desktop, P::Android, {360, 640}, false, AppFormFactor::Desktop, "desktop mode anywhere"},
        {M::Tablet, P::Windows, {300, 800}, false, AppFormFactor::Tablet, "tablet mode even when narrow"},
        {M::Mobile, P::Windows, {1920, 1080}, false, AppFormFactor::Phone, "mobile mode even when wide"},
        {M::Auto, P::Windows, {300, 300}, false, AppFormFactor::Desktop, "auto on Windows: desktop at any size"},
        {M::Auto, P::Windows, {3000, 2000}, false, AppFormFactor::Desktop, "auto on Windows: desktop at any size"},
        {M::Auto, P::Linux, {800, 600}, false, AppFormFactor::Desktop, "auto on Linux"},
        {M::Auto, P::Android, {599, 900}, false, AppFormFactor::Phone, "shortest side below 600"},
        {M::Auto, P::Android, {900, 600}, false, AppFormFactor::Tablet, "shortest side of 600"},
        {M::Auto, P::Ios, {768, 1024}, false, AppFormFactor::Tablet, "size rule on iOS"},
        {M::Auto, P::Android, {1920, 1080}, true, AppFormFactor::Tv, "a TV device"},
    };
    for (const auto& c : cases) {
        const FormFactorContext context(c.size, 1.0, c.platform, c.mode, std::nullopt, c.tvDevice);
        EXPECT_EQ(context.effectiveFormFactor(), c.expected) << c.why;
        // Exactly one test holds, and it is the effective one.
        EXPECT_EQ(int(context.isTv()) + int(context.isDesktop()) + int(context.isTablet()) + int(context.isPhone()), 1)
            << c.why;
        EXPECT_EQ(context.isTv(), c.expected == AppFormFactor::Tv) << c.why;
        EXPECT_EQ(context.isDesktop(), c.expected == AppFormFactor::Desktop) << c.why;
        EXPECT_EQ(context.isTablet(), c.expected == AppFormFactor::Tablet) << c.why;
        EXPECT_EQ(context.isPhone(), c.expected == AppFormFactor::Phone) << c.why;
    }
}

TEST(FormFactorContextTest, ShortestSideReadsTheUnscaledScopeSize) {
    // Scaled by 2 the page sees 350 × 500; the real view is 700 × 1000.
    const FormFactorContext scaled({350, 500}, 2.0, P::Android, M::Auto, scope({700, 1000}, 2.0));
    EXPECT_DOUBLE_EQ(scaled.shortestSide(), 700);
    EXPECT_TRUE(scaled.isTablet());
    EXPECT_DOUBLE_EQ(FormFactorContext({350, 500}, 1.0, P::Android, M::Auto).shortestSide(), 350);
}

TEST(FormFactorContextTest, TvScaleFollowsTheReferenceScreen) {
    const struct {
        QSizeF size;
        double scale;
    } cases[] = {
        {{1920, 1080}, 1.0}, {{1280, 720}, 0.72}, {{3840, 2160}, 1.18}, {{1600, 900}, 1600.0 / 1920},
        {{2560, 1080}, 1.0}, {{1920, 1200}, 1.0}, {{0, 1080}, 1.0},     {{-5, -5}, 1.0},
        {{qInf(), qInf()}, 1.18}, {{qQNaN(), 1080}, 1.0},
    };
    for (const auto& c : cases) {
        const FormFactorContext tv(c.size, 1.0, P::Linux, M::Tv);
        EXPECT_NEAR(tv.tvUiScale(), c.scale, 1e-9) << c.size.width() << "x" << c.size.height();
    }
    const FormFactorContext reference({1920, 1080}, 1.0, P::Linux, M::Tv);
    EXPECT_DOUBLE_EQ(reference.tvScaled(28, 36, 14), 28);
    const FormFactorContext small({1280, 720}, 1.0, P::Linux, M::Tv);
    EXPECT_NEAR(small.tvScaled(28, 36, 14), 20.16, 1e-9);
    EXPECT_DOUBLE_EQ(small.tvScaled(16, 22, 12), 12) << "11.52 clamped up to the minimum";
    EXPECT_NEAR(FormFactorContext({3840, 2160}, 1.0, P::Linux, M::Tv).tvScaled(28, 36, 14), 33.04, 1e-9);
    EXPECT_DOUBLE_EQ(reference.tvScaled(28, 10, 20), 20) << "crossed bounds give the minimum";

    const FormFactorContext desktop({1280, 720}, 1.0, P::Linux, M::Desktop);
    EXPECT_DOUBLE_EQ(desktop.tvUiScale(), 1.0);
    EXPECT_DOUBLE_EQ(desktop.tvScaled(40, 30, 20), 40) << "bounds apply on TV only";
}

TEST(FormFactorContextTest, TvGridAndContentWidths) {
    const FormFactorContext tv({1920, 1080}, 1.0, P::Linux, M::Tv);
    const struct {
        double width;
        int columns;
        double spacing;
        double ratio;
    } grids[] = {
        {1920, 6, 12, 1.18}, {1840, 6, 12, 1.18}, {1839, 5, 12, 1.18}, {1480, 5, 12, 1.18}, {1479, 4, 16, 1.12},
        {1040, 4, 16, 1.12}, {1039, 3, 16, 1.12}, {2200, 6, 12, 1.18}, {2600, 7, 10, 1.24}, {3000, 8, 10, 1.24},
        {qInf(), 4, 16, 1.12}, {qQNaN(), 4, 16, 1.12}, {0, 4, 16, 1.12}, {-3, 4, 16, 1.12},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.width);
        const int columns = tv.tvGridColumns(g.width);
        EXPECT_EQ(columns, g.columns);
        EXPECT_DOUBLE_EQ(tv.tvGridSpacing(columns), g.spacing);
        EXPECT_DOUBLE_EQ(tv.tvGridTileRatio(columns), g.ratio);
    }
    // The spacing follows the TV scale: 1280 × 720 is 0.72.
    const FormFactorContext small({1280, 720}, 1.0, P::Linux, M::Tv);
    EXPECT_DOUBLE_EQ(small.tvGridSpacing(4), 11.52);
    EXPECT_DOUBLE_EQ(small.tvGridSpacing(8), 8);

    // Density: the window's ratio over the scope's interface scale.
    EXPECT_DOUBLE_EQ(FormFactorContext({3840, 2160}, 3.0, P::Linux, M::Tv, scope({3840, 2160}, 1.5)).devicePixelDensity(), 2);
    EXPECT_DOUBLE_EQ(FormFactorContext({3840, 2160}, 2.0, P::Linux, M::Tv, scope({3840, 2160}, 0)).devicePixelDensity(), 2)
        << "a scale of zero leaves the ratio undivided";
    EXPECT_DOUBLE_EQ(FormFactorContext({3840, 2160}, qQNaN(), P::Linux, M::Tv).devicePixelDensity(), 1);
    EXPECT_DOUBLE_EQ(FormFactorContext({3840, 2160}, -1, P::Linux, M::Tv).devicePixelDensity(), 1);

    const FormFactorContext wideLow({3840, 2160}, 1.0, P::Linux, M::Tv, scope({3840, 2160}, 1.0));
    EXPECT_EQ(wideLow.tvGridColumns(3840), 8);
    EXPECT_DOUBLE_EQ(wideLow.tvContentMaxWidth(), 3120);
    const FormFactorContext wideDense({3840, 2160}, 2.0, P::Linux, M::Tv, scope({3840, 2160}, 1.0));
    EXPECT_EQ(wideDense.tvGridColumns(3840), 6) << "density 320 is above 300";
    EXPECT_DOUBLE_EQ(wideDense.tvContentMaxWidth(), 1980);
    // 1.875 × 160 = 300 is still low density.
    EXPECT_EQ(FormFactorContext({2600, 1400}, 1.875, P::Linux, M::Tv).tvGridColumns(2600), 7);

    const struct {
        double width;
        double content;
        double tvContent;
    } widths[] = {
        {3200, 1980, 3120}, {3199, 1980, 2840}, {3000, 1980, 2840}, {2999, 1900, 2840}, {2800, 1900, 2840}, {2799, 1900, 2440}, {2400, 1900, 2440},
        {2399, 1900, 1900}, {2200, 1900, 1900}, {1920, 1800, 1800}, {1600, 1800, 1800}, {1599, 1600, 1600},
    };
    for (const auto& w : widths) {
        const FormFactorContext c({w.width, 1080}, 1.0, P::Linux, M::Tv);
        EXPECT_DOUBLE_EQ(c.contentMaxWidth(), w.content) << w.width;
        EXPECT_DOUBLE_EQ(c.tvContentMaxWidth(), w.tvContent) << w.width;
    }

    const FormFactorContext desktop({1920, 1080}, 1.0, P::Linux, M::Desktop);
    EXPECT_EQ(desktop.tvGridColumns(3000), 3);
    EXPECT_DOUBLE_EQ(desktop.tvGridSpacing(8), 16);
    EXPECT_DOUBLE_EQ(desktop.tvGridTileRatio(8), 1.12);
    EXPECT_DOUBLE_EQ(desktop.contentMaxWidth(), 1560);
    EXPECT_DOUBLE_EQ(desktop.tvContentMaxWidth(), 1560);
    EXPECT_DOUBLE_EQ(FormFactorContext({800, 1200}, 1.0, P::Linux, M::Tablet).tvContentMaxWidth(), 1200);
    EXPECT_DOUBLE_EQ(FormFactorContext({390, 800}, 1.0, P::Android, M::Mobile).contentMaxWidth(), 390);
}

TEST(FormFactorContextTest, WideDesktopLayout) {
    auto desktop = [](QSizeF size, std::optional<AppLayoutScopeData> s = std::nullopt) {
        return FormFactorContext(size, 1.0, P::Windows, M::Auto, std::move(s));
    };
    EXPECT_TRUE(useWideDesktopLayout(desktop({1040, 620}), false, 0));
    EXPECT_FALSE(useWideDesktopLayout(desktop({1039, 620}), false, 0));
    EXPECT_FALSE(useWideDesktopLayout(desktop({1040, 619}), false, 0));
    // The scope's unscaled size counts, not the scaled media size.
    EXPECT_TRUE(useWideDesktopLayout(desktop({733, 467}, scope({1100, 700}, 1.5)), false, 0));
    EXPECT_FALSE(useWideDesktopLayout(desktop({1400, 900}, scope({1000, 700}, 0.7)), false, 0));
    // The compact messages window is narrow on the messages tab only.
    EXPECT_FALSE(useWideDesktopLayout(desktop({1600, 900}), true, 4));
    EXPECT_TRUE(useWideDesktopLayout(desktop({1600, 900}), true, 2));
    EXPECT_TRUE(useWideDesktopLayout(desktop({1600, 900}), false, 4));
    EXPECT_FALSE(useWideDesktopLayout(FormFactorContext({1600, 900}, 1.0, P::Windows, M::Tablet), false, 0));
}

class FormFactorQmlTest : public ::testing::Test {
protected:
    void SetUp() override { quorvinel::resetServicesForTesting(); }
    void TearDown() override {
        setAppLayoutScopeLookup({});
        quorvinel::resetServicesForTesting();
    }
    test::TempAppData appData;
};

TEST_F(FormFactorQmlTest, ContextOfAnItemReadsItsWindowTheSettingsAndTheScope) {
    test::UiTestWindow ui({1280, 720});
    FormFactorContext context = FormFactorContext::of(ui.root.get());
    EXPECT_EQ(context.mediaSize(), QSizeF(1280, 720));
    EXPECT_EQ(context.uiMode(), M::Auto);
    EXPECT_TRUE(context.isDesktop());
    EXPECT_FALSE(FormFactorContext::of(nullptr).layoutScope());

    setAppLayoutScopeLookup([](const QQuickItem*) { return std::optional(scope({1280, 720}, 2.0)); });
    context = FormFactorContext::of(ui.root.get());
    EXPECT_EQ(context.mediaSize(), QSizeF(640, 360)) << "below the scope, pages see the scaled size";
    EXPECT_DOUBLE_EQ(context.shortestSide(), 720);

    AppSettings::instance().setUiMode(M::Tv);
    EXPECT_TRUE(FormFactorContext::of(ui.root.get()).isTv());
}

TEST_F(FormFactorQmlTest, QmlReadsTheFormFactorAndFollowsChanges) {
    test::UiTestWindow ui({1280, 720}, R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    property bool desktop: FormFactor.isDesktop
    property bool phone: FormFactor.isPhone
    property bool wide: FormFactor.wideDesktopSize
    property real side: FormFactor.shortestSide
    property real padding: FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 36, 14)
})");
    ASSERT_TRUE(ui.root);
    QObject* root = ui.root.get();
    EXPECT_TRUE(root->property("desktop").toBool());
    EXPECT_TRUE(root->property("wide").toBool());
    EXPECT_DOUBLE_EQ(root->property("side").toDouble(), 720);
    EXPECT_DOUBLE_EQ(root->property("padding").toDouble(), 28);

    ui.window.resize(1000, 700);
    EXPECT_FALSE(root->property("wide").toBool()) << "a window resize re-reads";
    EXPECT_DOUBLE_EQ(root->property("side").toDouble(), 700);

    AppSettings::instance().setUiMode(M::Mobile);
    EXPECT_TRUE(root->property("phone").toBool()) << "a settings change re-reads";
    EXPECT_FALSE(root->property("desktop").toBool());

    AppSettings::instance().setUiMode(M::Tv);
    ui.window.resize(1280, 720);
    EXPECT_NEAR(root->property("padding").toDouble(), 20.16, 1e-9);

    auto* attached = qobject_cast<FormFactorAttached*>(qmlAttachedPropertiesObject<FormFactor>(root, false));
    ASSERT_NE(attached, nullptr);
    int changed = 0;
    QObject::connect(attached, &FormFactorAttached::changed, [&] { ++changed; });
    ui.window.resize(1280, 720);
    AppSettings::instance().setUiMode(M::Tv);
    EXPECT_EQ(changed, 0) << "no signal while every answer stays";
    setAppLayoutScopeLookup([](const QQuickItem*) { return std::optional(scope({1920, 1080}, 1.0)); });
    EXPECT_EQ(changed, 1) << "a layout scope change re-reads";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(FormFactorQmlTest, TvSizesOfSharedViewsFollowARunTimeScaleChange) {
    // A TV button and a grid's spacing, as the TV screens place them; the
    // window shrinks from the reference screen to 1280 × 720 (scale 0.72)
    // and grows again, without the views being built anew.
    test::UiTestWindow ui({1920, 1080}, R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    property alias button: button
    property real spacing: FormFactor.tvGridSpacingAt(FormFactor.tvUiScale, 4)
    TvActionButton { id: button; text: "OK" }
})");
    ASSERT_TRUE(ui.root);
    AppSettings::instance().setUiMode(M::Tv);
    QObject* root = ui.root.get();
    auto* button = root->property("button").value<QQuickItem*>();
    ASSERT_TRUE(button);
    const struct {
        QSize window;
        double padding;  // 20 (14..24)
        double spacing;  // 16 (10..20)
    } rows[] = {
        {{1920, 1080}, 20, 16},
        {{1280, 720}, 14.4, 11.52},
        {{1600, 900}, 20 * 900.0 / 1080, 16 * 900.0 / 1080},
        {{1920, 1080}, 20, 16},
    };
    for (const auto& row : rows) {
        ui.window.resize(row.window);
        SCOPED_TRACE(testing::Message() << row.window.width() << "x" << row.window.height());
        EXPECT_NEAR(button->property("horizontalPadding").toDouble(), row.padding, 1e-9);
        EXPECT_NEAR(root->property("spacing").toDouble(), row.spacing, 1e-9);
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
