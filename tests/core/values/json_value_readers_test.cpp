#include "core/values/json_value_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

Json parse(const char* text) { return Json::parse(text); }

TEST(JsonValueReadersTest, IntegerTextRule) {
    const struct {
        const char16_t* text;
        std::optional<qint64> value;
    } cases[] = {
        {u"42", 42},
        {u" 42 ", 42},
        {u"\ufeff42\u00a0", 42},
        {u"+7", 7},
        {u"-7", -7},
        {u"007", 7},  // never octal
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"-0x10", -16},
        {u"9223372036854775807", std::numeric_limits<qint64>::max()},
        {u"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {u"9223372036854775808", std::nullopt},  // overflow is no number
        {u"123456789012345678901234567890", std::nullopt},
        {u"0x8000000000000000", std::nullopt},
        {u"4.0", std::nullopt},
        {u"4.5", std::nullopt},
        {u"1e3", std::nullopt},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"0x", std::nullopt},
        {u"+", std::nullopt},
        {u"- 5", std::nullopt},
        {u"4 2", std::nullopt},
        {u"abc", std::nullopt},
        {u"\u0664\u0662", std::nullopt},  // digits outside ASCII
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseIntegerText(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(JsonValueReadersTest, TextFormsKeepIntegersAndDecimalsApart) {
    EXPECT_EQ(jsonTextForm(parse("4")), "4");
    EXPECT_EQ(jsonTextForm(parse("4.0")), "4.0");
    EXPECT_EQ(jsonTextForm(parse("0.1")), "0.1");
    EXPECT_EQ(jsonTextForm(parse("-2.5")), "-2.5");
    EXPECT_EQ(jsonTextForm(parse("1e21")), "1e+21");
    EXPECT_EQ(jsonTextForm(parse("1e20")), "100000000000000000000.0");
    EXPECT_EQ(jsonTextForm(parse("1.5e-7")), "1.5e-7");
    EXPECT_EQ(jsonTextForm(parse("0.000001")), "0.000001");
    EXPECT_EQ(jsonTextForm(parse("123456789012345678901234567890")), "1.2345678901234568e+29");
    EXPECT_EQ(jsonTextForm(parse("18446744073709551615")), "18446744073709551615");
    EXPECT_EQ(jsonTextForm(Json(true)), "true");
    EXPECT_EQ(jsonTextForm(Json()), "null");
    EXPECT_EQ(jsonTextForm(parse(R"({"a":[1,2.0]})")), R"({"a":[1,2.0]})");
    EXPECT_EQ(doubleTextForm(std::nan("")), "NaN");
    EXPECT_EQ(doubleTextForm(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(doubleTextForm(-0.0), "-0.0");
}

TEST(JsonValueReadersTest, IntegerReaders) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Json value;
        qint64 orZero;
        qint64 orMinusOne;
        qint64 round;  // parseIntOrRound with fallback -1
        std::optional<qint64> nullable;
    };
    const Case cases[] = {
        {Json(), 0, -1, -1, std::nullopt},
        {Json(42), 42, 42, 42, 42},
        {Json(" 42 "), 42, 42, 42, 42},
        {Json("0x1F"), 31, 31, 31, 31},
        {Json(4.0), 0, -1, 4, std::nullopt},  // the text form "4.0" does not parse
        {Json("4.0"), 0, -1, -1, std::nullopt},
        {Json(4.6), 0, -1, 5, std::nullopt},
        {Json(4.5), 0, -1, 5, std::nullopt},
        {Json(-4.5), 0, -1, -5, std::nullopt},
        {Json(nan), 0, -1, -1, std::nullopt},
        {Json(inf), 0, -1, -1, std::nullopt},
        {Json(-inf), 0, -1, -1, std::nullopt},
        {Json(1e30), 0, -1, -1, std::nullopt},
        {parse("123456789012345678901234567890"), 0, -1, -1, std::nullopt},
        {Json("123456789012345678901234567890"), 0, -1, -1, std::nullopt},
        {parse("18446744073709551615"), 0, -1, -1, std::nullopt},
        {Json("abc"), 0, -1, -1, std::nullopt},
        {Json(""), 0, -1, -1, std::nullopt},
        {Json(true), 0, -1, -1, std::nullopt},
        {parse("[1]"), 0, -1, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string shown = c.value.dump();
        EXPECT_EQ(parseIntOrZero(c.value), c.orZero) << shown;
        EXPECT_EQ(parseIntOr(c.value, -1), c.orMinusOne) << shown;
        EXPECT_EQ(parseIntOrRound(c.value, -1), c.round) << shown;
        EXPECT_EQ(parseNullableInt(c.value), c.nullable) << shown;
    }
    EXPECT_EQ(parseIntOr(Json()), 0);
    EXPECT_EQ(parseIntOrRound(Json(" 42 ")), 42);
}

TEST(JsonValueReadersTest, TextReaders) {
    EXPECT_EQ(readJsonString(Json()), "");
    EXPECT_EQ(readJsonString(Json("  a b  ")), "a b");
    EXPECT_EQ(readJsonString(Json(4.0)), "4.0");
    EXPECT_EQ(readJsonString(Json(false)), "false");

    EXPECT_EQ(nonEmptyText(Json()), std::nullopt);
    EXPECT_EQ(nonEmptyText(Json(" \u00a0")), std::nullopt);
    EXPECT_EQ(nonEmptyText(Json(" x ")), QString("x"));
    EXPECT_EQ(nonEmptyText(Json(0)), QString("0"));

    EXPECT_EQ(meaningfulText(Json("  NULL ")), std::nullopt);
    EXPECT_EQ(meaningfulText(Json("none")), std::nullopt);
    EXPECT_EQ(meaningfulText(Json("  Word ")), QString("Word"));
    EXPECT_EQ(meaningfulText(Json("nullable")), QString("nullable"));

    EXPECT_EQ(nonZeroText(Json("0")), std::nullopt);
    EXPECT_EQ(nonZeroText(Json(" 0 ")), std::nullopt);
    EXPECT_EQ(nonZeroText(Json(0)), std::nullopt);
    EXPECT_EQ(nonZeroText(Json("00")), QString("00"));
    EXPECT_EQ(nonZeroText(Json("")), std::nullopt);
}

TEST(JsonValueReadersTest, BooleanReaders) {
    const struct {
        Json value;
        bool flag;
        bool orTrue;
        bool orFalse;
    } cases[] = {
        {Json(), false, true, false},
        {Json(true), true, true, true},
        {Json(false), false, false, false},
        {Json("YES"), true, true, true},
        {Json(" true "), true, true, true},
        {Json("1"), true, true, true},
        {Json(1), true, true, true},
        {Json(1.0), false, true, false},  // "1.0" is neither
        {Json(0), false, false, false},
        {Json("no"), false, false, false},
        {Json("False"), false, false, false},
        {Json("on"), false, true, false},  // neither word: the fallback
        {Json(""), false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseBoolFlag(c.value), c.flag) << c.value.dump();
        EXPECT_EQ(parseBoolOr(c.value, true), c.orTrue) << c.value.dump();
        EXPECT_EQ(parseBoolOr(c.value, false), c.orFalse) << c.value.dump();
        EXPECT_EQ(parseBoolOr(c.value), c.orFalse) << c.value.dump();  // the fallback defaults to false
    }
}

TEST(JsonValueReadersTest, KeysInEitherSpelling) {
    const Json record = parse(R"({"user_id": null, "userId": "17", "avatar": "", "nick": "x"})");
    EXPECT_TRUE(firstPresentValue(record, {"user_id", "userId"}).is_null()) << "present, though null";
    EXPECT_EQ(firstNonNullValue(record, {"user_id", "userId"}), Json("17"));
    EXPECT_EQ(parseIntOrZero(firstNonNullValue(record, {"user_id", "userId"})), 17);
    EXPECT_EQ(firstPresentValue(record, {"avatar_url", "avatar"}), Json(""));
    EXPECT_TRUE(firstNonNullValue(record, {"missing", "also_missing"}).is_null());
    EXPECT_TRUE(jsonValueAt(parse("[1,2]"), "nick").is_null());
    EXPECT_TRUE(jsonValueAt(Json("text"), "nick").is_null());
}

}  // namespace
}  // namespace quorvinel
