// The screen's page: building it, and the calls into it.

#include "player/kodik/kodik_resume_entry.h"
#include "player/kodik/page/kodik_player_page.h"
#include "player/kodik/screen/kodik_player_screen_state.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

constexpr qint64 kMaxPageSeconds = 86'400;

const QString kRefusedPlayerUrl = QStringLiteral("Ссылка плеера озвучек не прошла проверку");

Json orNull(std::optional<qint64> value) { return value ? Json(*value) : Json(nullptr); }

// The page function `name` called with `arguments` when it exists.
QString pageCall(const char* name, const QString& arguments = QString()) {
    const QString function = QStringLiteral("window.") + QLatin1String(name);
    return function + QStringLiteral(" && ") + function + u'(' + arguments + QStringLiteral(");");
}

// A script value's text: the web host's JSON text, or a value a host gave as it is.
QString valueText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return KodikWebHost::scriptResultText(value);
    default:
        return value.toString();
    }
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A boolean as it is, a number when not 0, else the text "true" or "1".
bool readScriptBoolean(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (isNumber(value)) return value.toDouble() != 0;
    // The web host hands values over as their JSON text: a bare number there
    // is the page's number, a quoted one its text.
    if (value.typeId() == QMetaType::QString) {
        try {
            const Json decoded = parseJson(value.toString().trimmed());
            if (decoded.is_number()) return decoded.get<double>() != 0;
        } catch (const std::exception&) {
        }
    }
    const std::optional<QString> text = KodikPlayerScreenState::unwrapScriptResult(value);
    const QString lower = text.value_or(QString()).toLower();
    return lower == u"true" || lower == u"1";
}

const QString kStopScript = QStringLiteral(R"JS((function (unload) {
  if (typeof window.__kodikStopPlayback === "function") return window.__kodikStopPlayback(unload);
  var frame = document.getElementById("kodik");
  try { frame.contentWindow.postMessage({ key: "kodik_player_api", value: { method: "pause" } }, "*"); } catch (e) {}
  try {
    var media = frame.contentDocument.querySelectorAll("video, audio");
    for (var i = 0; i < media.length; i++) {
      try { media[i].pause(); media[i].removeAttribute("src"); media[i].load(); } catch (e) {}
    }
  } catch (e) {}
  if (unload) {
    try { frame.src = "about:blank"; } catch (e) {}
    try { frame.removeAttribute("src"); } catch (e) {}
  }
  return true;
})(%1);)JS");

const QString kLayoutScript = QStringLiteral(R"JS((function () {
  var full = [["width", "100vw"], ["height", "100vh"], ["margin", "0"], ["padding", "0"],
              ["overflow", "hidden"], ["zoom", "1"], ["transform", "none"]];
  [document.documentElement, document.body].forEach(function (element) {
    if (!element) return;
    full.forEach(function (rule) { element.style.setProperty(rule[0], rule[1]); });
  });
  var frame = document.getElementById("kodik");
  if (frame) {
    var rules = [["display", "block"], ["position", "fixed"], ["left", "0"], ["top", "0"], ["right", "0"],
                 ["bottom", "0"], ["width", "100vw"], ["height", "100vh"], ["max-width", "100vw"],
                 ["max-height", "100vh"], ["border", "0"], ["margin", "0"], ["padding", "0"],
                 ["transform", "translateZ(0)"]];
    rules.forEach(function (rule) { frame.style.setProperty(rule[0], rule[1]); });
    void frame.offsetHeight;
  }
  window.dispatchEvent(new Event("resize"));
  return true;
})();)JS");

}  // namespace

