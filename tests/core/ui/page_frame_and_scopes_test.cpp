#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/ui/app_backdrop_scope.h"
#include "core/ui/app_scopes_qml.h"
#include "core/ui/soft_shadow.h"
#include "quick_test_window.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using M = AppUiMode;

class PageFrameTest : public ::testing::Test {
protected:
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override { resetServicesForTesting(); }
    test::TempAppData appData;
};

using AdaptivePageFrameTest = PageFrameTest;

TEST_F(AdaptivePageFrameTest, AppliesOnTvAndOnTheDesktopWhenAsked) {
    const struct {
        M mode;
        bool desktopFlag;
        bool custom;
        QSize window;
        QRectF body;  // the page body's place in the frame
        bool filled;
    } cases[] = {
        {M::Mobile, true, true, {390, 844}, {0, 0, 390, 844}, false},     // phones never
        {M::Tablet, true, false, {900, 1200}, {0, 0, 900, 1200}, false},  // tablets never
        {M::Desktop, false, false, {1600, 900}, {0, 0, 1600, 900}, false},
        // Centred with equal margins: (1600 - 1320) / 2 + 24.
        {M::Desktop, true, false, {1600, 900}, {164, 12, 1320 - 48, 900 - 24}, true},
        // Narrower than the maximum: the padding still lies inside the width.
        {M::Desktop, true, false, {1000, 700}, {24, 12, 1000 - 48, 700 - 24}, true},
        {M::Tv, false, false, {1920, 1080}, {300 + 28, 18, 1320 - 56, 1080 - 36}, false},
        // Explicit padding replaces the form factor's entirely.
        {M::Tv, false, true, {1920, 1080}, {300 + 28, 18, 1320 - 56, 1080 - 50}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << " flag " << c.desktopFlag << " custom " << c.custom);
        AppSettings::instance().setUiMode(c.mode);
        const QByteArray qml = QByteArray(R"(
import QtQuick
import Quorvinel.Core.Ui
AdaptivePageFrame {
    anchors.fill: parent
    maximumWidth: 1320
    desktop: )") + (c.desktopFlag ? "true" : "false") +
                               (c.custom ? "\n customPadding: true; leftPadding: 28; rightPadding: 28; topPadding: 18; "
                                           "bottomPadding: 32"
                                         : "") +
                               R"(
    Rectangle { objectName: "page"; anchors.fill: parent; color: "red" }
})";
        test::UiTestWindow ui(c.window, qml);
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* body = ui.root->findChild<QQuickItem*>(QStringLiteral("adaptivePageFrameBody"));
        auto* page = ui.root->findChild<QQuickItem*>(QStringLiteral("page"));
        auto* fill = ui.root->findChild<QQuickItem*>(QStringLiteral("adaptivePageFrameFill"));
        ASSERT_TRUE(body && page && fill);
        EXPECT_EQ(page->parentItem(), body);
        EXPECT_EQ(QRectF(body->x(), body->y(), body->width(), body->height()), c.body);
        EXPECT_EQ(fill->isVisible(), c.filled);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

using AppScopesTest = PageFrameTest;

TEST_F(AppScopesTest, QmlFindsTheBackdropAndTopBarScopesAndFollowsMoves) {
    test::UiTestWindow ui({400, 300}, R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    AppBackdropScope {
        objectName: "backdrop"
        picture: "assets/bg/dark.webp"
        DesktopTopBarScope {
            Item {
                objectName: "page"
                property bool backdrop: AppScopes.hasAppBackdrop
                property string picture: AppScopes.backdropPicture
                property bool decoration: AppScopes.decorationBackground
                property bool underBar: AppScopes.underDesktopTopBar
            }
        }
    }
    Item { objectName: "elsewhere" }
})");
    ASSERT_TRUE(ui.root);
    auto* page = ui.root->findChild<QQuickItem*>(QStringLiteral("page"));
    auto* backdrop = ui.root->findChild<AppBackdropScope*>(QStringLiteral("backdrop"));
    auto* elsewhere = ui.root->findChild<QQuickItem*>(QStringLiteral("elsewhere"));
    ASSERT_TRUE(page && backdrop && elsewhere);
    EXPECT_TRUE(page->property("backdrop").toBool());
    EXPECT_TRUE(page->property("underBar").toBool());
    EXPECT_EQ(page->property("picture").toString(), QStringLiteral("assets/bg/dark.webp"));

    auto* attached = qobject_cast<AppScopesAttached*>(qmlAttachedPropertiesObject<AppScopes>(page, false));
    ASSERT_TRUE(attached);
    int changed = 0;
    // Ended before the counter: the window's teardown still emits.
    QObject counting;
    QObject::connect(attached, &AppScopesAttached::changed, &counting, [&] { ++changed; });
    backdrop->setActive(false);
    EXPECT_EQ(changed, 0) << "the active flag tells nothing";
    backdrop->setDecorationBackground(true);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(page->property("decoration").toBool());
    backdrop->setPicture(QStringLiteral("assets/bg/light.webp"));
    EXPECT_EQ(page->property("picture").toString(), QStringLiteral("assets/bg/light.webp"));

    // Moved out from under both scopes, and back under the backdrop only.
    page->setParentItem(elsewhere);
    EXPECT_FALSE(page->property("backdrop").toBool());
    EXPECT_FALSE(page->property("underBar").toBool());
    EXPECT_EQ(page->property("picture").toString(), QString());
    elsewhere->setParentItem(backdrop);
    EXPECT_TRUE(page->property("backdrop").toBool()) << "an ancestor's move is seen too";
    EXPECT_FALSE(page->property("underBar").toBool());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The scope's bases' destructors re-parent its children after its own
// members are gone; a scope made by QML still answers qobject_cast then.
TEST_F(AppScopesTest, AnEndingScopeIsNotReadWhileItsChildrenLeaveIt) {
    test::UiTestWindow ui({400, 300}, R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    AppBackdropScope {
        objectName: "backdrop"
        property int declared: 1
        picture: "assets/bg/dark.webp"
        AppLayoutScope {
            objectName: "layout"
            property int declared: 1
            Item { objectName: "first"; property bool backdrop: AppScopes.hasAppBackdrop }
            Item { objectName: "second"; property string picture: AppScopes.backdropPicture }
        }
    }
})");
    ASSERT_TRUE(ui.root);
    auto* backdrop = ui.root->findChild<AppBackdropScope*>(QStringLiteral("backdrop"));
    auto* layout = ui.root->findChild<AppLayoutScope*>(QStringLiteral("layout"));
    auto* first = ui.root->findChild<QQuickItem*>(QStringLiteral("first"));
    auto* second = ui.root->findChild<QQuickItem*>(QStringLiteral("second"));
    ASSERT_TRUE(backdrop && layout && first && second);
    auto* secondScopes = qobject_cast<AppScopesAttached*>(qmlAttachedPropertiesObject<AppScopes>(second, false));
    ASSERT_TRUE(secondScopes);
    ASSERT_EQ(secondScopes->backdrop(), backdrop);
    ASSERT_EQ(secondScopes->layoutScope(), layout);
    ASSERT_EQ(findAppBackdropScope(second), backdrop);

    // The first child leaves while the second still hangs under the ending
    // layout scope: neither scope answers for the second any more.
    struct Seen {
        bool layout = true;
        bool found = true;
    };
    std::vector<Seen> seen;
    QObject::connect(first, &QQuickItem::parentChanged, [&] {
        seen.push_back({secondScopes->layoutScope() != nullptr, layoutScopeOf(second).has_value()});
    });
    delete layout;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].layout) << "the attached answers read the ending layout scope";
    EXPECT_FALSE(seen[0].found) << "the walk up the tree found the ending layout scope";
    // The backdrop is still alive and found from what remains under it.
    EXPECT_EQ(findAppBackdropScope(backdrop), backdrop);

    std::vector<bool> backdropSeen;
    auto* kept = new QQuickItem(backdrop);
    auto* keptChild = new QQuickItem(backdrop);
    auto* keptScopes = qobject_cast<AppScopesAttached*>(qmlAttachedPropertiesObject<AppScopes>(keptChild, true));
    ASSERT_EQ(keptScopes->backdrop(), backdrop);
    QObject::connect(kept, &QQuickItem::parentChanged,
                     [&] { backdropSeen.push_back(keptScopes->backdrop() != nullptr || !keptScopes->backdropPicture().isEmpty()); });
    delete backdrop;
    ASSERT_EQ(backdropSeen.size(), 1u);
    EXPECT_FALSE(backdropSeen[0]) << "the attached answers read the ending backdrop's picture";
}

