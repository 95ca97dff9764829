// The decoration picker sheet and the profile settings page on screen, in
// both themes. Named shots go to $QUORVINEL_SHOT_DIR.

#include "core/async/async.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/motion_policy.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/quick_test_window.h"
#include "profile/own/profile_popups.h"
#include "profile/settings/profile_decor_picker_state.h"
#include "profile/settings/profile_settings_screen_state.h"
#include "support/rounded_clip.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/view_shot.h"

#include <QKeyEvent>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class ProfileSettingsViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::useSoftwareRendering();
        MotionPolicy::instance().setDesktopAnimationsForTesting(false);
        ProfileDecorCatalog::resetForTesting();
        UserSession::resetForTesting(std::make_shared<InMemorySecureStore>());
        account.id = 4;
        account.name = "admin";
        account.userHash = "h";
        account.groupId = 1;
        account.email = QStringLiteral("admin@stand-in.invalid");
        account.profileFrameKey = QStringLiteral("frame_2");
        account.activeDecorGrants = readDecorGrants(
            parseJson(QByteArray(R"({"profile_frame":[{"key":"frame_2","expires_at":1773500000}]})")));
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
        ProfileSettingsHooks& hooks = profileSettingsHooks();
        hooks.fetchAccount = [this](qint64) -> Task<UserAccount> { co_return account; };
        hooks.setShowEmail = [this](bool show, qint64) -> Task<void> {
            account.showEmail = show;
            co_return;
        };
        hooks.showToast = [this](QString text) { toasts << text; };
    }
    void TearDown() override {
        ui.reset();
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        profileSettingsHooks() = {};
        ProfileDecorCatalog::resetForTesting();
        MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
        AppThemeController::instance().setDark(false);
    }
    QQuickItem* show(QSize size, const QByteArray& qml) {
        ui.reset();
        ui = std::make_unique<test::UiTestWindow>(size, qml);
        if (!ui->root || !ui->show()) return nullptr;
        return ui->root.get();
    }
    void theme(bool dark) {
        AppThemeController::instance().setDark(dark);
        ui->window.setColor(dark ? QColor(QStringLiteral("#12141C")) : QColor(QStringLiteral("#F4F6FA")));
    }
    QQuickItem* find(const QString& name) const { return test::findItem(ui->window.contentItem(), name); }
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    void expectNoWarnings() const {
        EXPECT_TRUE(ui->loader.warnings().isEmpty()) << ui->loader.warnings().join('\n').toStdString();
    }

    test::FakeClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
    std::unique_ptr<test::UiTestWindow> ui;
    UserAccount account;
    QStringList toasts;
};

TEST_F(ProfileSettingsViewsTest, DecorPickerShowsExclusiveFramesAndChoosesOne) {
    QQuickItem* root = show({1100, 900}, "import QtQuick\nItem { anchors.fill: parent }");
    ASSERT_TRUE(root);
    theme(true);
    auto* picker = new ProfileDecorPickerState(account, QStringLiteral("frame"), root);
    picker->setGrantsLoader([](qint64) -> Task<ProfileDecorGrantKeys> {
        co_return ProfileDecorGrantKeys{{QStringLiteral("profile_frame"), {QStringLiteral("frame_legend")}}};
    });
    picker->start();
    Task<std::optional<QVariant>> sheet = showProfilePopup(
        root, QUrl("qrc:/Quorvinel/Profile/Settings/ProfileDecorPicker.qml"),
        {{"picker", QVariant::fromValue(picker)}}, QString());
    ASSERT_TRUE(spinUntil([this] { return find("decor-tile-frame-all-frame_legend") != nullptr; }));
    EXPECT_TRUE(find("decor-grid-frame-all-1"));
    // The current frame leads, with its end date; the server's grant has none.
    EXPECT_TRUE(find("decor-tile-frame-all-frame_2"));
    EXPECT_EQ(picker->tiles()[0].toMap()["key"], "frame_2");
    EXPECT_TRUE(text("decorTileChipText").startsWith("До ") || text("decorTileChipText") == "Эксклюзив");
    EXPECT_TRUE(find("decorPickerRemove")->property("opacity").toDouble() > 0.99);
    // Without an avatar picture a frame is shown round a person outline, not the name's letter.
    QQuickItem* frameTile = find("decor-tile-frame-all-frame_2");
    QQuickItem* placeholder = test::findItem(frameTile, "decorTileAvatarPlaceholder");
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->isVisible());
    QQuickItem* letter = test::findItem(frameTile, "userAvatarLetter");
    EXPECT_TRUE(!letter || !letter->isVisible() || letter->property("color").value<QColor>().alpha() == 0);
    ui->window.grabWindow();
    test::saveViewShot(ui->window, "decor-picker");

    // The header tab has no current header: "Убрать" is faded and inert.
    ui->window.grabWindow();
    test::click(ui->window, find("decorPickerTab0"));
    ASSERT_TRUE(spinUntil([picker] { return picker->selectedIndex() == 0; }));
    EXPECT_TRUE(spinUntil([this] { return find("decor-grid-header-all-1") != nullptr; }));
    EXPECT_LT(find("decorPickerRemove")->property("opacity").toDouble(), 0.8);
    // A header's picture is cut to its tile's rounded corners.
    ASSERT_TRUE(find("profile-decor-tile-media"));
    EXPECT_DOUBLE_EQ(test::roundClipRadius(find("profile-decor-tile-media")), 16);
    theme(false);
    ui->window.grabWindow();
    test::saveViewShot(ui->window, "decor-picker-headers-light");

    ui->window.grabWindow();
    test::click(ui->window, find("decorPickerTab1"));
    ASSERT_TRUE(spinUntil([this] { return find("decor-tile-frame-all-frame_legend") != nullptr; }));
    QMetaObject::invokeMethod(find("decor-grid-frame-all-1"), "positionViewAtEnd");
    ui->window.grabWindow();
    test::click(ui->window, find("decor-tile-frame-all-frame_legend"));
    ASSERT_TRUE(spinUntil([&sheet] { return sheet.isReady(); }));
    ASSERT_TRUE(picker->selection());
    EXPECT_EQ(picker->selection()->key, "frame_legend");
    expectNoWarnings();
}

