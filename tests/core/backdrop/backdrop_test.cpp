#include "../ui/quick_test_window.h"
#include "core/apiclient/apiclient_test_support.h"
#include "core/backdrop/app_backdrop_frame_state.h"
#include "core/backdrop/backdrop_sound_registry.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/startup/first_frame_gate.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/view_shot.h"


namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;

const QString kLight = QStringLiteral("assets/default_backgrounds/gintama_light_2560x1440.webp");
const QString kDark = QStringLiteral("assets/default_backgrounds/gintama_dark_2560x1440.webp");

TEST(BackdropDecodeHeight, FollowsTheScreenWithinItsBounds) {
    struct Row {
        std::optional<QSizeF> size;
        std::optional<double> ratio;
        int height;
    } rows[] = {
        {QSizeF(3840, 2160), 2.0, 1800},
        {QSizeF(1280, 720), 1.0, 720},
        {QSizeF(800, 500), 1.0, 720},
        {QSizeF(1600, 900), 1.25, 1125},
        {QSizeF(1600, 900), 0.5, 900},  // the ratio is at least 1
        {QSizeF(1600, 900), 3.0, 1800},
        {std::nullopt, std::nullopt, 1080},
        {std::nullopt, std::numeric_limits<double>::quiet_NaN(), 1080},
    };
    for (const Row& row : rows) EXPECT_EQ(backdropDecodeHeight(row.size, row.ratio), row.height);
}

TEST(BackdropSoundRegistryTest, EnabledWhileAnyOwnerWantsIt) {
    BackdropSoundRegistry& registry = BackdropSoundRegistry::instance();
    registry.resetForTesting();
    int changes = 0;
    QObject watcher;
    QObject::connect(&registry, &BackdropSoundRegistry::enabledChanged, &watcher, [&changes] { ++changes; });
    QObject a;
    auto b = std::make_unique<QObject>();
    setBackdropSoundOwner(&a, true);
    setBackdropSoundOwner(b.get(), true);
    setBackdropSoundOwner(&a, true);
    EXPECT_TRUE(backdropSoundEnabled());
    setBackdropSoundOwner(&a, false);
    EXPECT_TRUE(backdropSoundEnabled());
    b.reset();  // an owner that goes leaves
    EXPECT_FALSE(backdropSoundEnabled());
    EXPECT_EQ(changes, 2);  // on and off, nothing in between
}

class AppBackdropFrameTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        ProfileDecorCatalog::resetForTesting();
        BackdropSoundRegistry::instance().resetForTesting();
        AppBackdropFrameState::setCatalogRefreshForTesting([this] {
            ++refreshes;
            return Task<void>::ready();
        });
    }
    void TearDown() override {
        AppBackdropFrameState::setCatalogRefreshForTesting({});
        BackdropSoundRegistry::instance().resetForTesting();
        ProfileDecorCatalog::resetForTesting();
        ApiClientTestBase::TearDown();
    }
    void signIn(const char* backgroundKey) {
        UserAccount account;
        account.id = 1;
        account.name = "demo";
        account.userHash = "h";
        account.profileBackgroundKey = QString::fromUtf8(backgroundKey);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    int refreshes = 0;
};

TEST_F(AppBackdropFrameTest, PicturePathFollowsTheAccountAndTheTheme) {
    AppBackdropFrameState frame;
    frame.setDark(false);
    EXPECT_EQ(frame.picturePath(), kLight);  // nobody signed in
    EXPECT_FALSE(frame.decoration());
    signIn("none");
    EXPECT_EQ(frame.picturePath(), kLight);
    EXPECT_FALSE(frame.decoration());
    signIn("wheel_bg_night");
    EXPECT_EQ(frame.picturePath(), "assets/profile_backgrounds/wheel_bg_night.webm");
    EXPECT_TRUE(frame.decoration());
    signIn("bg_forest");
    EXPECT_EQ(frame.picturePath(), "assets/profile_backgrounds/bg_forest.webp");
    EXPECT_FALSE(frame.decoration());
    signIn("../escape");  // no path: the default picture
    EXPECT_EQ(frame.picturePath(), kLight);
    // The stale catalogue is refreshed on creation and on account changes.
    EXPECT_GE(refreshes, 2);
}

