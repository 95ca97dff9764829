// Dictation into the conversation composer: its own state over the one
// process-wide recognizer. Words appear after the text typed before and the
// message goes out once, on a final result, when listening ends by itself
// or on a second press. Callbacks of an older run or of a closed screen are
// dropped.
#include "messages/pm/pm_dialog_screen_state.h"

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

constexpr int kPmDictationPauseSeconds = 3;

QString pmMergeDictatedWords(const QString& before, const QString& words) {
    return VoiceDictationMixin::mergeDictatedText(before, words);
}

}  // namespace

void PmDialogScreenState::toggleDictationFromView() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->toggleDictation();
    });
}

Task<void> PmDialogScreenState::toggleDictation() {
    if (speechUnavailable_) {
        emit toastRequested(speechUnavailableText_.value_or(speechUnavailableText()));
        co_return;
    }
    QPointer<PmDialogScreenState> self(this);
    if (listening_) {
        const QString words = lastRecognizedWords_.trimmed();
        SpeechRecognizer::stopQuietly();
        if (!words.isEmpty()) {
            co_await finishDictationAndSend(words);
        } else {
            listening_ = false;
            ++dictationRun_;
            rebuild();
        }
        co_return;
    }
    if (sendingBlocked() || editTarget || sendingAttachments_ || savingEdit_ || isSendingOutbox()) co_return;
    const bool ready = co_await startDictation();
    if (!self || !ready) co_return;
    textBeforeDictation_ = composerText.trimmed();
    lastRecognizedWords_.clear();
    dictationAutoSend_ = false;
    listening_ = true;
    const quint64 run = ++dictationRun_;
    rebuild();
    try {
        SpeechRecognizer::instance().listen(speechLocaleId_.value_or(QString()), kPmDictationPauseSeconds,
                                            [self, run](const QString& words, bool final) {
                                                if (self && run == self->dictationRun_) self->onDictationResult(words, final);
                                            });
    } catch (...) {
        const QString text = errorTextForm(std::current_exception());
        reportDictationError(text, isSpeechUnavailableError(text));
    }
}

Task<bool> PmDialogScreenState::startDictation() {
    if (speechUnavailable_) {
        emit toastRequested(speechUnavailableText_.value_or(speechUnavailableText()));
        co_return false;
    }
    QPointer<PmDialogScreenState> self(this);
    SpeechRecognizer& recognizer = SpeechRecognizer::instance();
    try {
        if (!recognizer.hasPermission()) {
            const bool agreed = co_await confirmMicrophoneAccess();
            if (!self || !agreed) co_return false;
        }
        const bool initialised = recognizer.initialize(
            [self](const QString& message) {
                if (self) self->reportDictationError(message, isSpeechUnavailableError(message));
            },
            [self](const QString& status) {
                if (self) self->onDictationStatus(status);
            });
        if (initialised) {
            if (speechUnavailable_) {
                speechUnavailable_ = false;
                speechUnavailableText_.reset();
                rebuild();
            }
            try {
                speechLocaleId_ = home::pickSpeechLocale(recognizer.locales());
            } catch (...) {
                speechLocaleId_.reset();
            }
            co_return true;
        }
        if (recognizer.hasPermission()) {
            speechUnavailable_ = true;
            speechUnavailableText_ = speechUnavailableText();
            rebuild();
            emit toastRequested(*speechUnavailableText_);
        } else {
            toast(QStringLiteral("Не удалось получить доступ к микрофону. Разрешите его в настройках устройства."));
        }
        co_return false;
    } catch (...) {
        if (!self) co_return false;
        const QString text = errorTextForm(std::current_exception());
        reportDictationError(text, isSpeechUnavailableError(text));
    }
    co_return false;
}

Task<bool> PmDialogScreenState::confirmMicrophoneAccess() {
    microphoneAnswer_.emplace();
    const Task<bool> answer = microphoneAnswer_->task();
    emit microphoneAccessRequested();
    co_return co_await answer;
}

void PmDialogScreenState::answerMicrophoneAccess(bool agreed) {
    if (!microphoneAnswer_) return;
    const Completer<bool> done = *microphoneAnswer_;
    microphoneAnswer_.reset();
    done.complete(agreed);
}

void PmDialogScreenState::onDictationResult(const QString& words, bool final) {
    const QString heard = words.trimmed();
    if (heard.isEmpty()) return;
    lastRecognizedWords_ = heard;
    const QString merged = pmMergeDictatedWords(textBeforeDictation_, heard);
    setComposer(merged, int(merged.size()));
    if (final) {
        launch([self = QPointer(this), heard]() -> Task<void> {
            if (self) co_await self->finishDictationAndSend(heard);
        });
    }
}

void PmDialogScreenState::onDictationStatus(const QString& status) {
    const QString lower = status.toLower();
    if (lower != u"done" && lower != u"notlistening") return;
    const QString words = lastRecognizedWords_.trimmed();
    if (listening_ && !words.isEmpty() && !dictationAutoSend_) {
        launch([self = QPointer(this), words]() -> Task<void> {
            if (self) co_await self->finishDictationAndSend(words);
        });
        return;
    }
    listening_ = false;
    rebuild();
}

Task<void> PmDialogScreenState::finishDictationAndSend(QString words) {
    const QString text = pmMergeDictatedWords(textBeforeDictation_, words).trimmed();
    if (text.isEmpty() || dictationAutoSend_) co_return;
    QPointer<PmDialogScreenState> self(this);
    dictationAutoSend_ = true;
    setComposer(text, int(text.size()));
    SpeechRecognizer::stopQuietly();
    listening_ = false;
    // Later results of this run must not write into the next message.
    ++dictationRun_;
    rebuild();
    co_await sendMessage();
    if (!self) co_return;
    dictationAutoSend_ = false;
    rebuild();
}

void PmDialogScreenState::cancelListeningRun() {
    if (!listening_ || dictationAutoSend_) return;
    SpeechRecognizer::stopQuietly();
    ++dictationRun_;
    listening_ = false;
    rebuild();
}

void PmDialogScreenState::reportDictationError(const QString& error, bool unavailable) {
    const QString message = dictationFailureText(error);
    listening_ = false;
    dictationAutoSend_ = false;
    if (unavailable || isSpeechUnavailableError(error)) {
        speechUnavailable_ = true;
        speechUnavailableText_ = message;
    }
    rebuild();
    emit toastRequested(message);
}

QString PmDialogScreenState::dictationTooltip() const {
    if (speechUnavailable_) {
        return speechUnavailableText_.value_or(translateText(QStringLiteral("Голосовой ввод недоступен на этом устройстве")));
    }
    if (listening_) return translateText(QStringLiteral("Остановить и отправить"));
    return translateText(QStringLiteral("Надиктовать сообщение"));
}

bool PmDialogScreenState::dictationEnabled() const {
    // While unavailable a press explains why.
    return speechUnavailable_ || listening_ || !(busy() || sendingBlocked());
}

}  // namespace quorvinel
