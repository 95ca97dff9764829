#include "core/errors.h"
#include "core/service_reset.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/soft_shadow.h"
#include "shell/app_boot_state.h"
#include "support/fake_clock.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QFont>

#include <algorithm>
#include <cmath>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <utility>

namespace quorvinel {
namespace {

using test::spinUntil;

// The loader in a shown window of the given size, with boot steps the test holds.
class StartupLoaderScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override {
        root.reset();
        resetServicesForTesting();
    }

    void show(QSize size) {
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/StartupLoaderScreen.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        root->setSize(size);
        window.resize(size);
        window.show();
        ASSERT_TRUE(spinUntil([&] { return window.contentItem()->width() == size.width(); }));
    }
    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(QLatin1String(name)); }
    AppBootState* state() const { return root->findChild<AppBootState*>(QStringLiteral("appBootState")); }
    bool posterShown() const {
        QQuickItem* poster = item("loaderPoster");
        return poster && poster->property("status").toInt() == 1;  // Image.Ready
    }
    // Lets the scene graph draw the latest state.
    QImage grab() {
        int frames = 0;
        const auto counter = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        window.update();
        spinUntil([&frames] { return frames > 0; });
        QObject::disconnect(counter);
        return window.grabWindow();
    }

    test::TempAppData appData;
    test::FakeClock clock;
    Completer<void> restore;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(StartupLoaderScreenTest, DarkLandscapeShowsItsPosterAndThePanel) {
    AppThemeController::instance().setDark(true);
    AppBootState::setStepsForTesting({[this] { return restore.task(); }, {}, {}});
    show({1280, 820});
    ASSERT_TRUE(spinUntil([&] { return state()->landscape(); }));
    EXPECT_EQ(state()->introPosterAsset(), "assets/logo/loadd_full_poster.webp");
    ASSERT_TRUE(spinUntil([&] { return posterShown(); }));
    EXPECT_FALSE(item("loaderBottomFade")->isVisible());
    EXPECT_DOUBLE_EQ(item("bootPanel")->width(), 430);
    EXPECT_EQ(item("bootStatus")->property("text").toString(), "1%");
    grab();
    test::saveViewShot(window, QStringLiteral("loader-dark-landscape"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(StartupLoaderScreenTest, LightPortraitHasTheBottomFade) {
    AppThemeController::instance().setDark(false);
    AppBootState::setStepsForTesting({[this] { return restore.task(); }, {}, {}});
    show({390, 844});
    ASSERT_TRUE(spinUntil([&] { return posterShown(); }));
    EXPECT_FALSE(state()->landscape());
    EXPECT_EQ(state()->introPosterAsset(), "assets/logo/loadl_poster.webp");
    EXPECT_TRUE(item("loaderBottomFade")->isVisible());
    EXPECT_NEAR(item("bootPanel")->width(), 296.4, 1e-9);
    grab();
    test::saveViewShot(window, QStringLiteral("loader-light-portrait"));

    // Narrowed the other way round: after the next frame the landscape assets.
    root->setSize({900, 500});
    window.resize(900, 500);
    ASSERT_TRUE(spinUntil([&] { return state()->landscape(); }));
    EXPECT_EQ(state()->introPosterAsset(), "assets/logo/loadl_full_poster.webp");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(StartupLoaderScreenTest, AFailedBootShowsAFullBarAndTheText) {
    AppThemeController::instance().setDark(true);
    AppBootState::setStepsForTesting(
        {[]() -> Task<void> { throw MessageException("Сервер недоступен"); }, {}, {}});
    show({1280, 820});
    ASSERT_TRUE(spinUntil([&] { return state()->failed(); }));
    EXPECT_EQ(item("bootStatus")->property("text").toString(), "Ошибка загрузки");
    QQuickItem* error = item("bootError");
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->property("text").toString().contains("Сервер недоступен"));
    // 10 under the bar, in the small body size; both lines cast soft shadows
    // (blur 12 at 0,2 and blur 10 at 0,1: deviations 7.4 and 6.3).
    EXPECT_DOUBLE_EQ(error->mapToScene(QPointF()).y() - item("bootProgressTrack")->mapToScene(QPointF(0, 12)).y(), 10);
    EXPECT_EQ(error->property("font").value<QFont>().pixelSize(), 12);
    struct Shadow {
        const char* name;
        const char* text;
        double offset, deviation;
    };
    for (const Shadow& c : {Shadow{"bootStatusShadow", "bootStatus", 2, 12 * 0.57735 + 0.5},
                            Shadow{"bootErrorShadow", "bootError", 1, 10 * 0.57735 + 0.5}}) {
        QQuickItem* shadow = item(c.name);
        ASSERT_TRUE(shadow && shadow->isVisible()) << c.name;
        EXPECT_EQ(shadow->property("verticalOffset").toDouble(), c.offset) << c.name;
        EXPECT_NEAR(shadowSigmaForBlur(shadow->property("blur").toDouble()), c.deviation, 1e-9) << c.name;
        // The shadow of the text it lies under, reaching beyond it on every side.
        QQuickItem* text = item(c.text);
        EXPECT_EQ(shadow->property("text"), text->property("text")) << c.name;
        const QRectF under = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const QRectF cast = shadow->mapRectToScene(QRectF(0, 0, shadow->width(), shadow->height()));
        EXPECT_TRUE(cast.contains(under.adjusted(-3 * c.deviation, -3 * c.deviation, 3 * c.deviation, 3 * c.deviation)))
            << c.name;
    }
    QQuickItem* fill = item("bootProgressFill");
    QQuickItem* track = item("bootProgressTrack");
    ASSERT_TRUE(spinUntil([&] { return fill->width() == track->width(); }));
    ASSERT_TRUE(spinUntil([&] { return posterShown(); }));
    const QImage shot = grab();
    test::saveViewShot(window, QStringLiteral("loader-failed"));

    // The fill's accent colour runs across the whole panel.
    const QPointF origin = track->mapToScene(QPointF(0, track->height() / 2));
    const QColor accent = AppThemeController::instance().accentColor();
    int filled = 0, probes = 0;
    for (double x = 8; x < track->width() - 8; x += track->width() / 20, ++probes) {
        const QColor pixel = shot.pixelColor(QPoint(int(origin.x() + x), int(origin.y())));
        // The gradient fades the accent towards 74 %: the blue channel stays dominant.
        if (pixel.blue() > pixel.red() + 40 && pixel.blue() > 120) ++filled;
    }
    EXPECT_EQ(filled, probes) << accent.name().toStdString();

    // The bar's shadow is blurred: with it shown, the screen is darker just
    // below the bar and still a little 1σ further, and the same beyond its blur.
    QQuickItem* shadow = item("bootProgressShadow");
    ASSERT_TRUE(shadow);
    EXPECT_DOUBLE_EQ(shadow->property("shadowOpacity").toDouble(), 0.34);
    QQuickItem* picture = shadow->findChild<QQuickItem*>(QStringLiteral("softShadowImage"));
    ASSERT_TRUE(picture);
    // Blurred off the interface thread, it arrives a little after the bar.
    ASSERT_TRUE(spinUntil([&] { return picture->property("status").toInt() == 1; }));  // BorderImage.Ready
    EXPECT_DOUBLE_EQ(picture->opacity(), 0.34);
    const double sigma = 18 * 0.57735 + 0.5;
    // Summed over strips (the dark theme's shadow is a few levels deep).
    const QPointF below = track->mapToScene(QPointF(track->width() / 2, track->height()));
    const auto strip = [&](const QImage& image, int from, int to) {
        int sum = 0;
        for (int y = from; y < to; ++y)
            for (int x = -40; x <= 40; ++x) sum += qGray(image.pixel(QPoint(int(below.x()) + x, int(below.y()) + y)));
        return sum;
    };
    // Compared on a screen at rest, the shadow the only change.
    QImage withShadow = grab();
    ASSERT_TRUE(spinUntil([&] {
        const QImage next = grab();
        return std::exchange(withShadow, next) == next;
    }));
    shadow->setVisible(false);
    const QImage bare = grab();
    EXPECT_LT(strip(withShadow, 1, 9), strip(bare, 1, 9)) << "darker just below the bar";
    const int beyond = 8 + int(std::ceil(3 * sigma)) + 2;
    EXPECT_EQ(strip(withShadow, beyond, beyond + 6), strip(bare, beyond, beyond + 6)) << "the same beyond the blur";
    shadow->setVisible(true);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
