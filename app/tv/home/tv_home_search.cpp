// The TV home's search bar: the on-screen search dialog and voice search
// with its permission prompt, its partial words and its end.
#include "tv/home/tv_home_screen_state.h"

#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/home/speech_recognizer.h"

#include <QQuickWindow>

namespace quorvinel {

namespace {

const QString kSearching = QStringLiteral("Идёт поиск…");
const QString kVoiceNode = QStringLiteral("tvHomeVoice");
// Listening ends after this long without speech, and after the second in all.
constexpr int kVoicePauseSeconds = 4;
constexpr int kVoiceTotalSeconds = 30;

// The recogniser keeps the handlers of its first initialisation: they reach
// whichever home started listening last.
QPointer<TvHomeScreenState>& voiceOwner() {
    static QPointer<TvHomeScreenState> owner;
    return owner;
}

}  // namespace

Task<void> TvHomeScreenState::openSearchDialog() {
    QPointer<TvHomeScreenState> self(this);
    std::optional<QString> result;
    try {
        const auto open = services_.openSearchDialog;
        if (open) result = co_await open(view_, catalog_.query);
    } catch (...) {
        result.reset();
    }
    if (!self) co_return;
    // After the dialog: drop the focus it left, focus the bar, settle again.
    if (view_ && view_->window()) {
        if (QQuickItem* focused = view_->window()->activeFocusItem()) focused->setFocus(false);
    }
    if (visibleAndCurrent()) requestFocus(QStringLiteral("tvHomeSearch"));
    restoreFocusSoon();
    if (!result || !mounted()) co_return;
    const QString text = result->trimmed();
    if (text == catalog_.query) co_return;
    co_await applySearchQuery(text, text.isEmpty() ? QStringLiteral("Сбрасываем поиск…") : kSearching);
    if (self) self->restoreFocusSoon();
}

std::optional<QString> TvHomeScreenState::pickVoiceLocale() {
    QStringList ids;
    try {
        ids = home::SpeechRecognizer::instance().locales();
    } catch (...) {
        return std::nullopt;
    }
    for (const char* preferred : {"ru_RU", "uk_UA", "en_US"}) {
        if (ids.contains(QLatin1String(preferred))) return QString::fromLatin1(preferred);
    }
    if (!ids.isEmpty()) return ids.first();
    return std::nullopt;
}

Task<bool> TvHomeScreenState::ensureSpeechReady() {
    QPointer<TvHomeScreenState> self(this);
    home::SpeechRecognizer& recognizer = home::SpeechRecognizer::instance();
    if (!recognizer.hasPermission()) {
        bool granted = false;
        try {
            const auto ask = services_.askMicrophoneAccess;
            if (ask) granted = co_await ask(view_);
        } catch (...) {
            granted = false;
        }
        if (!self || !granted) co_return false;
    }
    voiceOwner() = this;
    const bool ready = recognizer.initialize(
        [](const QString& message) {
            if (TvHomeScreenState* owner = voiceOwner()) owner->onVoiceError(message);
        },
        [](const QString& status) {
            if (TvHomeScreenState* owner = voiceOwner()) owner->onVoiceStatus(status);
        });
    if (ready) {
        voiceLocale_ = pickVoiceLocale();
        co_return true;
    }
    if (mounted()) {
        voiceToast(translateText(
            QStringLiteral("Не удалось получить доступ к микрофону. Разрешите его в настройках устройства.")));
    }
    co_return false;
}

Task<void> TvHomeScreenState::toggleVoice() {
    QPointer<TvHomeScreenState> self(this);
    if (listening_) {
        home::SpeechRecognizer::stopQuietly();
        endListening();
        requestFocusAfterFrame(kVoiceNode);
        co_return;
    }
    const bool ready = co_await ensureSpeechReady();
    if (!self || !ready || !mounted() || listening_) co_return;
    listening_ = true;
    heardWords_.reset();
    const quint64 generation = ++listenGeneration_;
    repaint();
    home::SpeechRecognizer::instance().listenWithin(voiceLocale_.value_or(QString()), kVoicePauseSeconds,
                                                    kVoiceTotalSeconds,
                                              [self, generation](const QString& words, bool final) {
                                                  if (self && generation == self->listenGeneration_)
                                                      self->onVoiceResult(words, final);
                                              });
}

void TvHomeScreenState::onVoiceResult(const QString& words, bool final) {
    const QString heard = words.trimmed();
    if (heard.isEmpty() || !mounted()) return;
    heardWords_ = heard;
    emit searchTextChanged(heard);
    repaint();
    if (!final) return;
    listening_ = false;
    ++listenGeneration_;
    heardWords_.reset();
    repaint();
    launch([self = QPointer(this), heard]() -> Task<void> {
        if (self) co_await self->applySearchQuery(heard, kSearching, kVoiceNode);
    });
}

void TvHomeScreenState::endListening() {
    if (!listening_) return;
    listening_ = false;
    ++listenGeneration_;
    const std::optional<QString> heard = heardWords_;
    heardWords_.reset();
    repaint();
    // Without this the bar would keep showing words the grid never searched.
    if (!heard || *heard == catalog_.query) return;
    launch([self = QPointer(this), text = *heard]() -> Task<void> {
        if (self) co_await self->applySearchQuery(text, kSearching, kVoiceNode);
    });
}

void TvHomeScreenState::onVoiceStatus(const QString& status) {
    const QString word = status.toLower();
    if (!mounted() || (word != u"done" && word != u"notlistening")) return;
    endListening();
    requestFocusAfterFrame(kVoiceNode);
}

void TvHomeScreenState::onVoiceError(const QString& message) {
    if (!mounted()) return;
    endListening();
    requestFocusAfterFrame(kVoiceNode);
    voiceToast(translateTextWith(QStringLiteral("Голосовой поиск недоступен: {message}"),
                                 {{QStringLiteral("message"), message}}));
}

void TvHomeScreenState::voiceToast(const QString& text) {
    emit voiceNotice(text);
    if (view_) showTextToast(view_, text);
}

}  // namespace quorvinel