std::optional<QString> KodikPlayerScreenState::unwrapScriptResult(const std::optional<QVariant>& result) {
    if (!result || !result->isValid() || result->isNull()) return std::nullopt;
    const QString text = valueText(*result).trimmed();
    if (text.isEmpty() || text == u"null" || text == u"undefined") return std::nullopt;
    const bool doubleQuoted = text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"');
    const bool singleQuoted = text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\'');
    if (!doubleQuoted && !singleQuoted) return text;
    try {
        const Json decoded = parseJson(text);
        if (decoded.is_string()) return jsonToQString(decoded);
        return text;
    } catch (const std::exception&) {
        return text.mid(1, text.size() - 2);
    }
}

QString KodikPlayerScreenState::normalizeStorageSnapshot(const Json& value) {
    try {
        if (value.is_null()) return {};
        const QString text = value.is_string() ? jsonToQString(value).trimmed() : dumpJsonText(value).trimmed();
        if (text.isEmpty() || text.size() > kMaxSnapshotLength) return {};
        const Json decoded = parseJson(text);
        if (!decoded.is_object()) return {};
        return dumpJsonText(decoded);
    } catch (const std::exception&) {
        return {};
    }
}

void KodikPlayerScreenState::buildKodikPlayerHtml() {
    timers_.poll.stop();
    lastPageHotkeySequence_ = 0;
    nativeHotkey_ = {};
    initialResumeApplied_ = false;

    const QString playerUrl = initialPlayerUrl();
    // The frame shares the page's origin with the bridge: only the player
    // service's own pages go in it.
    if (!isAllowedKodikFrameUrl(playerUrl)) {
        showLoadError(kRefusedPlayerUrl);
        return;
    }
    const QString html = kodikPlayerPageHtml(KodikPlayerPageInputs::of(arguments_, playerUrl, volume_));
    launch([this, html, playerUrl] { return prepareWindowsWebView(html, playerUrl); });
}

void KodikPlayerScreenState::showLoadError(const QString& message) {
    if (disposed_) return;
    timers_.hide.stop();
    timers_.poll.stop();
    timers_.autoNext.stop();
    pageFailed_ = true;
    pageError_ = message;
    controlsVisible_ = true;
    emit changed();
    QPointer<KodikPlayerScreenState> self(this);
    afterNextFrame([self] {
        if (self && self->mounted()) emit self->focusRequested(QStringLiteral("kodikPlayerRetry"));
    });
}

Task<std::optional<QVariant>> KodikPlayerScreenState::runPageScript(
    const QString& script, std::optional<std::chrono::milliseconds> timeout) {
    if (!webHost_) return Task<std::optional<QVariant>>::fromValue(std::nullopt);
    return webHost_->runScript(script, timeout);
}

Task<void> KodikPlayerScreenState::runIgnoringErrors(QString script,
                                                     std::optional<std::chrono::milliseconds> timeout) {
    try {
        co_await runPageScript(script, timeout);
    } catch (const std::exception&) {
        // The page's own failure: nothing to do about it here.
    }
}

Task<std::optional<bool>> KodikPlayerScreenState::loadEpisodeInPage(KodikPlaylistItem item, qint64 episode,
                                                                    qint64 seconds, bool forceReload) {
    if (pageFailed_) co_return false;
    const qint64 number = item.holds(episode) ? episode : item.episode.number;

    const QString url = urlRules().composeEpisodeUrl(item, number, seconds);
    std::optional<qint64> translationId =
        arguments_.translation ? arguments_.translation->numericId() : std::nullopt;
    if (!translationId) translationId = arguments_.translationId;

    Json payload = Json::object();
    payload["season"] = item.season;
    payload["episode"] = number;
    payload["seconds"] = seconds < 3 ? 0 : seconds;
    payload["translationId"] = orNull(translationId);
    payload["lockTranslation"] = arguments_.lockTranslation;
    if (forceReload) payload["forceReload"] = true;
    // A link the page may not frame is left out: the page keeps its frame.
    if (!url.isEmpty() && isAllowedKodikFrameUrl(url)) payload["url"] = url.toStdString();

    if (!webHost_) co_return false;
    try {
        const std::optional<QVariant> result =
            co_await runPageScript(pageCall("__kodikLoadEpisode", kodikScriptJson(payload)), kPageCallTimeout);
        if (!result) co_return std::nullopt;
        co_return readScriptBoolean(*result);
    } catch (const std::exception&) {
        co_return false;
    }
}

