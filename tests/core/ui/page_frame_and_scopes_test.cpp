#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/ui/app_backdrop_scope.h"
#include "core/ui/app_scopes_qml.h"
#include "core/ui/soft_shadow.h"
#include "quick_test_window.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QUrl>

#include <algorithm>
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

// The shadow's image, asked for by the address QML gets: full colour inside
// the shape, half at its edge, fading out by 2–3σ and ending there.
TEST(SoftShadowTest, ImageFadesOutFromTheShapeEdge) {
    const struct {
        const char* name;
        QSizeF size;
        double radius, blur, dpr;
        bool stretchedX, stretchedY;  // drawn as a nine-patch on that axis
    } cases[] = {
        {"card", {180, 270}, 12, 20, 1, true, true},
        {"loader bar", {400, 12}, 6, 18, 1, true, false},
        {"round chip at pixel ratio 2", {24, 24}, 12, 18, 2, false, false},
        {"no blur", {40, 30}, 0, 0, 1, true, true},
    };
    const QColor color("#3060C0");
    SoftShadowImageProvider provider;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SoftShadowPatch patch = softShadowPatch(c.size, c.radius, c.blur, c.dpr);
        const double sigma = shadowSigmaForBlur(c.blur) * c.dpr;
        EXPECT_NEAR(patch.sigma, sigma, 1e-9);
        EXPECT_EQ(patch.pad, int(std::ceil(3 * sigma)));
        // A stretched axis holds only the corners, the blur and two flat
        // pixels, never a shape-sized image; a short one is drawn as it is.
        const int border = 2 * patch.pad + patch.radius;
        const auto axis = [&](double side, int imageSide, int borderSide, bool stretched) {
            if (stretched) {
                EXPECT_EQ(borderSide, border);
                EXPECT_EQ(imageSide, 2 * border + 2);
                EXPECT_LT(imageSide - 2 * patch.pad, side * c.dpr);
            } else {
                EXPECT_EQ(borderSide, 0);
                EXPECT_EQ(imageSide - 2 * patch.pad, std::lround(side * c.dpr));
            }
        };
        axis(c.size.width(), patch.imageSize().width(), patch.borderX, c.stretchedX);
        axis(c.size.height(), patch.imageSize().height(), patch.borderY, c.stretchedY);

        const QUrl url = softShadowImageUrl(patch, color);
        ASSERT_EQ(url.scheme(), QStringLiteral("image"));
        QSize reported;
        const QImage image = provider.requestImage(url.path().mid(1), &reported, QSize());
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), patch.imageSize());
        EXPECT_EQ(reported, image.size());

        // Down the middle column, from the image's top edge into the shape.
        const int column = image.width() / 2;
        const auto alphaAt = [&](double beyondEdge) {
            const int row = std::clamp(int(std::lround(patch.pad - beyondEdge)), 0, image.height() - 1);
            return image.pixelColor(column, row).alphaF();
        };
        const QColor middle = image.pixelColor(column, image.height() / 2);
        EXPECT_LE(std::abs(middle.red() - color.red()) + std::abs(middle.green() - color.green()) +
                      std::abs(middle.blue() - color.blue()),
                  3)
            << "the shadow's own colour";
        if (sigma == 0) {
            EXPECT_EQ(patch.pad, 0);
            EXPECT_EQ(qAlpha(image.pixel(column, 0)), 255) << "a crisp shape fills its image";
            continue;
        }
        double previous = 0;
        for (int row = 0; row <= image.height() / 2; ++row) {
            const double at = image.pixelColor(column, row).alphaF();
            EXPECT_GE(at, previous - 1.5 / 255) << "darker towards the middle, row " << row;
            previous = at;
        }
        EXPECT_LE(alphaAt(patch.pad), 2 / 255.0) << "nothing left at the image's edge";
        EXPECT_LE(alphaAt(2 * sigma), 0.06);
        EXPECT_GT(alphaAt(sigma), alphaAt(2 * sigma));
        if (c.stretchedY) {
            EXPECT_NEAR(alphaAt(0), 0.5, 0.08) << "half at the shape's edge";
            EXPECT_GE(alphaAt(-3 * sigma), 0.97) << "full inside the blur's reach";
        } else {
            EXPECT_LT(middle.alphaF(), 0.97) << "a shape thinner than the blur never reaches full cover";
        }
    }
}

