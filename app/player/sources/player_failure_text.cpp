#include "player/sources/player_failure_text.h"

#include "core/api/api_failure_texts.h"
#include "core/errors.h"
#include "core/texts/translate.h"

#include <initializer_list>

namespace quorvinel::player {
namespace {

bool containsAny(const QString& text, std::initializer_list<const char16_t*> words) {
    for (const char16_t* word : words) {
        if (text.contains(QStringView(word))) return true;
    }
    return false;
}

const char16_t kFallback[] =
    u"Не удалось открыть видео. Попробуйте другую серию, другое качество или повторите попытку позже.";

struct FailureRow {
    bool (*test)(const QString& lower);
    const char16_t* text;
};

// In order: the first row whose test holds gives the text.
const FailureRow kRows[] = {
    {[](const QString& t) { return isConnectionErrorText(t); },
     u"Не удалось открыть видео без соединения с сервером. Проверьте интернет и попробуйте снова."},
    {[](const QString& t) { return isTimeoutErrorText(t); },
     u"Источник видео отвечает слишком долго. Попробуйте ещё раз чуть позже."},
    {[](const QString& t) {
         return containsAny(t, {u"cannot open file", u"no such file", u"file not found", u"failed to open file"}) ||
                (t.contains(u"source error") && t.contains(u"/data/user/"));
     },
     u"Офлайн-файл не найден. Возможно, серия была удалена из памяти устройства."},
    {[](const QString& t) {
         return containsAny(t, {u"video player had error", u"videoerror", u"exoplaybackexception", u"androidx.media3",
                                u"source error", u"failed to load", u"stream error"}) ||
                (t.contains(u"hls") && t.contains(u"error"));
     },
     u"Источник видео временно недоступен или не поддерживается. Попробуйте другую серию или другое качество."},
    {[](const QString& t) {
         return containsAny(t, {u"decoder", u"unsupported", u"mime", u"format is not supported", u"codec"}) ||
                (t.contains(u"malformed") && t.contains(u"media"));
     },
     u"Это видео не удалось воспроизвести на устройстве. Попробуйте другое качество или внешний плеер."},
    {[](const QString& t) { return isBadReplyErrorText(t); },
     u"Не удалось подготовить поток видео. Сервер вернул некорректный ответ."},
};

QString translated(const char16_t* text) { return translateText(QString::fromUtf16(text)); }

}  // namespace

QString playerFailureText(const QString& failureTextForm) {
    const QString clean = cleanErrorText(failureTextForm);
    if (clean.isEmpty()) return translated(kFallback);
    const QString lower = clean.toLower();
    for (const FailureRow& row : kRows) {
        if (row.test(lower)) return translated(row.text);
    }
    if (isShowableErrorText(clean)) return translateText(clean);
    return translated(kFallback);
}

QString playerFailureText(std::exception_ptr failure) { return playerFailureText(errorTextForm(failure)); }

QString internalPlayerLabel() { return translateText(QStringLiteral("Внутренний")); }
QString voicePlayerLabel() { return translateText(QStringLiteral("Озвучка")); }
QStringList playerChoiceLabels() { return {internalPlayerLabel(), voicePlayerLabel()}; }

QString voicePlayerUnavailableText() { return translateText(QStringLiteral("Плеер озвучек недоступен для этого тайтла")); }

QString unusableLinkText() {
    return translateText(QStringLiteral("Не удалось подготовить ссылку на видео. Попробуйте выбрать другую серию."));
}

QString surfaceLostAfterPipText() {
    return translateText(QStringLiteral("Не удалось отобразить видео после возврата из PiP. Нажмите «Повторить»."));
}

}  // namespace quorvinel::player
