#include "core/posts/photo_zoom.h"
#include "core/posts/post_date_labels.h"
#include "core/posts/post_hashtags.h"
#include "core/texts/translate.h"
#include "support/fake_clock.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <ctime>

namespace quorvinel {
namespace {

QDateTime at(int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

TEST(PostDateLabelTest, TodayYesterdayThisYearAndBefore) {
    const QDateTime now = at(2024, 3, 20, 0, 1);
    struct Row {
        QDateTime date;
        const char* language;
        const char* label;
    };
    const Row rows[] = {
        {at(2024, 3, 20, 0, 0), "ru", "Сегодня • 00:00"},
        {at(2024, 3, 20, 23, 30), "ru", "Сегодня • 23:30"},
        {at(2024, 3, 19, 23, 59), "ru", "Вчера • 23:59"},
        {at(2024, 3, 21, 9, 7), "ru", "21 марта • 09:07"},  // tomorrow
        {at(2024, 3, 5, 9, 7), "ru", "5 марта • 09:07"},
        {at(2024, 3, 1, 9, 7), "uk", "1 березня • 09:07"},
        {at(2024, 3, 1, 9, 7), "EN", "1 March • 09:07"},
        {at(2024, 3, 1, 9, 7), "de", "1 марта • 09:07"},
        {at(2023, 3, 5, 9, 7), "ru", "05.03.2023 • 09:07"},
        {at(2023, 12, 31, 23, 59), "en", "31.12.2023 • 23:59"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(formatFeedDateLabel(row.date, row.language, now), QString::fromUtf8(row.label));
    }
    EXPECT_EQ(formatFeedDateLabel(std::nullopt, "ru", now), "");
    // A UTC instant is shown in local time.
    const QDateTime utc = at(2024, 3, 20, 10, 0).toUTC();
    EXPECT_EQ(formatFeedDateLabel(utc, "ru", now), "Сегодня • 10:00");
}

TEST(PostDateLabelTest, DaysAreLocalCalendarDaysAcrossADaylightSavingChange) {
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Clocks went forward at 02:00 on 31 March 2024: that day has 23 hours.
    const QDateTime now = at(2024, 3, 31, 23, 50);
    EXPECT_EQ(formatFeedDateLabel(at(2024, 3, 31, 0, 10), "ru", now), "Сегодня • 00:10");
    EXPECT_EQ(formatFeedDateLabel(at(2024, 3, 30, 23, 55), "ru", now), "Вчера • 23:55");
    EXPECT_EQ(formatFeedDateLabel(at(2024, 10, 27, 0, 5), "ru", at(2024, 10, 28, 0, 1)), "Вчера • 00:05");
    if (savedTz.isNull()) qunsetenv("TZ");
    else qputenv("TZ", savedTz);
    tzset();
}

TEST(PostDateLabelTest, TheClockFormUsesTheAppClockAndLanguage) {
    test::FakeClock clock(at(2024, 6, 2, 8, 0));
    setAppLanguageSource([] { return QStringLiteral("en"); });
    EXPECT_EQ(formatFeedDateLabel(at(2024, 6, 2, 7, 5)), "Today • 07:05");
    EXPECT_EQ(formatFeedDateLabel(at(2024, 5, 2, 7, 5)), "2 May • 07:05");
    setAppLanguageSource({});
}

TEST(PostDateLabelTest, MonthNamesAndDigits) {
    EXPECT_EQ(localizedMonthName("ru", 0), "");
    EXPECT_EQ(localizedMonthName("ru", 13), "");
    EXPECT_EQ(localizedMonthName("ru", 5), "мая");
    EXPECT_EQ(localizedMonthName("UK", 11), "листопада");
    EXPECT_EQ(localizedMonthName("en", 12), "December");
    EXPECT_EQ(formatTwoDigits(0), "00");
    EXPECT_EQ(formatTwoDigits(7), "07");
    EXPECT_EQ(formatTwoDigits(123), "123");
    EXPECT_EQ(formatClockTime(at(2024, 1, 1, 0, 5)), "00:05");
}

TEST(PostHashtagsTest, SplitTakesFiveBareDistinctTags) {
    struct Row {
        const char* text;
        QStringList tags;
    };
    const Row rows[] = {
        {"  ", {}},
        {"аниме, ##аниме; Аниме  аниме", {"аниме", "Аниме"}},
        {"a b c d e f g", {"a", "b", "c", "d", "e"}},
        {"abcdefghijklmnopqrstuvwxy", {"abcdefghijklmnopqrst"}},
        {"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀", {"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"}},
        {"# , #x ;;", {"x"}},
        {"a a a a a a b", {"a", "b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(splitPostHashtags(QString::fromUtf8(row.text)), row.tags);
    }
}

TEST(PostHashtagsTest, InputIsTidiedWhileTyping) {
    struct Row {
        const char* text;
        std::optional<QString> rewrite;
    };
    const Row rows[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"#аниме ", std::nullopt},  // already tidy: a typed blank stays
        {"аниме ", QStringLiteral("#аниме ")},
        {"#аниме,", QStringLiteral("#аниме")},
        {"#a;b", QStringLiteral("#a #b")},
        {"#a  #a", QStringLiteral("#a #a")},  // duplicates stay while typing
        {"a b c d e f", QStringLiteral("#a #b #c #d #e")},
        {", ", QString()},  // a lone comma goes
        {"##x\t", QStringLiteral("#x ")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parseHashtagInput(QString::fromUtf8(row.text)), row.rewrite);
    }
}

TEST(PhotoZoomTest, IdentityWithinATolerance) {
    QList<double> identity(16, 0.0);
    for (int i = 0; i < 16; i += 5) identity[i] = 1.0;
    EXPECT_TRUE(isIdentityTransform(identity));
    QList<double> near = identity;
    near[12] = 0.00009;
    EXPECT_TRUE(isIdentityTransform(near));
    QList<double> zoomed = identity;
    zoomed[0] = zoomed[5] = 2.2;
    EXPECT_FALSE(isIdentityTransform(zoomed));
    QList<double> nan = identity;
    nan[3] = std::nan("");
    EXPECT_FALSE(isIdentityTransform(nan));
    EXPECT_FALSE(isIdentityTransform(identity.mid(0, 15)));
}

}  // namespace
}  // namespace quorvinel
