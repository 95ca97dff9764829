#include "core/profile/avatar_file.h"
#include "core/profile/login_history.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <cstdlib>
#include <ctime>

namespace quorvinel {
namespace {

// Sets TZ for one test and puts the old one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(FormatLoginChangeTime, ReadsSecondsAndShowsLocalTime) {
    // 2024-06-01 10:00:00 UTC.
    const qint64 seconds = 1717236000;
    const QString date = QLocale().toString(QDate(2024, 6, 1), QLocale::ShortFormat);
    {
        ScopedTimeZone utc("UTC0");
        EXPECT_EQ(formatLoginChangeTime(Json(seconds)), date + " • 10:00");
        EXPECT_EQ(formatLoginChangeTime(Json("1717236000")), date + " • 10:00") << "a text of digits";
    }
    {
        ScopedTimeZone moscow("MSK-3");
        EXPECT_EQ(formatLoginChangeTime(Json(seconds)), date + " • 13:00");
    }
    for (const Json& unknown : {Json("0"), Json(-5), Json("abc"), Json(nullptr), Json(12.5), Json::array()})
        EXPECT_EQ(formatLoginChangeTime(unknown), "Дата неизвестна") << unknown.dump();
}

TEST(LoginHistoryEntries, KeepOnlyMapsAndTitleByWhatIsKnown) {
    const Json result = Json::parse(R"({"items": [
        {"old_login": " a ", "new_login": "b", "changed_at": 9},
        7,
        {"new_login": "c"},
        {"old_login": "d"}]})");
    const auto entries = loginHistoryEntries(result);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].title("now"), "a → b");
    EXPECT_EQ(entries[1].title("now"), "c");
    EXPECT_EQ(entries[2].title("now"), "now");
    EXPECT_TRUE(loginHistoryEntries(Json::parse(R"({"items": {"a": 1}})")).isEmpty());
    EXPECT_TRUE(loginHistoryEntries(Json::array()).isEmpty());
}

TEST(DetectAvatarImageType, SignaturesFirstThenTheName) {
    const QByteArray jpeg = QByteArray::fromHex("FFD8FFE0") + "rest";
    const QByteArray png = QByteArray::fromHex("89504E470D0A1A0A");
    const QByteArray webp = QByteArray("RIFF\x20\0\0\0WEBPVP8 ", 16);
    const QByteArray riff11("RIFF\x20\0\0\0WEB", 11);
    struct Row {
        QByteArray bytes;
        const char* name;
        std::optional<QString> type;
    } rows[] = {
        {png, "photo.jpg", "png"},
        {jpeg, "photo.PNG", "jpg"},
        {webp, "x", "webp"},
        {QByteArray("plain text"), "scan.JPEG", "jpg"},
        {QByteArray("plain text"), "scan.gif", std::nullopt},
        {riff11, "short.webp", "webp"},  // too short for the WEBP test: by its name
        {QByteArray("RIFF\x20\0\0\0WAVEfmt ", 16), "voice.wav", std::nullopt},
        {QByteArray::fromHex("FFD8"), "two.bin", std::nullopt},  // shorter than the signature
        {QByteArray::fromHex("FFD8"), "two.png", "png"},
        {QByteArray(), "", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(detectAvatarImageType(row.bytes, QString::fromUtf8(row.name)), row.type) << row.name;
}

}  // namespace
}  // namespace quorvinel