// A tree torn down tells its items nothing: each is unparented while it or
// the item above it is half destroyed, and a binding read again there
// would touch what is already gone.
TEST_F(AppScopesTest, ATreeTornDownTellsItsItemsNothing) {
    test::UiTestWindow ui({400, 300}, R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    AppBackdropScope {
        picture: "assets/bg/dark.webp"
        Rectangle {
            objectName: "card"
            color: AppScopes.hasAppBackdrop ? "red" : "blue"
            Item { objectName: "inner"; property bool backdrop: AppScopes.hasAppBackdrop }
        }
    }
})");
    ASSERT_TRUE(ui.root);
    auto* card = ui.root->findChild<QQuickItem*>(QStringLiteral("card"));
    auto* inner = ui.root->findChild<QQuickItem*>(QStringLiteral("inner"));
    ASSERT_TRUE(card && inner);
    int changed = 0;
    QObject counting;
    for (QQuickItem* item : {card, inner}) {
        auto* attached = qobject_cast<AppScopesAttached*>(qmlAttachedPropertiesObject<AppScopes>(item, false));
        ASSERT_TRUE(attached && attached->backdrop());
        QObject::connect(attached, &AppScopesAttached::changed, &counting, [&] { ++changed; });
    }
    delete card;
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST(SoftShadowTest, LayersComposeToTheBlurredProfile) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // No blur: one layer of the full opacity, whatever the shape.
    for (double blur : {0.0, -3.0, kNaN}) {
        const auto layers = softShadowLayers(blur, 0.34, 12);
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_DOUBLE_EQ(layers[0].spread, 0);
        EXPECT_DOUBLE_EQ(layers[0].opacity, 0.34);
    }
    EXPECT_DOUBLE_EQ(softShadowLayers(0, kNaN, 12)[0].opacity, 0) << "a NaN opacity draws nothing";

    // The loader bar: 12 px high, blur 18 (σ ≈ 10.9).
    const auto layers = softShadowLayers(18, 0.34, 12);
    ASSERT_EQ(layers.size(), 8u);
    EXPECT_NEAR(layers.front().spread, 2 * shadowSigmaForBlur(18), 1e-9);
    EXPECT_GT(layers.back().spread, -6) << "no layer shrinks past the centre line";
    for (const SoftShadowLayer& layer : layers) {
        EXPECT_GE(layer.opacity, 0);
        EXPECT_LE(layer.opacity, 1);
    }
    // Darkest at the centre, fading outwards, never beyond the shadow's opacity.
    const double centre = composedShadowOpacity(layers, -6);
    const double sigma = shadowSigmaForBlur(18);
    const double band = std::erf(6 / (sigma * std::sqrt(2.0)));  // share of a 12 px band at its centre
    EXPECT_NEAR(centre, 0.34 * band, 1e-9);
    double previous = centre;
    for (double d : {-3.0, 0.0, 4.0, 10.0, 20.0}) {
        const double at = composedShadowOpacity(layers, d);
        EXPECT_LE(at, previous + 1e-12) << d;
        previous = at;
    }
    EXPECT_GT(composedShadowOpacity(layers, 10), 0) << "the blur reaches beyond the shape";
    EXPECT_EQ(composedShadowOpacity(layers, 2 * sigma + 1), 0);

    // A large card (490 px high, blur 20): the layers grade the edge in
    // small steps instead of one hard band, and reach the full opacity
    // inside it.
    const auto card = softShadowLayers(20, 0.3, 490);
    const double cardSigma = shadowSigmaForBlur(20);
    double last = composedShadowOpacity(card, 2 * cardSigma + 1);
    for (double d = 2 * cardSigma; d >= -2 * cardSigma; d -= 1) {
        const double at = composedShadowOpacity(card, d);
        EXPECT_LE(at - last, 0.3 * 0.25) << d;
        last = at;
    }
    EXPECT_NEAR(composedShadowOpacity(card, -3 * cardSigma), 0.3, 0.02);
}

}  // namespace
}  // namespace quorvinel
