// Dictation into the composer: the readiness check with the microphone
// consent, the recognizer's results written after the text typed before,
// and one send at the end (a final result, the end of listening or a second
// press). Every recognizer callback is dropped once the screen has gone or
// a newer run has started.
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/speech_dictation_rules.h"
#include "core/messages/voice_dictation.h"
#include "core/texts/translate.h"
#include "shell/home/catalog_card_rules.h"
#include "shell/home/speech_recognizer.h"

#include <QPointer>

namespace quorvinel {
namespace {

using home::SpeechRecognizer;

constexpr int kGroupDictationPauseSeconds = 3;

QString groupMergeDictatedWords(const QString& prefix, const QString& words) {
    return VoiceDictationMixin::mergeDictatedText(prefix, words);
}

}  // namespace

void GroupChatScreenState::pressDictation() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->onDictationPressed();
    });
}

Task<void> GroupChatScreenState::onDictationPressed() {
    if (!mounted()) co_return;
    if (speechUnavailable) {
        emit toastRequested(speechUnavailableReason.value_or(speechUnavailableText()));
        co_return;
    }
    QPointer<GroupChatScreenState> self(this);
    if (dictating) {
        const QString words = lastRecognizedWords.trimmed();
        SpeechRecognizer::stopQuietly();
        if (!words.isEmpty()) {
            co_await sendDictatedText(words);
        } else {
            dictating = false;
            ++dictationGeneration_;
            composerRebuild();
        }
        co_return;
    }
    if (!canWrite() || editTarget || sendingPhotos || savingEdit || draining()) co_return;
    const bool ready = co_await ensureSpeechReady();
    if (!self || !ready || !self->mounted()) co_return;
    textBeforeDictation = composerText_.trimmed();
    lastRecognizedWords.clear();
    dictationSending = false;
    dictating = true;
    const quint64 generation = ++dictationGeneration_;
    composerRebuild();
    try {
        SpeechRecognizer::instance().listen(dictationLocale.value_or(QString()), kGroupDictationPauseSeconds,
                                            [self, generation](const QString& words, bool final) {
                                                if (self && generation == self->dictationGeneration_)
                                                    self->onSpeechResult(words, final);
                                            });
    } catch (...) {
        const QString text = errorTextForm(std::current_exception());
        handleDictationFailure(text, isSpeechUnavailableError(text));
    }
}

Task<bool> GroupChatScreenState::ensureSpeechReady() {
    if (speechUnavailable) {
        emit toastRequested(speechUnavailableReason.value_or(speechUnavailableText()));
        co_return false;
    }
    QPointer<GroupChatScreenState> self(this);
    SpeechRecognizer& recognizer = SpeechRecognizer::instance();
    try {
        if (!recognizer.hasPermission()) {
            const bool agreed = co_await askMicrophoneConsent();
            if (!self || !agreed) co_return false;
        }
        const bool initialised = recognizer.initialize(
            [self](const QString& message) {
                if (self) self->onSpeechError(message);
            },
            [self](const QString& status) {
                if (self) self->onSpeechStatus(status);
            });
        if (!self) co_return false;
        if (initialised) {
            if (speechUnavailable && mounted()) {
                speechUnavailable = false;
                speechUnavailableReason.reset();
                composerRebuild();
            }
            try {
                dictationLocale = home::pickSpeechLocale(recognizer.locales());
            } catch (...) {
                dictationLocale.reset();
            }
            co_return true;
        }
        if (!mounted()) co_return false;
        if (recognizer.hasPermission()) {
            speechUnavailable = true;
            speechUnavailableReason = speechUnavailableText();
            composerRebuild();
            emit toastRequested(*speechUnavailableReason);
        } else {
            emit toastRequested(
                translateText(QStringLiteral("Не удалось получить доступ к микрофону. Разрешите его в настройках устройства.")));
        }
        co_return false;
    } catch (...) {
        if (!self) co_return false;
        const QString text = errorTextForm(std::current_exception());
        handleDictationFailure(text, isSpeechUnavailableError(text));
    }
    co_return false;
}

Task<bool> GroupChatScreenState::askMicrophoneConsent() {
    if (!mounted()) co_return false;
    consentAnswer_.emplace();
    const Task<bool> answer = consentAnswer_->task();
    emit microphoneConsentRequested();
    co_return co_await answer;
}

void GroupChatScreenState::answerMicrophoneConsent(bool agreed) {
    if (!consentAnswer_) return;
    const Completer<bool> done = *consentAnswer_;
    consentAnswer_.reset();
    done.complete(agreed);
}

void GroupChatScreenState::onSpeechResult(const QString& words, bool final) {
    if (!mounted()) return;
    const QString heard = words.trimmed();
    if (heard.isEmpty()) return;
    lastRecognizedWords = heard;
    setComposerText(groupMergeDictatedWords(textBeforeDictation, heard));
    if (final) {
        launch([self = QPointer(this), heard]() -> Task<void> {
            if (self) co_await self->sendDictatedText(heard);
        });
    }
}

void GroupChatScreenState::onSpeechStatus(const QString& status) {
    if (!mounted()) return;
    const QString lower = status.toLower();
    if (lower != u"done" && lower != u"notlistening") return;
    const QString words = lastRecognizedWords.trimmed();
    if (dictating && !words.isEmpty() && !dictationSending) {
        launch([self = QPointer(this), words]() -> Task<void> {
            if (self) co_await self->sendDictatedText(words);
        });
        return;
    }
    dictating = false;
    composerRebuild();
}

void GroupChatScreenState::onSpeechError(const QString& message) {
    handleDictationFailure(message, isSpeechUnavailableError(message));
}

Task<void> GroupChatScreenState::sendDictatedText(QString words) {
    const QString merged = groupMergeDictatedWords(textBeforeDictation, words).trimmed();
    if (merged.isEmpty() || dictationSending || !mounted()) co_return;
    QPointer<GroupChatScreenState> self(this);
    dictationSending = true;
    setComposerText(merged);
    SpeechRecognizer::stopQuietly();
    dictating = false;
    // Later results of this run must not write into the next message.
    ++dictationGeneration_;
    composerRebuild();
    co_await sendComposed();
    if (!self) co_return;
    dictationSending = false;
    composerRebuild();
}

void GroupChatScreenState::cancelDictationRun() {
    if (!dictating || dictationSending) return;
    SpeechRecognizer::stopQuietly();
    ++dictationGeneration_;
    dictating = false;
    composerRebuild();
}

void GroupChatScreenState::handleDictationFailure(const QString& error, bool unavailable) {
    const QString text = dictationFailureText(error);
    if (!mounted()) return;
    dictating = false;
    dictationSending = false;
    if (unavailable || isSpeechUnavailableError(error)) {
        speechUnavailable = true;
        speechUnavailableReason = text;
    }
    composerRebuild();
    emit toastRequested(text);
}

QString GroupChatScreenState::dictationLabel() const {
    if (speechUnavailable) {
        return speechUnavailableReason.value_or(translateText(QStringLiteral("Голосовой ввод недоступен на этом устройстве")));
    }
    if (dictating) return translateText(QStringLiteral("Остановить и отправить"));
    return translateText(QStringLiteral("Надиктовать сообщение"));
}

bool GroupChatScreenState::dictationEnabled() const {
    // While unavailable the control stays enabled so a press explains why.
    return speechUnavailable || dictating || (!composerBusy() && canWrite());
}

}  // namespace quorvinel
