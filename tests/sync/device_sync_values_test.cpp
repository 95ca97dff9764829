#include "sync/device_sync_values.h"
#include "sync_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace quorvinel {
namespace {

using test::json;

TEST(DeviceSyncValues, IntegerReaders) {
    struct Row {
        const char* value;  // JSON text
        qint64 toInt;
        std::optional<qint64> positive;
        std::optional<qint64> nonNegative;
    } rows[] = {
        {"null", 0, std::nullopt, std::nullopt},
        {"12", 12, 12, 12},
        {"12.7", 12, 12, 12},
        {"-3.9", -3, std::nullopt, std::nullopt},
        {R"(" 12 ")", 12, 12, 12},
        {R"("+5")", 5, 5, 5},
        {R"("-5")", -5, std::nullopt, std::nullopt},
        // A decimal text reads as nothing, unlike the same number.
        {R"("12.7")", 0, std::nullopt, 0},
        {R"("0x10")", 0, std::nullopt, 0},
        {R"("abc")", 0, std::nullopt, 0},
        {R"("")", 0, std::nullopt, 0},
        {"true", 0, std::nullopt, 0},
        {"[1]", 0, std::nullopt, 0},
        {"0", 0, std::nullopt, 0},
        {R"("99999999999999999999")", 0, std::nullopt, 0},
        {"1e300", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(),
         std::numeric_limits<qint64>::max()},
        {"18446744073709551615", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(),
         std::numeric_limits<qint64>::max()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(syncIntOrZero(json(row.value)), row.toInt);
        EXPECT_EQ(positiveIntOrNull(json(row.value)), row.positive);
        EXPECT_EQ(nonNegativeIntOrNull(json(row.value)), row.nonNegative);
    }
}

TEST(DeviceSyncValues, LenientBoolAndTimestamps) {
    const std::pair<const char*, bool> flags[] = {
        {"true", true},     {"false", false},     {R"("1")", true},  {R"(" YES ")", true}, {R"("True")", true},
        {R"("on")", false}, {R"("yes!")", false}, {"1", true},       {"0", false},         {"1.0", false},
        {"null", false},    {R"("")", false},
    };
    for (const auto& [value, expected] : flags) {
        SCOPED_TRACE(value);
        EXPECT_EQ(parseLenientBool(json(value)), expected);
    }

    const std::pair<const char*, qint64> times[] = {
        {"1709640000", 1'709'640'000'000},       // seconds
        {R"("1709640000")", 1'709'640'000'000},  // seconds as text
        {"99999999999", 99'999'999'999'000},     // the last value taken as seconds
        {"100000000000", 100'000'000'000},       // from here on milliseconds
        {"1709640000000", 1'709'640'000'000},
        {"0", 0},
        {"-5", -5},
        {"null", 0},
    };
    for (const auto& [value, expected] : times) {
        SCOPED_TRACE(value);
        EXPECT_EQ(normalizeSyncTimestamp(json(value)), expected);
    }
}

TEST(DeviceSyncValues, SanitizedTexts) {
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one surrogate pair
    struct Row {
        const char* name;
        QString text;
        qsizetype max;
        QString expected;
    } rows[] = {
        {"override and newline", QString::fromUtf8("Ева\u202Eнгелион\nТВ"), 300, QString::fromUtf8("ЕвангелионТВ")},
        {"controls, isolates, embeddings",
         QStringLiteral("a") + QChar(0x0) + QChar(0x1F) + QChar(0x7F) + QChar(0x85) + QChar(0x9F) + QChar(0x202A) +
             QChar(0x2066) + QChar(0x2069) + QStringLiteral("b"),
         300, QStringLiteral("ab")},
        {"kept neighbours of the ranges", QStringLiteral(" ") + QChar(0xA0) + QChar(0x2029) + QStringLiteral("x") +
                                               QChar(0x202F) + QChar(0x2065) + QChar(0x206A),
         300, QStringLiteral("x") + QChar(0x202F) + QChar(0x2065) + QChar(0x206A)},
        {"trimmed before the cut", QStringLiteral("   abcdef   "), 3, QStringLiteral("abc")},
        {"301 characters", QString(301, u'я'), 300, QString(300, u'я')},
        {"pair kept whole", QStringLiteral("ab") + smile, 4, QStringLiteral("ab") + smile},
        {"pair not split", QStringLiteral("ab") + smile, 3, QStringLiteral("ab")},
        {"no room", QStringLiteral("abc"), 0, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sanitizeSyncText(QStringView(row.text), row.max), row.expected);
    }
    EXPECT_EQ(sanitizeSyncText(Json(), 10), QString());
    EXPECT_EQ(sanitizeSyncText(Json(12), 10), QStringLiteral("12"));
    EXPECT_EQ(sanitizeSyncText(Json(true), 10), QStringLiteral("true"));
}

TEST(DeviceSyncValues, PublicHosts) {
    const std::pair<const char*, bool> rows[] = {
        {"1.2.3.4", true},
        {"8.8.8.8", true},
        {"anime.ru", true},
        {"img.cdn.anime.ru", true},
        {" CDN.Anime.RU ", true},
        {"[::ffff:1.2.3.4]", true},
        {"", false},
        {"localhost", false},
        {"api.localhost", false},
        {"printer.local", false},
        {"box.internal", false},
        {"nas.lan", false},
        {"router.home", false},
        {"a.test", false},
        {"a.invalid", false},
        {"a.example", false},
        {"example", false},
        {"intranet", false},
        {"fe80::1%eth0", false},
        {"0x7f.0.0.1", false},
        {"2130706433", false},
        {"010.1.2.3", false},
        {"1.02.3.4", false},
        {"1.2.3.256", false},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"0.1.2.3", false},
        {"10.1.2.3", false},
        {"127.0.0.1", false},
        {"100.64.0.1", false},
        {"100.127.255.255", false},
        {"100.128.0.1", true},
        {"169.254.10.10", false},
        {"172.16.0.1", false},
        {"172.31.255.255", false},
        {"172.32.0.1", true},
        {"192.0.0.8", false},
        {"192.0.2.1", false},
        {"192.88.99.1", false},
        {"192.168.1.1", false},
        {"198.18.0.1", false},
        {"198.19.255.255", false},
        {"198.20.0.1", true},
        {"198.51.100.7", false},
        {"203.0.113.9", false},
        {"223.255.255.255", true},
        {"224.0.0.1", false},
        {"255.255.255.255", false},
        {"::", false},
        {"[::1]", false},
        {"fc00::1", false},
        {"fd12:3456::1", false},
        {"fe80::1", false},
        {"feb0::1", false},
        {"2001:db8::1", false},
        {"2001:db8::", false},
        {"100::1", false},
        {"::ffff:10.0.0.1", false},
        {"::ffff:127.0.0.1", false},
        {"2606:4700::1111", false},  // a literal without a dot falls to the name rule
        {"1.2.3.4a", true},          // four labels, not all numbers: a name
    };
    for (const auto& [host, expected] : rows) {
        SCOPED_TRACE(host);
        EXPECT_EQ(isPublicHost(QString::fromUtf8(host)), expected);
    }
}

TEST(DeviceSyncValues, PublicWebUrls) {
    const std::pair<const char*, const char*> rows[] = {
        {"https://1.2.3.4/p.jpg", "https://1.2.3.4/p.jpg"},
        {"https://anime.ru/p.jpg", "https://anime.ru/p.jpg"},
        {"http://img.cdn.anime.ru/p/1.webp?w=200", "http://img.cdn.anime.ru/p/1.webp?w=200"},
        {"  HTTPS://Anime.RU/a b.jpg ", "https://anime.ru/a%20b.jpg"},
        {"https://anime.ru:8443/p.jpg", "https://anime.ru:8443/p.jpg"},
        {"https://10.1.2.3/p.jpg", ""},
        {"https://localhost/p.jpg", ""},
        {"https://printer.local/p.jpg", ""},
        {"https://[::1]/p.jpg", ""},
        {"https://[::ffff:10.0.0.1]/p.jpg", ""},
        {"https://010.1.2.3/p.jpg", ""},  // read as octal by URL parsers
        {"https://0x7f.1/p.jpg", ""},
        {"https://user:pw@anime.ru/p.jpg", ""},
        {"https://@anime.ru/p.jpg", ""},
        {"ftp://anime.ru/p.jpg", ""},
        {"javascript:alert(1)", ""},
        {"//anime.ru/p.jpg", ""},
        {"/p.jpg", ""},
        {"https:///p.jpg", ""},
        {"https://anime.ru/p.jpg#frag", ""},
        {"", ""},
    };
    for (const auto& [url, expected] : rows) {
        SCOPED_TRACE(url);
        EXPECT_EQ(publicWebUrl(QString::fromUtf8(url)), QString::fromUtf8(expected));
    }
    EXPECT_EQ(publicWebUrl(QString(2049, u'a')), QString());
    EXPECT_EQ(publicWebUrl(Json(5)), QString());
}

TEST(DeviceSyncValues, Revisions) {
    const std::pair<const char*, const char*> rows[] = {
        {R"("000123")", "123"}, {"123", "123"},  {R"(" 42 ")", "42"},  {R"("0000")", "0"}, {R"("12a")", "0"},
        {R"("")", "0"},         {"null", "0"},   {R"("-1")", "0"},     {"1.5", "0"},       {R"("１２")", "0"},
        {R"("123456789012345678901234")", "123456789012345678901234"},
        {R"("1234567890123456789012345")", "0"},  // 25 digits
    };
    for (const auto& [value, expected] : rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(normalizeSyncRevision(json(value)), QString::fromUtf8(expected));
    }

    struct Order {
        const char* a;
        const char* b;
        bool notOlder;
    } orders[] = {
        {"10", "9", true},
        {"9", "10", false},
        {"7", "7", true},
        {"007", "7", true},
        {"0", "1", false},
        {"bad", "0", true},
        {"bad", "1", false},
        // Beyond a double's precision: still told apart.
        {"123456789012345678901233", "123456789012345678901234", false},
        {"123456789012345678901234", "123456789012345678901233", true},
        {"9007199254740993", "9007199254740992", true},
        {"9007199254740992", "9007199254740993", false},
    };
    for (const Order& row : orders) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        EXPECT_EQ(isRevisionNotOlder(QString::fromUtf8(row.a), QString::fromUtf8(row.b)), row.notOlder);
    }
}

TEST(DeviceSyncValues, ProgressKinds) {
    const std::pair<const char*, std::optional<DeviceSyncProgressKind>> rows[] = {
        {R"("recent")", DeviceSyncProgressKind::Recent}, {R"(" Kodik ")", DeviceSyncProgressKind::Kodik},
        {R"("RECENT")", DeviceSyncProgressKind::Recent}, {R"("kodik2")", std::nullopt},
        {"0", std::nullopt},                             {"null", std::nullopt},
    };
    for (const auto& [value, expected] : rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(parseSyncProgressKind(json(value)), expected);
    }
}

}  // namespace
}  // namespace quorvinel