// Under the boot screen the backdrop neither decodes its picture nor sends
// the catalogue's request before the first frame; then it does both, once,
// without a cross-fade from nothing.
TEST_F(AppBackdropFrameTest, WaitsForTheFirstFrameBeforeItsPictureAndRequest) {
    FirstFrameGate::hold();
    AppBackdropFrameState frame;
    frame.setDark(true);
    frame.setScreenWidth(1280);
    signIn("bg_forest");
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(frame.picturePath(), QString());
    int changes = 0;
    QObject::connect(&frame, &AppBackdropFrameState::changed, [&] { ++changes; });
    FirstFrameGate::release();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(frame.picturePath(), "assets/profile_backgrounds/bg_forest.webp");
    EXPECT_EQ(frame.previousPath(), QString());
    EXPECT_EQ(frame.fadeProgress(), 1.0);
    EXPECT_GE(changes, 1);
    // A frame made once the gate is open starts at once.
    AppBackdropFrameState later;
    EXPECT_EQ(later.picturePath(), "assets/profile_backgrounds/bg_forest.webp");
    EXPECT_EQ(refreshes, 2);
}

// Nor does it copy and blur a picture it does not have yet: the frost's
// copy waits for the first frame, and so does its blur, made then. Its
// ground, hidden under the boot screen, is not drawn in that frame either.
// The blur's file is loaded without holding the interface thread: at the
// first frame the engine's loader thread is busy with the root shell, and a
// synchronous load waited for all of it.
TEST_F(AppBackdropFrameTest, FrostWaitsForTheFirstFrame) {
    FirstFrameGate::hold();
    struct Release {
        ~Release() { FirstFrameGate::release(); }
    } release;
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(640, 400), R"(
import QtQuick
import Quorvinel.Core.Backdrop
AppBackdropFrame { anchors.fill: parent }
)");
    ASSERT_TRUE(ui.root && ui.show());
    QQuickItem* still = test::findItem(ui.window.contentItem(), "backdropStillPicture");
    QQuickItem* ground = test::findItem(ui.window.contentItem(), "backdropGround");
    ASSERT_TRUE(still && ground);
    EXPECT_FALSE(ground->isVisible());
    EXPECT_EQ(still->property("sourceItem").value<QQuickItem*>(), nullptr);
    EXPECT_EQ(test::findItem(ui.window.contentItem(), "backdropFrostTexture"), nullptr);
    EXPECT_EQ(ui.root->property("frost").value<QQuickItem*>(), nullptr);

    FirstFrameGate::release();
    EXPECT_TRUE(ground->isVisible());
    EXPECT_NE(still->property("sourceItem").value<QQuickItem*>(), nullptr);
    EXPECT_EQ(test::findItem(ui.window.contentItem(), "backdropFrostTexture"), nullptr) << "loaded synchronously";
    QQuickItem* frost = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        frost = test::findItem(ui.window.contentItem(), "backdropFrostTexture");
        return frost != nullptr;
    }));
    EXPECT_EQ(ui.root->property("frost").value<QQuickItem*>(), frost);
    ui.window.grabWindow();  // drawn with its blur: no warning either
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(AppBackdropFrameTest, ThemeSwitchCrossFadesOver260Milliseconds) {
    test::FakeClock clock;
    AppBackdropFrameState frame;
    frame.setDark(false);
    ASSERT_EQ(frame.fadeProgress(), 1.0);
    frame.setDark(true);
    EXPECT_EQ(frame.picturePath(), kDark);
    EXPECT_EQ(frame.previousPath(), kLight);
    EXPECT_EQ(frame.fadeProgress(), 0.0);
    clock.advance(128ms);  // eight ticks: half the time, ease-out well past half
    EXPECT_GT(frame.fadeProgress(), 0.8);
    EXPECT_LT(frame.fadeProgress(), 1.0);
    EXPECT_EQ(frame.previousPath(), kLight);
    clock.advance(144ms);
    EXPECT_EQ(frame.fadeProgress(), 1.0);
    EXPECT_TRUE(frame.previousPath().isEmpty());
}

