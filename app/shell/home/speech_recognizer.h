#pragma once

// The platform's speech recognition, as the catalog's voice search drives it.
// This desktop has none: its recognizer reports that it cannot initialise,
// so the search shows why. Tests substitute a fake.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace quorvinel::home {

class SpeechRecognizer {
public:
    using ErrorHandler = std::function<void(const QString& message)>;
    using StatusHandler = std::function<void(const QString& status)>;
    using ResultHandler = std::function<void(const QString& words, bool final)>;

    virtual ~SpeechRecognizer() = default;
    virtual bool hasPermission() = 0;
    virtual bool initialize(ErrorHandler onError, StatusHandler onStatus) = 0;
    // Throws when the locale query fails.
    virtual QStringList locales() = 0;
    // Confirmation listen mode, `seconds` of listening.
    virtual void listen(const QString& locale, int seconds, ResultHandler onResult) = 0;
    // With partial results, ending after `pauseSeconds` without speech and
    // after `totalSeconds` in all. A recognizer without an overall limit
    // keeps only the pause.
    virtual void listenWithin(const QString& locale, int pauseSeconds, int totalSeconds, ResultHandler onResult) {
        (void)totalSeconds;
        listen(locale, pauseSeconds, std::move(onResult));
    }
    virtual void stop() = 0;

    // The process's recognizer; tests put theirs in place.
    static SpeechRecognizer& instance();
    // Stops the process's recognizer; a failing stop is of no interest to a
    // composer that is done listening.
    static void stopQuietly();
    static void setInstanceForTesting(std::shared_ptr<SpeechRecognizer> recognizer);
};

}  // namespace quorvinel::home
