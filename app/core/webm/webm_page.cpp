#include "core/webm/webm_page.h"

#include "core/json.h"
#include "core/media_cache/preview_sources.h"
#include "core/webm/windows_webm_video_view_state.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

QString numberText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The page; the configuration replaces __CONFIG__. Events go out on the
// document, where the host's own script (in a world of its own, top frame
// only) picks them up.
const char kPageTemplate[] = R"HTML(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no">
<style>
html, body { margin: 0; padding: 0; width: 100%; height: 100%; overflow: hidden; background: transparent; }
#stage { position: fixed; inset: 0; display: flex; align-items: center; justify-content: center;
  overflow: hidden; background: transparent; }
video { width: 100%; height: 100%; object-fit: __FIT__; object-position: __POSITION__;
  background: transparent; display: block; }
</style>
</head>
<body>
<div id="stage"><video id="clip" preload="auto" playsinline webkit-playsinline disablepictureinpicture
  controlslist="nodownload noplaybackrate nofullscreen"></video></div>
<script>
(function () {
  "use strict";
  var config = __CONFIG__;
  var video = document.getElementById("clip");
  var started = false;
  function post(type, details) {
    try {
      var text = JSON.stringify({ type: type, details: details == null ? "" : String(details) });
      document.dispatchEvent(new CustomEvent("__EVENT__", { detail: text }));
    } catch (e) {}
  }
  function clampVolume(value) {
    var number = Number(value);
    if (typeof value !== "number" || !isFinite(number)) return 0.5;
    return Math.min(1, Math.max(0, number));
  }
  function applyState(next) {
    if (next) {
      if ("muted" in next) config.muted = !!next.muted;
      if ("volume" in next) config.volume = clampVolume(next.volume);
      if ("autoplay" in next) config.autoplay = !!next.autoplay;
      if ("looping" in next) config.looping = !!next.looping;
    }
    video.loop = !!config.looping;
    video.volume = clampVolume(config.volume);
    video.muted = !!config.muted;
  }
  function start() {
    applyState();
    if (!config.autoplay) {
      video.pause();
      post("ready");
      return;
    }
    var requested = { muted: config.muted, volume: config.volume, autoplay: config.autoplay, looping: config.looping };
    var attempt = video.play();
    if (!attempt || !attempt.then) { started = true; post("playing"); return; }
    attempt.then(function () { started = true; post("playing"); }, function () {
      // Audible autoplay may be refused: play muted, then ask again.
      video.muted = true;
      var retry = video.play();
      var mutedStart = function () {
        started = true;
        post("playing_muted");
        setTimeout(function () { applyState(requested); }, 250);
        setTimeout(function () { applyState(requested); }, 1200);
      };
      if (!retry || !retry.then) { mutedStart(); return; }
      retry.then(mutedStart, function (error) { post("media_error", error && error.message ? error.message : String(error)); });
    });
  }
  window.__quorvinelSetVideoState = function (next) {
    try {
      applyState(next);
      if (config.autoplay) start(); else video.pause();
    } catch (e) {}
  };
  video.addEventListener("loadedmetadata", function () { post("ready"); if (!started) start(); });
  video.addEventListener("loadeddata", function () { post("loadeddata"); if (!started) start(); });
  video.addEventListener("canplay", function () { post("canplay"); if (!started) start(); });
  video.addEventListener("playing", function () { post("playing"); });
  video.addEventListener("error", function () {
    var error = video.error;
    post("media_error", error ? "code=" + error.code + " message=" + (error.message || "") : "unknown");
  });
  function begin() {
    applyState();
    video.src = config.src;
    video.load();
    setTimeout(function () { if (!started) start(); }, 250);
    setTimeout(function () { post("ready_timeout"); }, 4500);
  }
  if (document.readyState === "complete") begin(); else window.addEventListener("load", begin);
})();
</script>
</body>
</html>
)HTML";

// The JSON dumper leaves these as they are; inside a script element they
// could end it ("</script>"), open a comment ("<!--") or end a line.
QString scriptSafe(const QString& json) {
    QString out;
    out.reserve(json.size() + 16);
    for (const QChar c : json) {
        switch (c.unicode()) {
        case u'<': out += QStringLiteral("\\u003c"); break;
        case u'>': out += QStringLiteral("\\u003e"); break;
        case u'&': out += QStringLiteral("\\u0026"); break;
        case 0x2028: out += QStringLiteral("\\u2028"); break;
        case 0x2029: out += QStringLiteral("\\u2029"); break;
        default: out += c;
        }
    }
    return out;
}

