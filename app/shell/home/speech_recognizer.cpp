#include "shell/home/speech_recognizer.h"

namespace quorvinel::home {
namespace {

class UnavailableSpeechRecognizer final : public SpeechRecognizer {
public:
    bool hasPermission() override { return true; }
    bool initialize(ErrorHandler, StatusHandler) override { return false; }
    QStringList locales() override { return {}; }
    void listen(const QString&, int, ResultHandler) override {}
    void stop() override {}
};

std::shared_ptr<SpeechRecognizer>& recognizerSlot() {
    static std::shared_ptr<SpeechRecognizer> slot = std::make_shared<UnavailableSpeechRecognizer>();
    return slot;
}

}  // namespace

SpeechRecognizer& SpeechRecognizer::instance() { return *recognizerSlot(); }

void SpeechRecognizer::setInstanceForTesting(std::shared_ptr<SpeechRecognizer> recognizer) {
    recognizerSlot() = recognizer ? std::move(recognizer) : std::make_shared<UnavailableSpeechRecognizer>();
}

void SpeechRecognizer::stopQuietly() {
    try {
        instance().stop();
    } catch (...) {
    }
}

}  // namespace quorvinel::home
