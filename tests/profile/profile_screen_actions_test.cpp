#include "core/apiclient/apiclient_test_support.h"
#include "core/profile/profile_api.h"
#include "core/ui/app_colors.h"
#include "core/ui/quick_test_window.h"
#include "profile/own/profile_screen_actions.h"
#include "profile/own/profile_text_edit_dialog.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::jsonReply;
using test::runTask;

// A screen whose steps the test records.
struct RecordingScreen {
    ProfileScreenActions actions;
    QStringList steps;
    QStringList notices;
    std::optional<QString> dialogAnswer;
    std::optional<ProfileTextEditRequestData> asked;
    int busyChanges = 0;

    RecordingScreen() {
        actions.refresh = [this] {
            steps << "refresh";
            return Task<void>::ready();
        };
        actions.notify = [this](const QString& text) { notices << text; };
        actions.openTextEdit = [this](ProfileTextEditRequestData data) {
            asked = data;
            steps << "dialog";
            return Task<std::optional<QString>>::fromValue(dialogAnswer);
        };
        QObject::connect(&actions, &ProfileScreenActions::busyChanged, [this] { ++busyChanges; });
    }
};

TEST(ProfileBusyActionTest, ClearsTheFlagOnEveryPathAndShowsFailures) {
    struct Row {
        const char* name;
        std::function<Task<void>()> action;
        QStringList notices;
    };
    const Row rows[] = {
        {"succeeds", [] { return Task<void>::ready(); }, {}},
        {"fails", [] { return Task<void>::fromError(std::make_exception_ptr(MessageException("Слишком длинно"))); },
         {"Слишком длинно"}},
        {"throws at once", []() -> Task<void> { throw StateException("broken"); }, {"Bad state: broken"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingScreen screen;
        runTask(runProfileBusyAction(&screen.actions, row.action));
        EXPECT_FALSE(screen.actions.busy());
        EXPECT_EQ(screen.busyChanges, 2);
        EXPECT_EQ(screen.notices, row.notices);
    }
}

TEST(ProfileBusyActionTest, ACallWhileBusyIsDroppedAndAGoneScreenIsLeftAlone) {
    auto screen = std::make_unique<RecordingScreen>();
    Completer<void> first;
    int runs = 0;
    Task<void> running = runProfileBusyAction(&screen->actions, [&] {
        ++runs;
        return first.task();
    });
    EXPECT_TRUE(screen->actions.busy());
    runTask(runProfileBusyAction(&screen->actions, [&] {
        ++runs;
        return Task<void>::ready();
    }));
    EXPECT_EQ(runs, 1) << "dropped, not queued";
    screen.reset();
    first.complete();
    runTask(running);
    runTask(runProfileBusyAction(nullptr, [&] {
        ++runs;
        return Task<void>::ready();
    }));
    EXPECT_EQ(runs, 1);
}

TEST(ProfileTextEditDialogTest, SavesTheTrimmedTextThenRefreshesAndSaysSo) {
    struct Row {
        const char* name;
        std::optional<QString> answer;
        std::optional<QString> saved;
    };
    const Row rows[] = {
        {"text", QString(" Омск "), QString("Омск")},
        {"only blanks", QString("   "), QString("")},
        {"cancelled", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingScreen screen;
        screen.dialogAnswer = row.answer;
        std::optional<QString> saved;
        runTask(showProfileTextEditDialog(
            &screen.actions, "Город", "Томск", 40, 1,
            [&](QString text) {
                screen.steps << "save";
                saved = text;
                return Task<void>::ready();
            },
            "Город"));
        ASSERT_TRUE(screen.asked);
        EXPECT_EQ(screen.asked->initialText, "Томск");
        EXPECT_EQ(screen.asked->maxLength, 40);
        EXPECT_EQ(saved, row.saved);
        if (row.saved) {
            EXPECT_EQ(screen.steps, QStringList({"dialog", "save", "refresh"}));
            EXPECT_EQ(screen.notices, QStringList{"Сохранено"});
        } else {
            EXPECT_EQ(screen.steps, QStringList{"dialog"});
            EXPECT_TRUE(screen.notices.isEmpty());
        }
        EXPECT_FALSE(screen.actions.busy());
    }

    // A failed save: its text as the notice, no refresh, no "Сохранено".
    RecordingScreen failing;
    failing.dialogAnswer = QString("x");
    runTask(showProfileTextEditDialog(
        &failing.actions, "", "", 0, 3,
        [](QString) { return Task<void>::fromError(std::make_exception_ptr(MessageException("Ошибка"))); }, "О себе"));
    EXPECT_EQ(failing.notices, QStringList{"Ошибка"});
    EXPECT_EQ(failing.steps, QStringList{"dialog"});
}

// The city save through the client: a second save while the first is on
// its way sends nothing.
class ProfileBusySaveTest : public test::ApiClientTestBase {};

TEST_F(ProfileBusySaveTest, ADoubleSaveSendsOneRequest) {
    UserAccount account;
    account.id = 5;
    account.name = "kira";
    account.userHash = "h5";
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    auto reply = jsonReply(R"({"status":"success"})");
    reply.delayMs = 200;
    mirrors.script(0, {reply});
    RecordingScreen screen;
    const auto save = [] { return ProfileApi::setUserProfileCity("Омск", 5); };
    Task<void> first = runProfileBusyAction(&screen.actions, save);
    Task<void> second = runProfileBusyAction(&screen.actions, save);
    runTask(second);
    runTask(first);
    EXPECT_EQ(mirrors.count(0), 1);
    EXPECT_TRUE(screen.notices.isEmpty()) << "a saved write";
}

// The dialog itself, over a window.
class SoftwareRendering : public ::testing::Environment {
public:
    void SetUp() override { test::useSoftwareRendering(); }
};
[[maybe_unused]] ::testing::Environment* const softwareRendering =
    ::testing::AddGlobalTestEnvironment(new SoftwareRendering);


void pressKey(QQuickWindow& window, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(&window, &release);
}

class ProfileTextEditDialogViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_unique<test::UiTestWindow>(QSize(900, 600), R"(
import QtQuick
Rectangle { anchors.fill: parent; color: "#e9eef5" })");
        ASSERT_TRUE(ui->root);
        ASSERT_TRUE(ui->show());
    }
    void TearDown() override { EXPECT_TRUE(ui->loader.warnings().isEmpty()) << ui->loader.warnings().join('\n').toStdString(); }
    QQuickItem* find(const char* name) const { return test::findItem(ui->window.contentItem(), QString::fromLatin1(name)); }

    std::unique_ptr<test::UiTestWindow> ui;
};

TEST_F(ProfileTextEditDialogViewTest, OneLineFinishesTheInputAndSaveAnswersTheTrimmedText) {
    Task<std::optional<QString>> asked =
        askProfileText(ui->root.get(), {"Город", "Ваш город", "  Томск ", 40, 1});
    ASSERT_TRUE(test::spinUntil([this] { return find("profileTextEditLine") && find("profileTextEditLine")->hasActiveFocus(); }));
    EXPECT_FALSE(find("profileTextEditArea")->isVisible());
    EXPECT_EQ(find("profileTextEditLine")->property("cursorPosition").toInt(), 8) << "typing goes on after the text";
    EXPECT_LE(find("profileTextEditLine")->width(), 420);
    test::saveViewShot(ui->window, "profile_text_edit_dialog_city");
    pressKey(ui->window, Qt::Key_Return, "\r");
    EXPECT_FALSE(asked.isReady()) << "the action key only finishes the input";
    EXPECT_FALSE(find("profileTextEditLine")->hasActiveFocus());
    test::click(ui->window, find("profileTextEditSave"));
    EXPECT_EQ(runTask(asked), QString("Томск"));
    EXPECT_TRUE(test::spinUntil([this] { return !find("profileTextEditDialog"); }));
}

TEST_F(ProfileTextEditDialogViewTest, SeveralLinesTakeNewLinesAndCancelAnswersNothing) {
    Task<std::optional<QString>> asked = askProfileText(ui->root.get(), {"Подпись", "Подпись", "a", 5, 3});
    ASSERT_TRUE(test::spinUntil([this] { return find("profileTextEditArea") && find("profileTextEditArea")->hasActiveFocus(); }));
    QQuickItem* area = find("profileTextEditArea");
    EXPECT_EQ(area->property("cursorPosition").toInt(), 1) << "typing goes on after the text";
    // The app's own multi-line field: its fill, the accent's outline while focused.
    auto* face = area->property("background").value<QQuickItem*>();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->property("color").value<QColor>().rgba(), AppColors::palette().inputFill.rgba());
    EXPECT_EQ(face->property("border").value<QObject*>()->property("color").value<QColor>().rgba(), AppColors::palette().primary.rgba());
    QMetaObject::invokeMethod(area, "selectAll");
    pressKey(ui->window, Qt::Key_B, "b");
    pressKey(ui->window, Qt::Key_Return, "\r");
    pressKey(ui->window, Qt::Key_C, "c");
    EXPECT_EQ(area->property("text").toString(), "b\nc") << "a new line";
    area->setProperty("text", QStringLiteral("abcdefgh"));
    EXPECT_EQ(area->property("text").toString(), "abcde") << "the length limit";
    test::saveViewShot(ui->window, "profile_text_edit_dialog_signature");
    test::click(ui->window, find("profileTextEditCancel"));
    EXPECT_EQ(runTask(asked), std::nullopt);
    // Without a window nothing opens.
    EXPECT_EQ(runTask(askProfileText(nullptr, {})), std::nullopt);
}

}  // namespace
}  // namespace quorvinel