// Shadows in a view: one render serves every shadow of the same corner,
// blur and colour whatever their size; opacity is the item's own and only
// fades the picture; a changing blur switches among few cached images
// without replacing the item.
TEST(SoftShadowTest, ViewShadowsShareOneImageAndFadeWithTheirOpacity) {
    const QByteArray qml = R"(
import QtQuick
import Quorvinel.Core.Ui
Rectangle {
    anchors.fill: parent
    color: "white"
    Repeater {
        model: 6
        SoftShadow {
            required property int index
            objectName: "shadow" + index
            x: 40 + index * 150; y: 60
            width: 100 + index * 6; height: 120 + index * 10
            cornerRadius: 12; blurRadius: 12; offsetY: 6
            color: "#020406"
            shadowOpacity: 0.3
        }
    }
    SoftShadow {
        objectName: "small"
        x: 80; y: 330; width: 16; height: 16
        cornerRadius: 8; blurRadius: 12
        color: "#020406"
        shadowOpacity: 0.5
    }
})";
    const int rendersBefore = SoftShadowImageProvider::renderCount();
    test::UiTestWindow ui(QSize(1000, 420), qml);
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const auto image = [&](const char* name) {
        QQuickItem* shadow = test::findItem(ui.root.get(), QString::fromLatin1(name));
        return shadow ? test::findItem(shadow, QStringLiteral("softShadowImage")) : nullptr;
    };
    QQuickItem* first = image("shadow0");
    ASSERT_TRUE(first && image("shadow5") && image("small"));
    // BorderImage.Ready: the images come in from the image loader's thread.
    ASSERT_TRUE(test::spinUntil([&] {
        return first->property("status").toInt() == 1 && image("small")->property("status").toInt() == 1;
    }));
    EXPECT_EQ(image("shadow5")->property("source"), first->property("source"));
    // The cards' image and the small one's (fewer when still cached).
    EXPECT_LE(SoftShadowImageProvider::renderCount() - rendersBefore, 2);

    const double sigma = shadowSigmaForBlur(12);
    const int pad = int(std::ceil(3 * sigma));
    QImage shot = ui.window.grabWindow();
    const auto darkness = [&](int x, int y) { return (255 - shot.pixelColor(x, y).red()) / 255.0; };
    // The first card: 100 × 120 at (40, 60), moved 6 down.
    const int cx = 90, bottom = 60 + 120 + 6;
    EXPECT_NEAR(darkness(cx, 60 + 6 + 60), 0.3, 0.02) << "full opacity under the shape";
    EXPECT_NEAR(darkness(cx, bottom), 0.15, 0.03) << "half at its edge";
    EXPECT_GT(darkness(cx, bottom + int(sigma)), darkness(cx, bottom + int(2 * sigma)));
    EXPECT_LE(darkness(cx, bottom + int(2 * sigma)), 0.02);
    EXPECT_EQ(darkness(cx, bottom + pad + 2), 0) << "nothing beyond the blur";
    EXPECT_NEAR(darkness(cx, 60 + 6), 0.15, 0.03) << "the top edge moved by the offset too";
    EXPECT_EQ(darkness(40 - pad - 2, 60 + 66), 0);
    // The small one: spread out, never reaching its full opacity.
    EXPECT_GT(darkness(88, 338), darkness(88, 338 + 8 + int(sigma)));
    EXPECT_LT(darkness(88, 338), 0.5 * 0.9);
    EXPECT_EQ(darkness(88, 346 + pad + 2), 0);

    // Opacity only fades the same image.
    QQuickItem* card = test::findItem(ui.root.get(), QStringLiteral("shadow0"));
    const int rendersShown = SoftShadowImageProvider::renderCount();
    for (double opacity : {0.35, 0.45, 0.6}) card->setProperty("shadowOpacity", opacity);
    EXPECT_DOUBLE_EQ(first->opacity(), 0.6);
    ASSERT_TRUE(test::spinUntil([&] {
        shot = ui.window.grabWindow();
        return darkness(cx, 126) > 0.5;
    }));
    EXPECT_NEAR(darkness(cx, 126), 0.6, 0.02);
    EXPECT_EQ(SoftShadowImageProvider::renderCount(), rendersShown);

    // A blur running 12 → 18 in small steps keeps its item and renders once
    // per whole pixel.
    for (double blur = 12; blur <= 18; blur += 0.25) card->setProperty("blurRadius", blur);
    EXPECT_EQ(image("shadow0"), first);
    ASSERT_TRUE(test::spinUntil([&] { return first->property("status").toInt() == 1; }));
    EXPECT_LE(SoftShadowImageProvider::renderCount() - rendersShown, 6);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A new shadow's picture is blurred on the image loader's thread: the view
// that makes it is done at once, the picture comes in afterwards.
TEST(SoftShadowTest, ANewShadowIsBlurredBesideTheInterfaceThread) {
    const QByteArray qml = R"(
import QtQuick
import Quorvinel.Core.Ui
Rectangle {
    anchors.fill: parent
    color: "white"
    SoftShadow {
        objectName: "shadow"
        x: 60; y: 60; width: 120; height: 90
        cornerRadius: 14; blurRadius: 22
        color: "#0A1B2C"
        shadowOpacity: 0.4
    }
})";
    const int rendersBefore = SoftShadowImageProvider::renderCount();
    test::UiTestWindow ui(QSize(300, 240), qml);
    ASSERT_TRUE(ui.root);
    QQuickItem* shadow = test::findItem(ui.root.get(), QStringLiteral("shadow"));
    QQuickItem* picture = shadow ? test::findItem(shadow, QStringLiteral("softShadowImage")) : nullptr;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->property("status").toInt(), 2) << "still loading when the view is made";  // BorderImage.Loading
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(test::spinUntil([&] { return picture->property("status").toInt() == 1; }));
    EXPECT_EQ(SoftShadowImageProvider::renderCount() - rendersBefore, 1);
    const QImage shot = ui.window.grabWindow();
    EXPECT_LT(shot.pixelColor(120, 105).red(), 200) << "the shadow is drawn under the shape";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
