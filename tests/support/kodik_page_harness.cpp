#include "support/kodik_page_harness.h"

#include "support/run_task.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <memory>

namespace quorvinel::test {
namespace {

// Timers run in due order, each with the clock at its due time; a timer
// that schedules another one due within the same step runs in that step.
const char kVirtualClockScript[] = R"JS((function () {
  if (window.__qvClock) return;
  var realNow = Date.now();
  var elapsed = 0;
  var nextId = 1;
  var timers = {};
  function schedule(fn, delay, args, repeat) {
    var id = nextId++;
    var wait = Math.max(0, Number(delay) || 0);
    timers[id] = { fn: fn, at: elapsed + wait, every: repeat ? Math.max(1, wait) : 0, args: args, order: id };
    return id;
  }
  window.setTimeout = function (fn, delay) { return schedule(fn, delay, Array.prototype.slice.call(arguments, 2), false); };
  window.setInterval = function (fn, delay) { return schedule(fn, delay, Array.prototype.slice.call(arguments, 2), true); };
  window.clearTimeout = function (id) { delete timers[id]; };
  window.clearInterval = function (id) { delete timers[id]; };
  Date.now = function () { return realNow + elapsed; };
  var realPerformanceNow = performance.now.bind(performance);
  var performanceStart = realPerformanceNow();
  performance.now = function () { return performanceStart + elapsed; };
  window.__qvClock = {
    now: function () { return elapsed; },
    pending: function () { return Object.keys(timers).length; },
    advance: function (ms) {
      var end = elapsed + Math.max(0, Number(ms) || 0);
      for (;;) {
        var dueId = null;
        for (var key in timers) {
          var t = timers[key];
          if (t.at > end) continue;
          if (dueId === null || t.at < timers[dueId].at || (t.at === timers[dueId].at && t.order < timers[dueId].order)) dueId = key;
        }
        if (dueId === null) break;
        var timer = timers[dueId];
        elapsed = Math.max(elapsed, timer.at);
        if (timer.every) { timer.at += timer.every; timer.order = nextId++; } else { delete timers[dueId]; }
        try {
          if (typeof timer.fn === "function") timer.fn.apply(window, timer.args); else (0, eval)(String(timer.fn));
        } catch (e) {
          console.error("timer callback threw: " + e);
        }
      }
      elapsed = end;
      return elapsed;
    }
  };
})();)JS";

const char kRecorderScript[] = R"JS((function () {
  if (window.__qvRecorded) return;
  window.__qvRecorded = [];
  window.QuorvinelKodik = { postMessage: function (text) { window.__qvRecorded.push(String(text)); } };
})();)JS";

QWebEngineScript documentScript(const QString& name, const char* source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(QString::fromUtf8(source));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace

KodikPageHarness::KodikPageHarness(QObject* parent) : QWebEnginePage(parent) {}

void KodikPageHarness::installVirtualClock() {
    scripts().insert(documentScript(QStringLiteral("quorvinel-virtual-clock"), kVirtualClockScript));
}

void KodikPageHarness::installRecorder() {
    scripts().insert(documentScript(QStringLiteral("quorvinel-recorder"), kRecorderScript));
}

QString KodikPageHarness::recorderScript() { return QString::fromUtf8(kRecorderScript); }

bool KodikPageHarness::loadPage(const QString& html, const QUrl& baseUrl, std::chrono::milliseconds timeout) {
    pageUrl_ = baseUrl;
    auto finished = std::make_shared<std::optional<bool>>();
    const auto connection = connect(this, &QWebEnginePage::loadFinished, this, [finished](bool ok) { *finished = ok; });
    setHtml(html, baseUrl);
    const bool done = spinUntil([&] { return finished->has_value(); }, timeout);
    disconnect(connection);
    return done && **finished;
}

QVariant KodikPageHarness::run(const QString& script, std::chrono::milliseconds timeout) {
    auto result = std::make_shared<std::optional<QVariant>>();
    runJavaScript(script, QWebEngineScript::MainWorld, [result](const QVariant& value) { *result = value; });
    if (!spinUntil([&] { return result->has_value(); }, timeout)) return {};
    return **result;
}

void KodikPageHarness::advance(std::chrono::milliseconds step) {
    run(QStringLiteral("window.__qvClock.advance(%1);").arg(step.count()));
}

QStringList KodikPageHarness::recorded() {
    return run(QStringLiteral("window.__qvRecorded ? window.__qvRecorded.slice() : []")).toStringList();
}

void KodikPageHarness::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                                int lineNumber, const QString& sourceID) {
    const QString line = QStringLiteral("%1:%2: %3").arg(sourceID).arg(lineNumber).arg(message);
    consoleMessages << line;
    if (level != ErrorMessageLevel) return;
    // Errors of the page's own scripts and of its timer callbacks (which the
    // virtual clock runs and reports); the framed player's are its own.
    const QUrl source(sourceID);
    if (sourceID == QLatin1String("userscript:quorvinel-virtual-clock") || source.isEmpty() || source.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) ==
                                pageUrl_.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment)) {
        scriptErrors << line;
    }
}

}  // namespace quorvinel::test