Task<void> KodikPlayerScreenState::sendPageCommand(QString method, Json extra, std::optional<double> volume) {
    method = method.trimmed();
    if (method.isEmpty() || pageFailed_ || tornDown_) co_return;
    Json arguments = extra.is_object() ? extra : Json::object();
    if (volume) arguments["volume"] = std::isfinite(*volume) ? std::clamp(*volume, 0.0, 1.0) : 1.0;
    co_await runIgnoringErrors(
        pageCall("__kodikApiCommand", kodikScriptJson(toJson(method)) + QStringLiteral(", ") + kodikScriptJson(arguments)),
        kPageCallTimeout);
}

Task<std::optional<QString>> KodikPlayerScreenState::readPageProgressState() {
    if (!webHost_) co_return std::nullopt;
    try {
        const std::optional<QVariant> result = co_await runPageScript(
            QStringLiteral("typeof window.__kodikGetProgressState === \"function\" ? "
                           "window.__kodikGetProgressState() : \"{}\";"),
            kPageCallTimeout);
        co_return unwrapScriptResult(result);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

Task<void> KodikPlayerScreenState::focusPlayerFrame() {
    if (pageFailed_ || tornDown_ || !webHost_) co_return;
    co_await runIgnoringErrors(pageCall("__kodikFocusIframe"), kPageCallTimeout);
}

Task<void> KodikPlayerScreenState::stopPlayback(bool unload) {
    timers_.hide.stop();
    playIntent_ = false;
    if (unload) {
        timers_.poll.stop();
        timers_.autoNext.stop();
    }
    timers_.adEnd.stop();
    timers_.adTimeout.stop();
    co_await stopPlaybackOn(webHost_, unload, kStopTimeout);
}

Task<void> KodikPlayerScreenState::stopPlaybackOn(QPointer<KodikWebHost> host, bool unload,
                                                  std::chrono::milliseconds timeout) {
    if (host) {
        try {
            co_await host->runScript(kStopScript.arg(unload ? QStringLiteral("true") : QStringLiteral("false")),
                                     timeout);
        } catch (const std::exception&) {
        }
    }
    if (!unload || !host) co_return;
    try {
        co_await clock::withTimeout(host->loadHtml(kodikBlankPageHtml(), QUrl()), timeout,
                                    QStringLiteral("blank page"));
    } catch (const std::exception&) {
    }
}

Task<void> KodikPlayerScreenState::applyInitialResume() {
    if (initialResumeApplied_ || pageFailed_) co_return;
    QPointer<KodikPlayerScreenState> self(this);
    const KodikPlayerScreenArguments& args = arguments_;

    std::optional<KodikWatchProgress> entry;
    if (!args.startFromBeginning && args.animeId > 0) {
        try {
            // Any stored entry: one with a position is among them, so a
            // first read that requires one would only read the store twice.
            entry = co_await loadKodikResumeEntry(args.animeId, false);
        } catch (const std::exception&) {
            entry.reset();
        }
        // Gone, failed meanwhile, or already applied by a call that read faster.
        if (!self || initialResumeApplied_ || pageFailed_) co_return;
    }

    qint64 episode = args.episode ? *args.episode : (entry && entry->episode ? *entry->episode : 0);
    qint64 season = args.season ? *args.season : (entry && entry->season ? *entry->season : 0);
    std::optional<KodikPlaylistItem> item;
    if (episode >= 1) item = urlRules().nearestPlaylistEntry(episode, season);
    const bool exact = !item || (item->holds(episode) && (season < 1 || season == item->season));
    qint64 seconds = 0;
    if (!args.startFromBeginning && exact) {
        seconds = args.startPositionSeconds ? *args.startPositionSeconds : (entry ? entry->positionSeconds : 0);
    }
    if (item) {
        season = item->season;
        if (!item->holds(episode)) episode = item->episode.number;
    }
    const std::optional<qint64> translationId = args.translationId ? args.translationId
                                                                   : (entry ? entry->translationId : std::nullopt);
    const QString translationTitle = !args.translationTitle.isEmpty() ? args.translationTitle
                                                                      : (entry ? entry->translationTitle : QString());

    if (!args.startFromBeginning && seconds > 2) {
        if (positionSeconds_ <= 2) positionSeconds_ = std::clamp<qint64>(seconds, 0, kMaxPageSeconds);
        if (durationSeconds_ < 1 && entry && entry->durationSeconds > 0) durationSeconds_ = entry->durationSeconds;
        if (episode_.value_or(0) < 1 && episode > 0) episode_ = episode;
        if (season_.value_or(0) < 1 && season > 0) season_ = season;
        positionHoldEnd_ = clock::steadyNow() + kPositionHold;
        emit changed();
    }
    initialResumeApplied_ = true;

    Json payload = Json::object();
    payload["seconds"] = seconds;
    payload["episode"] = episode;
    payload["season"] = season;
    payload["reset"] = args.startFromBeginning;
    payload["translationId"] = orNull(translationId);
    payload["translationTitle"] = translationTitle.toStdString();
    co_await runIgnoringErrors(pageCall("__kodikApplyInitialResume", kodikScriptJson(payload)), kPageCallTimeout);
}

Task<void> KodikPlayerScreenState::ensurePageAudio(int attempts) {
    if (pageFailed_ || tornDown_) co_return;
    if (audioBusy_) {
        audioAgain_ = true;
        co_return;
    }
    QPointer<KodikPlayerScreenState> self(this);
    audioBusy_ = true;
    try {
        for (;;) {
            if (std::exchange(audioAgain_, false)) {
                co_await clock::delay(220ms);
                if (!self) co_return;
            }
            const double volume = effectiveVolume();
            const int count = isTv_ ? 3 : std::clamp(attempts, 1, 4);
            for (int attempt = 0; attempt < count; ++attempt) {
                if (attempt > 0) {
                    co_await clock::delay(attempt == 1 ? 180ms : 420ms);
                    if (!self) co_return;
                }
                if (pageFailed_ || tornDown_) {
                    audioBusy_ = false;
                    audioAgain_ = false;
                    co_return;
                }
                co_await sendPageCommand(QStringLiteral("unmute"));
                if (!self) co_return;
                co_await sendPageCommand(QStringLiteral("volume"), Json::object(), volume);
                if (!self) co_return;
            }
            if (audioAgain_ && !tornDown_) continue;
            audioBusy_ = false;
            audioAgain_ = false;
            co_return;
        }
    } catch (...) {
        if (self) {
            audioBusy_ = false;
            audioAgain_ = false;
        }
        throw;
    }
}

Task<void> KodikPlayerScreenState::applyPageLayout() {
    if (!webHost_) co_return;
    co_await runIgnoringErrors(kLayoutScript, std::nullopt);
}

Task<QString> KodikPlayerScreenState::savedStorageSnapshot() {
    const KodikPlayerScreenArguments& args = arguments_;
    if (args.lockTranslation && args.translationId.value_or(0) > 0) co_return QString();
    const QString own = args.storageSnapshot.trimmed();
    if (!own.isEmpty()) co_return own;
    if (args.animeId <= 0) co_return QString();
    try {
        const std::optional<KodikWatchProgress> entry = co_await loadKodikResumeEntry(args.animeId, false);
        co_return entry ? entry->windowsStorageSnapshot.trimmed() : QString();
    } catch (const std::exception&) {
        co_return QString();
    }
}

}  // namespace quorvinel
