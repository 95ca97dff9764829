#include "core/users/user_xfields.h"
#include "user_record_test_support.h"

#include <gtest/gtest.h>

using quorvinel::parseXfields;
using quorvinel::readUserAccountXfields;
using quorvinel::readUserProfileXfields;
using quorvinel::XfieldsMap;
using quorvinel::test::J;

namespace {

// The text rule all three readers share.
TEST(Xfields, TextRuleIsTheSameForAllThreeReaders) {
    struct Row {
        const char* text;
        XfieldsMap fields;
    } rows[] = {
        {"city|Kyiv", {{"city", "Kyiv"}}},
        {"  city | Kyiv  ||  about|text with | bar  ", {{"city", "Kyiv"}, {"about", "text with | bar"}}},
        {"|Kyiv", {}},
        {"||", {}},
        {"|", {}},
        {"no bars at all", {}},
        {"", {}},
        // "|" at the ends: the leading part has no key, a trailing "|" stays in the value.
        {"|x||city|Kyiv|", {{"city", "Kyiv|"}}},
        {"a|1|||b|2", {{"a", "1"}}},
        {"a|1||||b|2", {{"a", "1"}, {"b", "2"}}},
        {"  |v||k|", {{"k", ""}}},
        {"k|first||k|second", {{"k", "second"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(parseXfields(text), row.fields);
        EXPECT_EQ(readUserProfileXfields(quorvinel::toJson(text)), row.fields);
        EXPECT_EQ(readUserAccountXfields(quorvinel::toJson(text)), row.fields);
    }
    EXPECT_TRUE(parseXfields(std::nullopt).isEmpty());
}

TEST(Xfields, OnlyTheAccountReaderDecodesBarsAndLineBreaks) {
    const QString text = QStringLiteral("about|one&#124;two__NEWL__three||sig|__NEWL__ x __NEWL__||k&#124;ey|v");
    EXPECT_EQ(readUserAccountXfields(quorvinel::toJson(text)),
              (XfieldsMap{{"about", "one|two\r\nthree"}, {"sig", "x"}, {"k|ey", "v"}}));
    const XfieldsMap plain{{"about", "one&#124;two__NEWL__three"}, {"sig", "__NEWL__ x __NEWL__"}, {"k&#124;ey", "v"}};
    EXPECT_EQ(readUserProfileXfields(quorvinel::toJson(text)), plain);
    EXPECT_EQ(parseXfields(text), plain);
}

TEST(Xfields, MapsAreCopiedAsTrimmedTexts) {
    const auto map = J(R"({" city ": " Kyiv ", "n": 5, "off": false, "gone": null, "  ": "dropped", "x": "a&#124;b"})");
    const XfieldsMap expected{{"city", "Kyiv"}, {"n", "5"}, {"off", "false"}, {"gone", ""}, {"x", "a&#124;b"}};
    EXPECT_EQ(readUserProfileXfields(map), expected);
    XfieldsMap decoded = expected;
    decoded["x"] = "a|b";
    EXPECT_EQ(readUserAccountXfields(map), decoded);
}

}  // namespace