TEST_F(AppBackdropFrameTest, ClipStopsWhileAPlayerHoldsMediaFullScreen) {
    signIn("wheel_bg_night");
    AppBackdropFrameState frame;
    int playable = 0;
    QObject::connect(&frame, &AppBackdropFrameState::clipMayPlayChanged, [&playable] { ++playable; });
    EXPECT_TRUE(frame.clipMayPlay());
    // A player that takes full screen after the clip started pauses it.
    const int token = MediaFullscreenRegistry::instance().acquire();
    EXPECT_FALSE(frame.clipMayPlay());
    // A frame built meanwhile does not start it either.
    AppBackdropFrameState later;
    EXPECT_FALSE(later.clipMayPlay());
    MediaFullscreenRegistry::instance().release(token);
    EXPECT_TRUE(frame.clipMayPlay());
    EXPECT_EQ(playable, 2);
}

// A media view is made only for an account's own picture or clip: the
// theme's pictures are plain images, shown without one.
TEST_F(AppBackdropFrameTest, MakesAMediaViewOnlyForAnAccountsOwnPictureOrClip) {
    struct Case {
        const char* name;
        const char* backgroundKey;  // nullptr: a guest
        bool media;
    } cases[] = {
        {"guest", nullptr, false},
        {"no background", "none", false},
        {"own picture", "bg_forest", true},
        {"own clip", "wheel_bg_night", true},
    };
    test::useSoftwareRendering();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.backgroundKey)
            signIn(c.backgroundKey);
        else
            runTask(UserSession::instance().clearStoredAccount());
        test::UiTestWindow ui(QSize(640, 400), "import QtQuick\nimport Quorvinel.Core.Backdrop\nAppBackdropFrame { anchors.fill: parent }");
        ASSERT_TRUE(ui.root && ui.show());
        QQuickItem* layer = test::findItem(ui.window.contentItem(), "backdropLayer");
        ASSERT_TRUE(layer);
        if (c.media) {
            EXPECT_TRUE(spinUntil([&] { return test::findItem(layer, "appMediaImage") != nullptr; }));
        } else {
            // Once the theme's picture has come in.
            QQuickItem* picture = nullptr;
            for (QQuickItem* child : layer->childItems())
                if (child->inherits("QQuickImage")) picture = child;
            ASSERT_TRUE(picture);
            ASSERT_TRUE(spinUntil([picture] { return picture->property("status").toInt() == 1; }));
            EXPECT_EQ(test::findItem(ui.window.contentItem(), "appMediaImage"), nullptr);
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

TEST_F(AppBackdropFrameTest, ClipIsHeardOnlyWhileAProfileAsksForIt) {
    signIn("wheel_bg_night");
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1280, 720), R"(
import QtQuick
import Quorvinel.Core.Backdrop
AppBackdropFrame {
    anchors.fill: parent
    Rectangle { objectName: "page"; anchors.fill: parent; color: "transparent" }
})");
    ASSERT_TRUE(ui.root && ui.show());
    QQuickItem* content = test::findItem(ui.window.contentItem(), "page");
    ASSERT_TRUE(content);
    auto* state = ui.root->property("frameState").value<AppBackdropFrameState*>();
    ASSERT_TRUE(state);
    QQuickItem* clip = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (clip = test::findItem(ui.window.contentItem(), "appMediaWebm")) != nullptr; }));
    QObject owner;
    EXPECT_FALSE(state->soundEnabled());
    setBackdropSoundOwner(&owner, true);
    EXPECT_TRUE(state->soundEnabled());
    setBackdropSoundOwner(&owner, false);
    // The default picture of a guest is drawn from the app's own resources.
    runTask(UserSession::instance().clearStoredAccount());
    EXPECT_TRUE(spinUntil([&] { return state->picturePath() == kLight && state->fadeProgress() == 1.0; }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    test::saveViewShot(ui.window, QStringLiteral("app-backdrop-default.png"));
    // The clip's file is fetched from the asset base (a mirror here) by a
    // plain GET, which carries no request signature.
    mirrors.badSignatures = 0;
}

}  // namespace
}  // namespace quorvinel
