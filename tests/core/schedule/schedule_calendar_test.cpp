// The schedule's data: keys, the tolerant readers of both reply forms, the
// week's slices, and the 120 s cache with shared and forced requests against
// the stand-in on loopback.

#include "core/schedule/schedule_calendar.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "tools/stand_in_client_test.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

TEST(ScheduleKeys, NormalisedDaysSectionsAndCacheKeys) {
    test::FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(12, 0)));  // a Thursday
    struct Row { const char* in; const char* day; };
    for (const Row& r : {Row{" SUN ", "sun"}, Row{"overdue", "overdue"}, Row{"funday", "thu"}, Row{"", "thu"}}) {
        EXPECT_EQ(normalizeScheduleDay(QString::fromUtf8(r.in)), r.day) << r.in;
    }
    EXPECT_EQ(normalizeScheduleSection(QStringLiteral(" Announcements")), "announcements");
    EXPECT_EQ(normalizeScheduleSection(QStringLiteral("anything")), "schedule");
    EXPECT_EQ(scheduleCacheKey(QStringLiteral("mon"), true, 10, 0, QStringLiteral("schedule")), "1|schedule|mon|0|10");
    EXPECT_EQ(scheduleCacheKey(QStringLiteral("MON"), false, 10, 0, QStringLiteral("x")), "0|schedule|mon|0|10");
}

TEST(ScheduleReaders, NumbersFlagsAndBothReplyForms) {
    struct IntRow { Json value; qint64 expected; };
    for (const IntRow& r : {IntRow{Json("12"), 12}, IntRow{Json(12.9), 12}, IntRow{Json(-3.7), -3},
                            IntRow{Json("двенадцать"), 7}, IntRow{Json(), 7}}) {
        EXPECT_EQ(readScheduleInt(r.value, 7), r.expected) << r.value.dump();
    }
    struct BoolRow { Json value; bool fallback; bool expected; };
    for (const BoolRow& r : {BoolRow{Json("Yes"), false, true}, BoolRow{Json("2"), true, true}, BoolRow{Json("2"), false, false},
                             BoolRow{Json(0), true, false}, BoolRow{Json(" no "), true, false}}) {
        EXPECT_EQ(readScheduleBool(r.value, r.fallback), r.expected) << r.value.dump();
    }

    Json items = Json::array();
    for (int i = 0; i < 10; ++i) items.push_back(Json{{"id", 1001 + i}, {"title", "t"}});
    const SchedulePage page = SchedulePage::fromJson(Json{{"offset", 20}, {"items", items}});
    EXPECT_EQ(page.total, 10);
    EXPECT_FALSE(page.hasMore);
    EXPECT_EQ(page.counts.sectionTotal(QStringLiteral("schedule")), 0);
    EXPECT_TRUE(SchedulePage::fromJson(Json{{"offset", 0}, {"items", items}, {"total", 30}}).hasMore);
    const SchedulePage counted = SchedulePage::fromJson(
        Json{{"items", "x"}, {"counts", {{"schedule", {{"mon", "12"}, {"tue", 12.9}, {"wed", "слово"}, {"xyz", 5}}}}}});
    EXPECT_TRUE(counted.items.isEmpty());
    EXPECT_EQ(counted.counts.countFor(QStringLiteral("schedule"), QStringLiteral("mon")), 12);
    EXPECT_EQ(counted.counts.countFor(QStringLiteral("schedule"), QStringLiteral("tue")), 12);
    EXPECT_EQ(counted.counts.sectionTotal(QStringLiteral("schedule")), 24);

    Json monday = Json::array();
    for (int i = 0; i < 25; ++i) monday.push_back(Json{{"id", 1001 + i}});
    const ScheduleWeek week = ScheduleWeek::fromJson(Json{{"schedule", {{"mon", monday}, {"tue", "не список"}}}});
    const SchedulePage slice = week.slicePage(QStringLiteral("mon"), 10, 20, QStringLiteral("schedule"));
    EXPECT_EQ(slice.items.size(), 5);
    EXPECT_EQ(slice.offset, 20);
    EXPECT_EQ(slice.total, 25);
    EXPECT_FALSE(slice.hasMore);
    EXPECT_EQ(week.counts.countFor(QStringLiteral("schedule"), QStringLiteral("mon")), 25) << "counted from the lists";
    EXPECT_EQ(week.counts.countFor(QStringLiteral("schedule"), QStringLiteral("tue")), 0);
    EXPECT_EQ(week.slicePage(QStringLiteral("mon"), 0, -4, QStringLiteral("schedule")).items.size(), 10);
}

class ScheduleCalendarTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        test::StandInClientTest::SetUp();
        ScheduleCalendarCache::resetForTesting();
    }
    qsizetype sent() { return service.bodiesOf("getScheduleCalendar").size(); }
};

TEST_F(ScheduleCalendarTest, PagesAreClampedCachedSharedAndForced) {
    // Now, so the requests' signatures stay fresh on the stand-in.
    test::FakeClock clock(QDateTime::currentDateTime());
    const SchedulePage first = runTask(fetchScheduleCalendar(QStringLiteral(" SCHEDULE"), QStringLiteral("MON"), -5, 0));
    ASSERT_EQ(sent(), 1);
    const Json body = service.bodiesOf("getScheduleCalendar").last();
    EXPECT_EQ(body["day"], "mon");
    EXPECT_EQ(body["offset"], 0);
    EXPECT_EQ(body["limit"], 10);
    EXPECT_EQ(body["include_chinese"], true);
    EXPECT_EQ(first.total, 5) << "1001, 1008, 1015, 1022, 1029";
    EXPECT_EQ(first.counts.countFor(QStringLiteral("schedule"), QStringLiteral("overdue")), 5);

    runTask(fetchScheduleCalendar(QStringLiteral("schedule"), QStringLiteral("mon")));
    EXPECT_EQ(sent(), 1) << "the same page within 120 s";
    clock.advance(std::chrono::seconds(119));
    runTask(fetchScheduleCalendar(QStringLiteral("schedule"), QStringLiteral("mon")));
    EXPECT_EQ(sent(), 1);
    clock.advance(std::chrono::seconds(2));
    runTask(fetchScheduleCalendar(QStringLiteral("schedule"), QStringLiteral("mon")));
    EXPECT_EQ(sent(), 2);
    runTask(fetchScheduleCalendar(QStringLiteral("schedule"), QStringLiteral("mon"), 0, 10, true, true));
    EXPECT_EQ(sent(), 3) << "a forced call always asks";
    EXPECT_EQ(runTask(fetchScheduleCalendar(QStringLiteral("schedule"), QStringLiteral("sat"), 0, 10, false)).total, 3)
        << "1013 and 1027 are Chinese";
}

TEST_F(ScheduleCalendarTest, RunningRequestsAreSharedUntilAForcedOneTakesOver) {
    service.setMethodSwitch(QStringLiteral("getScheduleCalendar"), QStringLiteral("slow"));
    Task<SchedulePage> a = fetchScheduleCalendar(QStringLiteral("announcements"), QStringLiteral("mon"));
    Task<SchedulePage> b = fetchScheduleCalendar(QStringLiteral("announcements"), QStringLiteral("mon"));
    Task<SchedulePage> forced = fetchScheduleCalendar(QStringLiteral("announcements"), QStringLiteral("mon"), 0, 10, true, true);
    EXPECT_EQ(ScheduleCalendarCache::requestsInFlight(), 1) << "the forced one took the key over";
    EXPECT_EQ(runTask(a, std::chrono::seconds(20)).total, 2);
    EXPECT_EQ(runTask(b, std::chrono::seconds(20)).total, 2);
    EXPECT_EQ(runTask(forced, std::chrono::seconds(20)).total, 2);
    EXPECT_EQ(ScheduleCalendarCache::requestsInFlight(), 0);

    // A failure reaches every caller and leaves nothing behind.
    service.setMethodSwitch(QStringLiteral("getScheduleCalendar"), QStringLiteral("slow"), false);
    service.setMethodSwitch(QStringLiteral("getScheduleCalendar"), QStringLiteral("error"));
    EXPECT_FALSE(test::failureText(fetchScheduleWeek(true, true)).isEmpty());
    service.setMethodSwitch(QStringLiteral("getScheduleCalendar"), QStringLiteral("error"), false);
    const ScheduleWeek week = runTask(fetchScheduleWeek(true));
    EXPECT_EQ(week.announcements.value(QStringLiteral("mon")).size(), 2);
    EXPECT_EQ(week.counts.sectionTotal(QStringLiteral("schedule")), 40);
    EXPECT_EQ(runTask(fetchScheduleWeek(false)).counts.sectionTotal(QStringLiteral("schedule")), 38);
}

}  // namespace
}  // namespace quorvinel
