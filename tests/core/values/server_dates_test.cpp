#include "core/values/server_dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace quorvinel {
namespace {

// A fixed local zone five hours east of UTC, so local and UTC differ.
class ServerDatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("TZ");
        hadTz_ = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "QVT-5");
        tzset();
    }
    void TearDown() override {
        if (hadTz_) qputenv("TZ", saved_);
        else qunsetenv("TZ");
        tzset();
    }

    static qint64 utcMs(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toMSecsSinceEpoch();
    }

private:
    QByteArray saved_;
    bool hadTz_ = false;
};

TEST_F(ServerDatesTest, UnixSeconds) {
    EXPECT_EQ(dateTimeFromUnixSeconds(Json("0")), std::nullopt);
    EXPECT_EQ(dateTimeFromUnixSeconds(Json(-5)), std::nullopt);
    EXPECT_EQ(dateTimeFromUnixSeconds(Json("abc")), std::nullopt);
    EXPECT_EQ(dateTimeFromUnixSeconds(Json()), std::nullopt);
    const auto local = dateTimeFromUnixSeconds(Json("1700000000"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local->toMSecsSinceEpoch(), 1'700'000'000'000);
    EXPECT_EQ(local->time(), QTime(3, 13, 20)) << "22:13:20 UTC is 03:13:20 five hours east";
    EXPECT_EQ(dateTimeFromUnixSeconds(Json(std::numeric_limits<qint64>::max())), std::nullopt);
    EXPECT_EQ(dateTimeFromUnixSeconds(Json("9000000000000")), std::nullopt) << "beyond the date range";
}

TEST_F(ServerDatesTest, EpochValueReadsSecondsOrMilliseconds) {
    EXPECT_EQ(dateTimeFromEpochValue(999'999'999'999)->toMSecsSinceEpoch(), 999'999'999'999'000);
    EXPECT_EQ(dateTimeFromEpochValue(1'000'000'000'000)->toMSecsSinceEpoch(), 1'000'000'000'000);
    EXPECT_EQ(dateTimeFromEpochValue(-5)->toMSecsSinceEpoch(), -5000);
    EXPECT_EQ(dateTimeFromEpochValue(kMaxEpochMilliseconds)->toMSecsSinceEpoch(), kMaxEpochMilliseconds);
    EXPECT_EQ(dateTimeFromEpochValue(kMaxEpochMilliseconds + 1), std::nullopt);
    EXPECT_EQ(dateTimeFromEpochValue(std::numeric_limits<qint64>::max()), std::nullopt);
    EXPECT_EQ(dateTimeFromEpochValue(std::numeric_limits<qint64>::min()), std::nullopt);
}

TEST_F(ServerDatesTest, ServerDateTimeGivesNoneForZeroAndOddValues) {
    const Json none[] = {Json(), Json("0000-00-00 00:00:00"), Json("0000-00-00"), Json("0"), Json(" 0 "), Json(""),
                         Json(0), Json(-3), Json("no date"), Json("2024-13-01"), Json("2024-02-30 10:00:00"),
                         Json("2024-01-01 25:00:00"), Json("123456789012345678901234567890"),
                         Json(std::nan("")), Json(std::numeric_limits<double>::infinity()), Json(1e300),
                         Json(true), Json::parse("[1]"), Json("9000000000000000000")};
    for (const Json& value : none) EXPECT_EQ(parseServerDateTime(value), std::nullopt) << value.dump();
}

TEST_F(ServerDatesTest, ServerDateTimeReadsEpochsInEveryForm) {
    for (qint64 seconds : {1'000'000'000LL, 1'700'000'000LL, 4'000'000'000LL}) {
        const qint64 expected = seconds * 1000;
        EXPECT_EQ(parseServerDateTime(Json(seconds))->toMSecsSinceEpoch(), expected);
        EXPECT_EQ(parseServerDateTime(Json(QString::number(seconds).toStdString()))->toMSecsSinceEpoch(), expected);
        EXPECT_EQ(parseServerDateTime(Json(seconds * 1000))->toMSecsSinceEpoch(), expected);
        EXPECT_EQ(parseServerDateTime(Json(double(seconds) + 0.9))->toMSecsSinceEpoch(), expected);
    }
    // A timestamp with a dash tail.
    EXPECT_EQ(parseServerDateTime(Json("1700000000-abc"))->toMSecsSinceEpoch(), 1'700'000'000'000);
}

TEST_F(ServerDatesTest, ServerDateTimeReadsDateTexts) {
    const auto local = parseServerDateTime(Json("2024-03-05 10:20:30"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local->date(), QDate(2024, 3, 5));
    EXPECT_EQ(local->time(), QTime(10, 20, 30));
    EXPECT_EQ(local->toMSecsSinceEpoch(), utcMs(2024, 3, 5, 5, 20, 30));

    const auto utc = parseServerDateTime(Json("2024-03-05T10:20:30Z"));
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(utc->time(), QTime(15, 20, 30));
    EXPECT_EQ(utc->toMSecsSinceEpoch(), utcMs(2024, 3, 5, 10, 20, 30));

    EXPECT_EQ(parseServerDateTime(Json("2024-03-05"))->date(), QDate(2024, 3, 5));
    EXPECT_EQ(parseServerDateTime(Json("2024-03-05 10:20:30.123456+03:00"))->toMSecsSinceEpoch(),
              utcMs(2024, 3, 5, 7, 20, 30, 123));
    EXPECT_EQ(parseServerDateTime(Json("20240305T102030-0130"))->toMSecsSinceEpoch(), utcMs(2024, 3, 5, 11, 50, 30));
    EXPECT_EQ(parseServerDateTime(Json("2024-03-05 24:00:00"))->date(), QDate(2024, 3, 6));
}

TEST_F(ServerDatesTest, IsoParserEdges) {
    EXPECT_EQ(parseIso8601DateTime(u"2024-03-05T10:20:30Z\n"), std::nullopt) << "nothing after the zone";
    EXPECT_EQ(parseIso8601DateTime(u"2024-3-5"), std::nullopt);
    EXPECT_EQ(parseIso8601DateTime(u"2024-03-05T10:20:30+24:00"), std::nullopt);
    EXPECT_EQ(parseIso8601DateTime(u"\u0662\u0660\u0662\u0664-03-05"), std::nullopt) << "ASCII digits only";
    EXPECT_EQ(parseIso8601DateTime(u"0000-01-01T00:00:00Z")->toUTC().date(), QDate(-1, 1, 1)) << "year 0 is 1 BC";
    EXPECT_EQ(parseIso8601DateTime(u"+275760-09-13T00:00:00Z")->toMSecsSinceEpoch(), kMaxEpochMilliseconds);
    EXPECT_EQ(parseIso8601DateTime(u"+275760-09-13T00:00:01Z"), std::nullopt) << "beyond the date range";
}

}  // namespace
}  // namespace quorvinel
