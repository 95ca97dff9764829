// The composers' reading of a recognizer's failure.

#include "core/messages/speech_dictation_rules.h"

#include <gtest/gtest.h>

using namespace quorvinel;

namespace {

TEST(SpeechDictationRulesTest, UnavailablePermissionAndOtherFailures) {
    struct Case {
        const char* error;
        bool unavailable;
        const char* shown;
    } cases[] = {
        {"error_recognizer_not_available", true, "На этом устройстве недоступно системное распознавание речи"},
        {"  SPEECH RECOGNITION UNAVAILABLE ", true, "На этом устройстве недоступно системное распознавание речи"},
        {"RecognizerNotAvailable", true, "На этом устройстве недоступно системное распознавание речи"},
        {"PERMISSION_DENIED", false, "Нет доступа к микрофону. Разрешите его в настройках устройства."},
        {"error_network", false, "Голосовой ввод сейчас недоступен"},
        {"", false, "Голосовой ввод сейчас недоступен"},
    };
    for (const Case& c : cases) {
        const QString error = QString::fromUtf8(c.error);
        EXPECT_EQ(isSpeechUnavailableError(error), c.unavailable) << c.error;
        EXPECT_EQ(dictationFailureText(error), QString::fromUtf8(c.shown)) << c.error;
    }
}

}  // namespace
