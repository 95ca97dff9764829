#include "core/messages/speech_dictation_rules.h"

#include "core/texts/translate.h"

namespace quorvinel {

bool isSpeechUnavailableError(const QString& text) {
    const QString lower = text.trimmed().toLower();
    for (const char* mark : {"recognizernotavailable", "recognizer_not_available", "recognizer not available",
                             "speech recognition not available", "speech recognition unavailable"}) {
        if (lower.contains(QLatin1String(mark))) return true;
    }
    return false;
}

QString dictationFailureText(const QString& error) {
    const QString text = error.trimmed();
    if (isSpeechUnavailableError(text)) {
        return translateText(QStringLiteral("На этом устройстве недоступно системное распознавание речи"));
    }
    if (text.toLower().contains(u"permission")) {
        return translateText(QStringLiteral("Нет доступа к микрофону. Разрешите его в настройках устройства."));
    }
    return translateText(QStringLiteral("Голосовой ввод сейчас недоступен"));
}

QString speechUnavailableText() {
    return translateText(QStringLiteral("На этом устройстве недоступно системное распознавание речи"));
}

}  // namespace quorvinel