constexpr const char* kSettingsScreen = R"(
import QtQuick
import Quorvinel.Profile.Settings
ProfileSettingsScreen { anchors.fill: parent })";

TEST_F(ProfileSettingsViewsTest, SettingsScreenCardsAndEmailSwitch) {
    QQuickItem* screen = show({1100, 960}, kSettingsScreen);
    ASSERT_TRUE(screen);
    theme(false);
    EXPECT_EQ(text("profileSettingsTitle"), "Настройки");
    EXPECT_EQ(text("profileSettingsEmail"), "admin@stand-in.invalid");
    EXPECT_EQ(text("profileSettingsRankCaption"), "Сейчас: Ранг за все время");
    EXPECT_TRUE(find("profileSettingsNoticeCard")->isVisible()) << "administrators see the notice preview";
    EXPECT_EQ(text("profileSettingsEmailState"), "Сейчас: скрыта");

    ui->window.grabWindow();
    test::click(ui->window, find("profileSettingsEmailSwitch"));
    ASSERT_TRUE(spinUntil([this] { return text("profileSettingsEmailState") == "Сейчас: показывается"; }));
    ASSERT_TRUE(spinUntil([this] { return find("profileSettingsStatus")->isVisible(); }));
    EXPECT_EQ(text("profileSettingsStatusText"), "Сохранено");
    EXPECT_TRUE(account.showEmail.value_or(false));
    ui->window.grabWindow();
    test::saveViewShot(ui->window, "profile-settings");
    theme(true);
    ui->window.grabWindow();
    test::saveViewShot(ui->window, "profile-settings-dark");

    // Keys reach the focused password field.
    ui->window.requestActivate();
    QQuickItem* field = find("profileSettingsOldPassword");
    field->forceActiveFocus();
    for (const QChar c : QStringLiteral("abc")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&ui->window, &press);
        QCoreApplication::sendEvent(&ui->window, &release);
    }
    EXPECT_EQ(screen->property("settings").value<ProfileSettingsScreenState*>()->oldPassword(), "abc");
    expectNoWarnings();
}

// The desktop keeps the page in a column of at most 1320; a TV page fills
// the screen from edge to edge.
TEST_F(ProfileSettingsViewsTest, SettingsPageWidthFollowsTheFormFactor) {
    struct Case {
        AppUiMode mode;
        QSize size;
        bool fills;
        const char* why;
    };
    const Case cases[] = {
        {AppUiMode::Desktop, {2200, 900}, false, "a wide desktop window keeps the 1320 column"},
        {AppUiMode::Tv, {1920, 1080}, true, "a TV fills the page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        AppSettings::instance().setUiMode(c.mode);
        ASSERT_TRUE(show(c.size, kSettingsScreen));
        QQuickItem* body = find("adaptivePageFrameBody");
        ASSERT_TRUE(body);
        ui->window.grabWindow();
        test::saveViewShot(ui->window, c.fills ? "profile-settings-tv" : "profile-settings-wide-desktop");
        if (c.fills) {
            EXPECT_DOUBLE_EQ(body->x(), 0);
            EXPECT_DOUBLE_EQ(body->width(), c.size.width());
        } else {
            EXPECT_LE(body->width(), 1320);
            EXPECT_GT(body->x(), (c.size.width() - 1320) / 2 - 1);
        }
        expectNoWarnings();
    }
}

// One message changing into another: the old text fades out while the new
// one fades in, each over the same 180 ms; an emptied banner goes at once.
TEST_F(ProfileSettingsViewsTest, StatusBannerCrossFadesBetweenMessages) {
    QQuickItem* banner = show({500, 200}, R"(
import QtQuick
import Quorvinel.Profile.Settings
ProfileSettingsStatusBanner { width: 400 })");
    ASSERT_TRUE(banner);
    banner->setProperty("message", "Сохранено");
    EXPECT_EQ(text("profileSettingsStatusText"), "Сохранено");
    EXPECT_DOUBLE_EQ(find("profileSettingsStatusText")->opacity(), 1);
    banner->setProperty("message", "Пароль изменён");
    QQuickItem* incoming = find("profileSettingsStatusText");
    QQuickItem* leaving = find("profileSettingsStatusTextLeaving");
    ASSERT_TRUE(incoming && leaving);
    EXPECT_EQ(incoming->property("text").toString(), "Пароль изменён");
    EXPECT_EQ(leaving->property("text").toString(), "Сохранено") << "the old text stays while it fades";
    EXPECT_GT(leaving->opacity(), incoming->opacity());
    ASSERT_TRUE(spinUntil([&] { return incoming->opacity() == 1 && leaving->opacity() == 0; }));
    banner->setProperty("message", "");
    EXPECT_FALSE(banner->isVisible());
    banner->setProperty("message", "Сохранено");
    EXPECT_EQ(text("profileSettingsStatusText"), "Сохранено");
    EXPECT_DOUBLE_EQ(find("profileSettingsStatusText")->opacity(), 1) << "shown without animation";
    expectNoWarnings();
}

}  // namespace
}  // namespace quorvinel
