#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>

#include <chrono>

namespace quorvinel::test {

// Where the tests load the player page: a *.localhost origin the page accepts.
inline const QUrl kKodikWrapperUrl(QStringLiteral("https://kodik-wrapper.kodik-standin.localhost/kodik_player.html?v=1"));

// A web engine page for tests of the voice-over player page, in a test
// executable made with WEB_ENGINE (the engine starts before the
// application object).
//
// Before a load it can install, as document-creation scripts of the top
// frame only:
// - a virtual clock: setTimeout, setInterval, their clear functions,
//   Date.now and performance.now stand still until advance() moves them, so
//   a page's long holds take no real time;
// - a recorder in place of window.QuorvinelKodik that keeps every text the
//   page posts to the app.
// Error-level console messages of the page's own URL are kept as script
// errors; a test fails on any.
class KodikPageHarness : public QWebEnginePage {
    Q_OBJECT

public:
    explicit KodikPageHarness(QObject* parent = nullptr);

    void installVirtualClock();
    void installRecorder();
    // Scripts for the frames inside the page: a script of the view's
    // (`source` may carry its own @match lines), the virtual clock in every
    // frame, a driver that lets runInFrame reach a frame of another origin,
    // and an inbox in the top document that keeps every message it gets.
    void installFrameScript(const QString& name, const QString& source);
    void installFrameVirtualClock();
    void installFrameDriver();
    void installInbox();
    // The recorder's source, for a view that installs it on its own.
    static QString recorderScript();

    // Loads `html` as the document at `baseUrl`; false when it failed or
    // took longer than `timeout`.
    bool loadPage(const QString& html, const QUrl& baseUrl,
                  std::chrono::milliseconds timeout = std::chrono::seconds(90));
    // Runs `script` in the top document and gives its value (invalid on a
    // time-out).
    QVariant run(const QString& script, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Moves the virtual clock on, running the timers that fall due.
    void advance(std::chrono::milliseconds step);
    // Runs `script` in the frame of the top document that `selector` names
    // and gives its value as JSON text (empty on a time-out or an error,
    // which is kept in scriptErrors).
    QString runInFrame(const QString& script, const QString& selector = QStringLiteral("iframe"),
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void advanceFrame(std::chrono::milliseconds step, const QString& selector = QStringLiteral("iframe"));
    // The inbox as JSON text: [{origin, data}], in order.
    QString inbox();
    // The texts the page posted to the app, in order.
    QStringList recorded();

    QStringList scriptErrors;
    QStringList consoleMessages;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    QUrl pageUrl_;
};

}  // namespace quorvinel::test
