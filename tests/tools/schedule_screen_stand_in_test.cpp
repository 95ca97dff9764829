// The schedule tab over the stand-in's calendar: a day's cards on the
// desktop with its rail, the phone's controls, the filter from the demo
// user's lists, and its view shots.

#include "shell/schedule/schedule_screen_state.h"

#include "core/schedule/schedule_calendar.h"
#include "core/ui/quick_test_window.h"
#include "core/settings/app_settings.h"
#include "support/view_shot.h"
#include "stand_in_client_test.h"

#include <QRegularExpression>

namespace quorvinel {
namespace {

class ScheduleScreenStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void signIn() {
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }
    static QQuickItem* shown(test::UiTestWindow& ui, const char* name) {
        QQuickItem* item = nullptr;
        test::spinUntil([&] {
            item = test::findItem(ui.window.contentItem(), QString::fromUtf8(name));
            return item && item->isVisible();
        });
        return item && item->isVisible() ? item : nullptr;
    }
};

TEST_F(ScheduleScreenStandInTest, TheDesktopScreenShowsADayWithItsRailAndTheFilter) {
    signIn();
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Shell.Schedule
ScheduleScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("screenState").value<ScheduleScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] { return !state->loading(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(state->hasError()) << state->error().toStdString();
    state->selectDay(QStringLiteral("overdue"));
    ASSERT_TRUE(test::spinUntil([&] { return !state->loading() && state->visibleCount() > 0; }, std::chrono::seconds(10)));
    for (const char* name : {"schedule-header-bar", "schedule-right-rail", "schedule-rail-expanded", "schedule-day-list",
                             "schedule-day-section", "schedule-title-card"}) {
        EXPECT_TRUE(shown(ui, name)) << name;
    }
    QQuickItem* railFilter = test::findItem(shown(ui, "schedule-rail-expanded"), QStringLiteral("schedule-my-lists-filter"));
    ASSERT_TRUE(railFilter);
    EXPECT_TRUE(railFilter->isVisible());
    QQuickItem* phoneSwitch = test::findItem(ui.window.contentItem(), QStringLiteral("schedule-day-navigator"));
    EXPECT_TRUE(!phoneSwitch || !phoneSwitch->isVisible()) << "the desktop picks days in the rail";
    test::saveViewShot(ui.window, QStringLiteral("schedule-screen"));

    // The demo user's lists narrow the week.
    const int unfiltered = state->visibleCount();
    state->setMyListsFilter(true);
    ASSERT_TRUE(test::spinUntil([&] { return state->isMyListsFilterActive() && !state->myListsLoading(); }, std::chrono::seconds(10)));
    EXPECT_LE(state->visibleCount(), unfiltered);
    EXPECT_FALSE(state->hasMore());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// Each card says when its next episode comes: today's at a time of the day,
// another day's with its date, the overdue ones with a date already past.
TEST_F(ScheduleScreenStandInTest, EveryCardReadsItsAirTime) {
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Shell.Schedule
ScheduleScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("screenState").value<ScheduleScreenState*>();
    ASSERT_TRUE(state);
    const QDate today = QDate::currentDate();
    const QString tomorrow = scheduleDayKeys()[today.dayOfWeek() % 7];
    struct Case {
        QString section;
        QString day;
        QString pattern;
    };
    const Case cases[] = {
        {"schedule", todayWeekdayKey(), QStringLiteral("^Сегодня: \\d\\d:\\d\\d$")},
        {"schedule", tomorrow, QStringLiteral("^Выход: ") + today.addDays(1).toString("dd.MM") + " \\d\\d:\\d\\d$"},
        {"schedule", "overdue", QStringLiteral("^Должна выйти: \\d\\d\\.\\d\\d \\d\\d:\\d\\d$")},
        {"announcements", tomorrow, QStringLiteral("^Выход: \\d\\d\\.\\d\\d \\d\\d:\\d\\d$")},
    };
    for (const Case& c : cases) {
        state->selectSection(c.section);
        state->selectDay(c.day);
        ASSERT_TRUE(test::spinUntil([&] { return !state->loading() && state->visibleCount() > 0; },
                                    std::chrono::seconds(10)))
            << c.section.toStdString() << " " << c.day.toStdString();
        const QRegularExpression pattern(c.pattern);
        for (const QVariant& card : state->cards()) {
            const QString label = card.toMap().value("releaseLabel").toString();
            EXPECT_TRUE(pattern.match(label).hasMatch()) << c.day.toStdString() << ": " << label.toStdString();
        }
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(ScheduleScreenStandInTest, APhoneShowsTheSectionsDayControlsAndTheDayPicker) {
    AppSettings::instance().setUiMode(AppUiMode::Mobile);
    test::UiTestWindow ui(QSize(412, 860), R"(
import QtQuick
import Quorvinel.Shell.Schedule
ScheduleScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("screenState").value<ScheduleScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] { return !state->loading(); }, std::chrono::seconds(10)));
    for (const char* name : {"schedule-section-switch", "schedule-day-navigator", "schedule-chinese-toggle"}) {
        EXPECT_TRUE(shown(ui, name)) << name;
    }
    EXPECT_FALSE(test::findItem(ui.window.contentItem(), QStringLiteral("schedule-right-rail"))->isVisible());
    QVariant sheet;
    ASSERT_TRUE(QMetaObject::invokeMethod(ui.root.get(), "openDayPicker", Q_RETURN_ARG(QVariant, sheet)));
    ASSERT_TRUE(shown(ui, "schedule-day-picker-row-overdue"));
    test::saveViewShot(ui.window, QStringLiteral("schedule-screen-phone"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