// Only the fixed texts reach the style sheet; the position is built from numbers.
QString cssSafe(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c == u'.' || c == u'%' || c == u' ' || c == u'-') out += c;
    }
    return out;
}

}  // namespace

const char kWebmPageEventName[] = "quorvinel-webm-event";

QString webmFitCss(WebmFit fit) {
    switch (fit) {
    case WebmFit::Fill: return QStringLiteral("fill");
    case WebmFit::Contain:
    case WebmFit::FitWidth:
    case WebmFit::FitHeight: return QStringLiteral("contain");
    case WebmFit::Cover: return QStringLiteral("cover");
    case WebmFit::None: return QStringLiteral("none");
    case WebmFit::ScaleDown: return QStringLiteral("scale-down");
    }
    return QStringLiteral("cover");
}

QString webmFitName(WebmFit fit) {
    switch (fit) {
    case WebmFit::Fill: return QStringLiteral("fill");
    case WebmFit::Contain: return QStringLiteral("contain");
    case WebmFit::Cover: return QStringLiteral("cover");
    case WebmFit::FitWidth: return QStringLiteral("fitWidth");
    case WebmFit::FitHeight: return QStringLiteral("fitHeight");
    case WebmFit::None: return QStringLiteral("none");
    case WebmFit::ScaleDown: return QStringLiteral("scaleDown");
    }
    return QStringLiteral("cover");
}

double webmPageVolume(double volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.5; }

QString webmPageConfigJson(const WebmPageRequest& request, const QString& clipAddress) {
    Json config = Json::object();
    config["src"] = clipAddress.toStdString();
    config["muted"] = request.muted;
    config["volume"] = webmPageVolume(request.volume);
    config["autoplay"] = request.autoplay;
    config["looping"] = request.looping;
    return scriptSafe(dumpJsonText(config));
}

QString webmPageHtml(const WebmPageRequest& request, const QString& clipAddress) {
    QString page = QString::fromUtf8(kPageTemplate);
    page.replace(QStringLiteral("__FIT__"), webmFitCss(request.fit));
    page.replace(QStringLiteral("__POSITION__"), cssSafe(request.objectPosition));
    page.replace(QStringLiteral("__EVENT__"), QString::fromLatin1(kWebmPageEventName));
    // Last: the configuration is outside text and must not be searched.
    page.replace(QStringLiteral("__CONFIG__"), webmPageConfigJson(request, clipAddress));
    return page;
}

QString webmPageFileKey(const WebmViewSettings& settings) {
    return QStringList{settings.source.trimmed(),
                       webmFitName(settings.fit),
                       numberText(settings.alignmentX) + u',' + numberText(settings.alignmentY),
                       boolText(settings.muted),
                       numberText(settings.volume),
                       boolText(settings.autoplay),
                       boolText(settings.looping)}
        .join(u'|');
}

QString webmPageFileName(const QString& key) {
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

std::optional<QUrl> writeWebmPageFile(const PreviewMediaSource& source, const WebmViewSettings& settings,
                                      const WebmPageRequest& request) {
    if (!source.isLocalFile) return std::nullopt;
    const QUrl uri(source.uri);
    const QString clip = uri.isLocalFile() ? uri.toLocalFile() : QString();
    if (clip.isEmpty()) return std::nullopt;
    const QFileInfo info(clip);
    if (!info.isFile() || info.size() <= 0) return std::nullopt;
    // The name comes from the hash alone, beside the clip.
    const QString path =
        info.absoluteFilePath() + QStringLiteral(".quorvinel_") + webmPageFileName(webmPageFileKey(settings)) +
        QStringLiteral(".html");
    const QByteArray text = webmPageHtml(request, QUrl::fromLocalFile(info.absoluteFilePath()).toString()).toUtf8();
    const QFileInfo existing(path);
    if (!(existing.isFile() && existing.size() == text.size())) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) return std::nullopt;
    }
    return QUrl::fromLocalFile(path);
}

}  // namespace quorvinel
