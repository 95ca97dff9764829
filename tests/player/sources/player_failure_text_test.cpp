#include "player/sources/player_failure_text.h"

#include "core/errors.h"
#include "core/texts/translate.h"

#include <gtest/gtest.h>

using quorvinel::player::playerFailureText;

namespace {

class PlayerFailureTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::setAppLanguageSource([this] { return language; });
    }
    void TearDown() override { quorvinel::setAppLanguageSource({}); }
    QString language = QStringLiteral("ru");
};

struct Case {
    QString failure;
    const char* ru;
    const char* en;
};

const char kFallbackRu[] =
    "Не удалось открыть видео. Попробуйте другую серию, другое качество или повторите попытку позже.";
const char kFallbackEn[] = "Couldn't open the video. Try another episode, another quality, or try again later.";

}  // namespace

TEST_F(PlayerFailureTextTest, TheTableInOrderInBothLanguages) {
    const Case cases[] = {
        {"", kFallbackRu, kFallbackEn},
        {"SocketException: Connection refused (OS Error: errno = 111), address = h, port = 443",
         "Не удалось открыть видео без соединения с сервером. Проверьте интернет и попробуйте снова.",
         "Couldn't open the video without a connection to the server. Check your internet connection and try again."},
        {"TimeoutException: Плеер слишком долго загружает видео.",
         "Источник видео отвечает слишком долго. Попробуйте ещё раз чуть позже.",
         "The video source is taking too long to respond. Please try again a bit later."},
        {"Exception: Cannot open file /tmp/e1.mp4",
         "Офлайн-файл не найден. Возможно, серия была удалена из памяти устройства.",
         "The offline file wasn't found. The episode may have been deleted from the device storage."},
        {"Source error: /data/user/0/app/e1.mp4",
         "Офлайн-файл не найден. Возможно, серия была удалена из памяти устройства.",
         "The offline file wasn't found. The episode may have been deleted from the device storage."},
        {"Source error",
         "Источник видео временно недоступен или не поддерживается. Попробуйте другую серию или другое качество.",
         "The video source is temporarily unavailable or not supported. Try another episode or another quality."},
        {"HLS segment error 502",
         "Источник видео временно недоступен или не поддерживается. Попробуйте другую серию или другое качество.",
         "The video source is temporarily unavailable or not supported. Try another episode or another quality."},
        {"Decoder init failed",
         "Это видео не удалось воспроизвести на устройстве. Попробуйте другое качество или внешний плеер.",
         "This video couldn't be played on the device. Try another quality or an external player."},
        {"Malformed media data",
         "Это видео не удалось воспроизвести на устройстве. Попробуйте другое качество или внешний плеер.",
         "This video couldn't be played on the device. Try another quality or an external player."},
        {"Сервер вернул не JSON", "Не удалось подготовить поток видео. Сервер вернул некорректный ответ.",
         "Couldn't prepare the video stream. The server returned an invalid response."},
        {"Exception: Плеер слишком долго загружает видео.", "Плеер слишком долго загружает видео.",
         "The player is taking too long to load the video."},
        {"Видео скрыто правообладателем", "Видео скрыто правообладателем", "Видео скрыто правообладателем"},
        {QString(200, u'a'), kFallbackRu, kFallbackEn},
        {"Exception: Failed https://cdn.example/e1.m3u8?token=secret", kFallbackRu, kFallbackEn},
        {"Stack trace follows", kFallbackRu, kFallbackEn},
    };
    for (const char* lang : {"ru", "en"}) {
        language = QString::fromLatin1(lang);
        for (const Case& c : cases) {
            const char* expected = language == u"ru" ? c.ru : c.en;
            EXPECT_EQ(playerFailureText(c.failure), QString::fromUtf8(expected)) << lang << ": " << qPrintable(c.failure);
        }
    }
}

TEST_F(PlayerFailureTextTest, FailuresAreReadThroughTheirTextForm) {
    EXPECT_EQ(playerFailureText(std::make_exception_ptr(quorvinel::MessageException(QStringLiteral("Нет видео")))),
              QStringLiteral("Нет видео"));
    EXPECT_EQ(playerFailureText(std::make_exception_ptr(quorvinel::TimeoutException(QStringLiteral("open")))),
              QStringLiteral("Источник видео отвечает слишком долго. Попробуйте ещё раз чуть позже."));
    EXPECT_EQ(playerFailureText(std::exception_ptr()), QString::fromUtf8(kFallbackRu));
}
