// The backdrop as the app draws it, through OpenGL on Mesa's software
// rasteriser, under a display of its own (xvfb_main.cpp): there the still
// ground is a texture copied without blending, which the software renderer
// of the other backdrop tests never draws.
#include "../ui/quick_test_window.h"
#include "core/apiclient/apiclient_test_support.h"
#include "core/backdrop/app_backdrop_frame_state.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/settings/app_theme_controller.h"
#include "support/fake_clock.h"

#include <QLoggingCategory>
#include <QQmlProperty>

#include <atomic>
#include <cstring>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::spinUntil;

// Scene passes drawn while it lives: the scene graph times each one, the
// window's own and each layer's drawn again, on the render thread.
class ScenePasses {
public:
    ScenePasses() {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.time.renderer.debug=true"));
        previous_ = qInstallMessageHandler(&ScenePasses::handle);
    }
    ~ScenePasses() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    int take() { return count_.exchange(0); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (context.category && std::strcmp(context.category, "qt.scenegraph.time.renderer") == 0) {
            if (message.startsWith(QLatin1String("time in renderer"))) ++count_;
            return;
        }
        if (previous_) previous_(type, context, message);
    }
    static inline std::atomic<int> count_{0};
    static inline QtMessageHandler previous_ = nullptr;
};

class BackdropOpenGlTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        ProfileDecorCatalog::resetForTesting();
        AppBackdropFrameState::setCatalogRefreshForTesting([] { return Task<void>::ready(); });
        AppThemeController::instance().setDark(false);
    }
    void TearDown() override {
        AppThemeController::instance().setDark(false);
        AppBackdropFrameState::setCatalogRefreshForTesting({});
        ProfileDecorCatalog::resetForTesting();
        ApiClientTestBase::TearDown();
    }
    static bool layered(QQuickItem* ground) { return QQmlProperty::read(ground, QStringLiteral("layer.enabled")).toBool(); }
    // The default picture has come in (it decodes on a worker).
    static bool pictureShown(QQuickWindow& window) {
        QQuickItem* current = test::findItem(window.contentItem(), QStringLiteral("backdropLayer"));
        if (!current) return false;
        for (QQuickItem* child : current->childItems())
            if (child->inherits("QQuickImage")) return spinUntil([child] { return child->property("status").toInt() == 1; });
        return false;
    }
};

const QByteArray kFrameWithContent = R"(
import QtQuick
import Quorvinel.Core.Backdrop
AppBackdropFrame {
    anchors.fill: parent
    Rectangle { objectName: "mover"; width: 40; height: 40; color: "#6c5ce7" }
}
)";

// The copy of the still ground looks as the ground drawn directly, at any
// size and in either theme, the dark one reached through its cross-fade; a
// clip is drawn as it plays.
TEST_F(BackdropOpenGlTest, StillGroundCopyLooksAsDrawn) {
    struct Row {
        const char* backgroundKey;  // nullptr: a guest
        QSize size;
        bool dark;
    } rows[] = {
        {nullptr, QSize(640, 400), false},
        {nullptr, QSize(900, 380), true},  // wide: the picture is centred
        {nullptr, QSize(420, 700), true},
        {"wheel_bg_night", QSize(640, 400), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.size.width() << "x" << row.size.height() << " dark " << row.dark);
        test::FakeClock clock;
        AppThemeController::instance().setDark(false);
        if (row.backgroundKey) {
            UserAccount account;
            account.id = 1;
            account.name = "demo";
            account.userHash = "h";
            account.profileBackgroundKey = QString::fromUtf8(row.backgroundKey);
            ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
        }
        test::UiTestWindow ui(row.size, kFrameWithContent);
        ASSERT_TRUE(ui.root && ui.show());
        ASSERT_EQ(ui.window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
        QQuickItem* ground = test::findItem(ui.window.contentItem(), QStringLiteral("backdropGround"));
        ASSERT_TRUE(ground);
        if (row.dark) {
            AppThemeController::instance().setDark(true);
            EXPECT_FALSE(layered(ground)) << "the cross-fade is drawn as it moves";
            clock.advance(AppBackdropFrameState::kFadeDuration + 20ms);
        }
        if (row.backgroundKey) {
            EXPECT_FALSE(layered(ground)) << "a clip is drawn as it plays";
            continue;
        }
        ASSERT_TRUE(layered(ground));
        ASSERT_TRUE(pictureShown(ui.window));
        const QImage copied = ui.window.grabWindow();
        QQmlProperty::write(ground, QStringLiteral("layer.enabled"), false);
        const QImage drawn = ui.window.grabWindow();
        ASSERT_EQ(copied.size(), drawn.size());
        EXPECT_LE(test::largestDifference(copied, drawn), 1);
        const QRgb corner = drawn.pixel(drawn.width() - 2, drawn.height() - 2);
        EXPECT_NE(corner, drawn.pixel(drawn.width() / 2, drawn.height() / 2)) << "the picture shows";
        EXPECT_EQ(qGray(corner) < 128, row.dark) << "the theme's picture";
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// While content moves over the still ground, each frame is one pass over
// the scene: neither the ground's texture nor the frost is drawn again. A
// new size draws the ground again, once.
TEST_F(BackdropOpenGlTest, ContentMovingOverTheGroundDrawsItNoMore) {
    test::UiTestWindow ui(QSize(800, 500), kFrameWithContent);
    ASSERT_TRUE(ui.root && ui.show());
    QQuickItem* ground = test::findItem(ui.window.contentItem(), QStringLiteral("backdropGround"));
    QQuickItem* mover = test::findItem(ui.window.contentItem(), QStringLiteral("mover"));
    ASSERT_TRUE(ground && mover && layered(ground));
    ASSERT_TRUE(pictureShown(ui.window));
    ScenePasses passes;
    ui.window.grabWindow();
    ASSERT_GT(passes.take(), 0) << "no pass seen: the scene graph's timing messages are not counted";
    // What a change asked for is drawn within a few frames (the frost's
    // copy is taken after the frame that shows the change, its blur after).
    const auto settles = [&] {
        for (int frame = 0; frame < 5; ++frame) {
            QCoreApplication::processEvents();
            ui.window.grabWindow();
            if (passes.take() == 1) return true;
        }
        return false;
    };
    const auto passesOverFrames = [&] {
        for (int frame = 1; frame <= 4; ++frame) {
            mover->setX(20 * frame);
            ui.window.grabWindow();
        }
        return passes.take();
    };
    ASSERT_TRUE(settles());
    EXPECT_EQ(passesOverFrames(), 4);

    ui.window.resize(QSize(700, 520));
    ASSERT_TRUE(spinUntil([&] { return ground->width() == 700 && ground->height() == 520; }));
    ui.window.grabWindow();
    EXPECT_GT(passes.take(), 1) << "the ground is drawn again at its new size";
    ASSERT_TRUE(settles());
    EXPECT_EQ(passesOverFrames(), 4);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
