#include "support/kodik_page_harness.h"

#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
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

// The frame side answers the top document's requests with their values;
// the top side keeps the answers and, with the inbox, every message.
const char kFrameDriverScript[] = R"JS((function () {
  if (window.top === window) return;
  window.addEventListener("message", function (event) {
    var data = event.data;
    if (!data || typeof data !== "object" || !data.__qvDrive) return;
    var reply;
    try {
      var value = (0, eval)(String(data.source));
      reply = { ok: true, value: JSON.stringify(value === undefined ? null : value) };
    } catch (e) {
      reply = { ok: false, error: String(e && e.stack || e) };
    }
    try { event.source.postMessage({ __qvDriven: data.__qvDrive, reply: reply }, "*"); } catch (e) {}
  }, true);
})();)JS";

const char kDriverTopScript[] = R"JS((function () {
  if (window.__qvDriven) return;
  window.__qvDriven = {};
  window.__qvDriveSeq = 0;
  window.addEventListener("message", function (event) {
    var data = event.data;
    if (data && typeof data === "object" && data.__qvDriven) window.__qvDriven[data.__qvDriven] = data.reply;
  }, true);
})();)JS";

const char kInboxScript[] = R"JS((function () {
  if (window.__qvInbox) return;
  window.__qvInbox = [];
  window.addEventListener("message", function (event) {
    var data = event.data;
    if (data && typeof data === "object" && (data.__qvDriven || data.__qvDrive)) return;
    window.__qvInbox.push({ origin: event.origin, data: data });
  }, true);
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

void KodikPageHarness::installFrameScript(const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    scripts().insert(script);
}

void KodikPageHarness::installFrameVirtualClock() {
    installFrameScript(QStringLiteral("quorvinel-virtual-clock-frames"), QString::fromUtf8(kVirtualClockScript));
}

void KodikPageHarness::installFrameDriver() {
    scripts().insert(documentScript(QStringLiteral("quorvinel-frame-driver-top"), kDriverTopScript));
    installFrameScript(QStringLiteral("quorvinel-frame-driver"), QString::fromUtf8(kFrameDriverScript));
}

void KodikPageHarness::installInbox() {
    scripts().insert(documentScript(QStringLiteral("quorvinel-inbox"), kInboxScript));
}

QString KodikPageHarness::runInFrame(const QString& script, const QString& selector, std::chrono::milliseconds timeout) {
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{script, selector}).toJson(QJsonDocument::Compact));
    const int id = run(QStringLiteral("(function (args) { var frame = document.querySelector(args[1]);"
                                      " if (!frame || !frame.contentWindow) return 0; var id = ++window.__qvDriveSeq;"
                                      " frame.contentWindow.postMessage({ __qvDrive: id, source: args[0] }, '*');"
                                      " return id; })(%1)")
                           .arg(literal))
                       .toInt();
    if (id <= 0) {
        scriptErrors << QStringLiteral("no frame for ") + selector;
        return {};
    }
    QVariantMap reply;
    const bool answered = spinUntil(
        [&] {
            reply = run(QStringLiteral("window.__qvDriven[%1] || null").arg(id)).toMap();
            return !reply.isEmpty();
        },
        timeout);
    if (!answered) return {};
    if (!reply.value(QStringLiteral("ok")).toBool()) {
        scriptErrors << QStringLiteral("frame: ") + reply.value(QStringLiteral("error")).toString();
        return {};
    }
    return reply.value(QStringLiteral("value")).toString();
}

void KodikPageHarness::advanceFrame(std::chrono::milliseconds step, const QString& selector) {
    runInFrame(QStringLiteral("window.__qvClock.advance(%1)").arg(step.count()), selector);
}

QString KodikPageHarness::inbox() { return run(QStringLiteral("JSON.stringify(window.__qvInbox || [])")).toString(); }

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
    if (sourceID.startsWith(QLatin1String("userscript:quorvinel-")) || source.isEmpty() || source.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) ==
                                pageUrl_.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment)) {
        scriptErrors << line;
    }
}

}  // namespace quorvinel::test
