#include "core/errors.h"
#include "core/json.h"

#include <gtest/gtest.h>

using quorvinel::Json;

TEST(JsonTest, KeepsInsertionOrderAndNumberKinds) {
    Json map;
    map["method"] = "getPmDialogs";
    map["user_id"] = 15;
    map["a"] = 3.0;
    map["0"] = true;
    EXPECT_EQ(quorvinel::dumpJson(map), R"({"method":"getPmDialogs","user_id":15,"a":3.0,"0":true})");

    const Json parsed = quorvinel::parseJson(QByteArray(R"({"z":1,"b":2.5,"k":"Привет","n":3.0})"));
    EXPECT_EQ(quorvinel::dumpJson(parsed), R"({"z":1,"b":2.5,"k":"Привет","n":3.0})");
    EXPECT_TRUE(parsed["z"].is_number_integer());
    EXPECT_TRUE(parsed["n"].is_number_float());
    EXPECT_EQ(quorvinel::jsonToQString(parsed["k"]), QStringLiteral("Привет"));
}

TEST(JsonTest, BadTextIsAFormatException) {
    EXPECT_THROW(quorvinel::parseJson(QByteArray("{\"a\":")), quorvinel::FormatException);
    EXPECT_THROW(quorvinel::parseJson(QByteArray("")), quorvinel::FormatException);
}

TEST(ErrorsTest, TextForms) {
    struct Case { std::exception_ptr error; QString text; };
    const Case cases[] = {
        {std::make_exception_ptr(quorvinel::MessageException("m")), "Exception: m"},
        {std::make_exception_ptr(quorvinel::TimeoutException("t")), "TimeoutException: t"},
        {std::make_exception_ptr(quorvinel::FormatException("f")), "FormatException: f"},
        {std::make_exception_ptr(quorvinel::StateException("s")), "Bad state: s"},
        {std::make_exception_ptr(std::runtime_error("plain")), "plain"},
        {nullptr, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(quorvinel::errorTextForm(c.error), c.text);
}
