// The player's state as the page knows it; read by the screen's poll.
var progressState = {
  time: 0,
  duration: 0,
  episode: null,
  season: null,
  translationId: null,
  translationTitle: "",
  iframeUrl: playerUrl,
  playing: false,
  ended: false,
  volume: @INITIAL_VOLUME@,
  lastNonZeroVolume: @INITIAL_VOLUME@ > 0.001 ? @INITIAL_VOLUME@ : 1,
  muted: false,
  hotkeySequence: 0,
  hotkeyAction: "",
  hotkeyValue: null,
  hotkeyOriginEpisode: null,
  hotkeyOriginSeason: null,
  restorePending: false,
  restoreTargetTranslationId: null,
  restoreTargetTranslationTitle: "",
  storageSnapshot: "",
  updatedAt: 0
};

var initialVolume = @INITIAL_VOLUME@;
// Larger texts are dropped before parsing; no player message comes near it.
var maxMessageTextLength = 256 * 1024;
var maxHoldPauseTimers = 64;
var hiderStyleId = "quorvinel-tv-kodik-native-controls-hider";

function now() { return Date.now(); }

var bridgeStartedAt = now();
// When the player last reported where it stands: the resume writes the
// saved position into the state before the player has said anything.
var lastPlayerTimeAt = 0;
var autoplayHoldUntil = windowsNeedsAutoplayHold ? bridgeStartedAt + (windowsNeedsResumeSeek ? 24000 : 11800) : 0;
var delayedPlayBurstTimer = null;
var autoplayPauseTimers = [];
var userPlaybackIntent = "";
var userPlaybackIntentAt = 0;
var externalUserGestureAt = 0;
var lastKodikAdState = false;
var kodikAdDetectionTimer = null;
var windowsDomTranslationRestoreAccepted = false;
var windowsTranslationRestoreStopped = false;
var windowsTranslationRestoreStopReason = "";
var lastUserGestureAt = 0;
var currentEpisodeEventCount = 0;
var acceptedTranslationEventCount = 0;
var manualTranslationSwitchCandidate = {
  time: 0, episode: null, season: null, translationId: null, translationTitle: "",
  playing: false, at: 0, reason: "", voiceLike: false
};
var manualTranslationSwitchResume = {
  active: false, target: 0, startedAt: 0, lastSeekAt: 0, attempts: 0, wasPlaying: false, timer: null, generation: 0
};

// ---- small functions ----

function own(object, name) {
  return object !== null && typeof object === "object" && Object.prototype.hasOwnProperty.call(object, name);
}

function isPlainObject(value) {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

// Null, "" and booleans are no number here (Number() makes them 0 or 1): a
// time report without a time must not put the player back at 0:00.
function finiteNumber(value) {
  if (value === null || value === undefined || value === "" || typeof value === "boolean") return null;
  var number = Number(value);
  return isFinite(number) ? number : null;
}

function isTrueFlag(value) {
  return value === true || String(value).toLowerCase() === "true";
}

function textOf(value) {
  return value === null || value === undefined ? "" : String(value);
}

function frame() {
  try { return document.getElementById("kodik"); } catch (e) { return null; }
}

function frameWindow() {
  try { var f = frame(); return f ? f.contentWindow : null; } catch (e) { return null; }
}

// The frame's document when it is of this page's origin, else null.
function frameDocument() {
  try {
    var f = frame();
    if (!f) return null;
    var doc = f.contentDocument;
    if (!doc || !doc.documentElement) return null;
    return doc;
  } catch (e) {
    return null;
  }
}

function postToApp(key, value) {
  var text;
  try {
    text = JSON.stringify({ key: key, value: value === undefined || value === null ? {} : value });
  } catch (e) {
    return false;
  }
  var sent = false;
  try {
    if (window.QuorvinelKodik && typeof window.QuorvinelKodik.postMessage === "function") {
      window.QuorvinelKodik.postMessage(text);
      sent = true;
    }
  } catch (e) {}
  try {
    if (window.chrome && window.chrome.webview && typeof window.chrome.webview.postMessage === "function") {
      window.chrome.webview.postMessage(text);
      sent = true;
    }
  } catch (e) {}
  return sent;
}

function postToFrame(message) {
  try {
    var target = frameWindow();
    if (!target) return false;
    target.postMessage(message, "*");
    return true;
  } catch (e) {
    return false;
  }
}

function postKodikApiMethod(method, extra) {
  try {
    if (!method || !frame() || !frameWindow()) return false;
    var value = { method: String(method) };
    if (isPlainObject(extra)) {
      for (var name in extra) {
        // The command stays the one asked for, whatever the fields carry.
        if (own(extra, name) && name !== "method") value[name] = extra[name];
      }
    }
    return postToFrame({ key: "kodik_player_api", value: value });
  } catch (e) {
    return false;
  }
}

function focusIframe() {
  try {
    try {
      document.body.focus({ preventScroll: true });
    } catch (e) {
      try { document.body.focus(); } catch (e2) {}
    }
    var f = frame();
    if (!f) return false;
    try { f.setAttribute("tabindex", "0"); } catch (e) {}
    try { f.focus({ preventScroll: true }); } catch (e) { try { f.focus(); } catch (e2) {} }
    try { if (f.contentWindow) f.contentWindow.focus(); } catch (e) {}
    return true;
  } catch (e) {
    return false;
  }
}

function asNumber(value) {
  try {
    if (own(value, "time")) value = value.time;
    return finiteNumber(value);
  } catch (e) {
    return null;
  }
}

function readTranslation(value) {
  try {
    if (!isPlainObject(value)) return { id: null, title: "" };
    var id = finiteNumber(value.id);
    return { id: id === null ? null : Math.round(id), title: textOf(value.title) };
  } catch (e) {
    return { id: null, title: "" };
  }
}

function normalizeTranslationTitle(title) {
  try { return textOf(title).trim().toLowerCase(); } catch (e) { return ""; }
}

function translationMatchesValue(id, title, targetId, targetTitle) {
  try {
    var target = finiteNumber(targetId);
    var number = finiteNumber(id);
    if (target !== null && target > 0 && number !== null && Math.round(number) === Math.round(target)) return true;
    var normalizedTarget = normalizeTranslationTitle(targetTitle);
    return normalizedTarget !== "" && normalizedTarget === normalizeTranslationTitle(title);
  } catch (e) {
    return false;
  }
}

function savedTranslationMatches(targetId, targetTitle) {
  try {
    var target = finiteNumber(targetId);
    if ((target === null || target <= 0) && normalizeTranslationTitle(targetTitle) === "") return true;
    return translationMatchesValue(progressState.translationId, progressState.translationTitle, targetId, targetTitle);
  } catch (e) {
    return false;
  }
}

// A frame whose new page has not committed yet still shows "about:blank":
// its src is the address it is loading.
function currentFrameUrl() {
  try {
    var w = frameWindow();
    if (w) {
      try {
        var href = w.location.href;
        if (href && href !== "about:blank") return href;
      } catch (e) {}
    }
    var f = frame();
    if (f && f.src) return f.src;
  } catch (e) {}
  return playerUrl;
}

function maybeMarkEndedByPosition() {
  try {
    var duration = progressState.duration;
    var time = progressState.time;
    if (duration >= 30 && time > 0 && time >= duration - 4) {
      progressState.ended = true;
      progressState.playing = false;
      progressState.time = Math.round(duration);
      progressState.updatedAt = now();
    }
  } catch (e) {}
}

// ---- host tests ----

function stripWww(host) {
  try {
    var lower = textOf(host).toLowerCase();
    return lower.indexOf("www.") === 0 ? lower.substring(4) : lower;
  } catch (e) {
    return "";
  }
}

function sameHostFamily(left, right) {
  try {
    var a = stripWww(left);
    var b = stripWww(right);
    if (!a || !b) return false;
    if (a === b) return true;
    return a.slice(-(b.length + 1)) === "." + b || b.slice(-(a.length + 1)) === "." + a;
  } catch (e) {
    return false;
  }
}

function isKodikPlayerPath(path) {
  try {
    var lower = textOf(path).toLowerCase() || "/";
    if (lower === "/") return true;
    var starts = ["/serial/", "/season/", "/seria/", "/movie/", "/film/", "/anime/", "/video/"];
    for (var i = 0; i < starts.length; i++) {
      if (lower.indexOf(starts[i]) === 0) return true;
    }
    return lower.indexOf("/player/") >= 0;
  } catch (e) {
    return false;
  }
}

// A host of the player service: one of the allowed domains or below one,
// whole labels only.
function isAllowedPlayerHost(host) {
  try {
    var key = textOf(host).toLowerCase();
    if (key.slice(-1) === ".") key = key.slice(0, -1);
    if (!key) return false;
    for (var i = 0; i < allowedPlayerDomains.length; i++) {
      var domain = textOf(allowedPlayerDomains[i]).toLowerCase();
      if (!domain) continue;
      if (key === domain || key.slice(-(domain.length + 1)) === "." + domain) return true;
    }
    return false;
  } catch (e) {
    return false;
  }
}

// Where the frame may be pointed: https on a player host, plain http only on
// a "*.localhost" one (the same rule the screen applies to the first URL).
function isAllowedFrameUrl(raw) {
  try {
    var url = new URL(textOf(raw));
    var scheme = url.protocol.toLowerCase();
    var host = url.hostname.toLowerCase();
    if (!isAllowedPlayerHost(host)) return false;
    if (scheme === "https:") return true;
    return scheme === "http:" && /\.localhost\.?$/.test(host);
  } catch (e) {
    return false;
  }
}

// Messages are taken only from the player frame and its own nested frames:
// an http(s) origin on a player host. An ad frame elsewhere could otherwise
// fake gestures, hotkeys, links, ads and state.
function isTrustedOrigin(origin) {
  try {
    var url = new URL(textOf(origin));
    if (url.protocol !== "http:" && url.protocol !== "https:") return false;
    return isAllowedPlayerHost(url.hostname);
  } catch (e) {
    return false;
  }
}

function playerBaseUrl() {
  try { return playerUrl || String(location.href); } catch (e) { return playerUrl; }
}

function isLikelyExternalUrl(raw) {
  try {
    var text = textOf(raw).trim();
    if (!text) return false;
    var url;
    try {
      url = new URL(text, playerBaseUrl());
    } catch (e) {
      var scheme = /^([a-z][a-z0-9+.\-]*):/i.exec(text);
      if (!scheme) return false;
      var name = scheme[1].toLowerCase();
      return name !== "about" && name !== "data" && name !== "javascript";
    }
    var protocol = url.protocol.replace(/:$/, "").toLowerCase();
    if (!protocol || protocol === "about" || protocol === "data" || protocol === "javascript") return false;
    if (protocol !== "http" && protocol !== "https") return true;
    if (!url.hostname) return false;
    if (url.href === playerUrl) return false;
    var playerHost = "";
    try { playerHost = new URL(playerUrl).hostname; } catch (e) {}
    return !sameHostFamily(url.hostname, playerHost) || !isKodikPlayerPath(url.pathname);
  } catch (e) {
    return false;
  }
}

function resolvedUrl(raw, base) {
  try { return new URL(textOf(raw).trim(), base || playerBaseUrl()).href; } catch (e) { return textOf(raw); }
}

function postExternalUrl(raw, base) {
  try {
    if (!isLikelyExternalUrl(raw)) return false;
    return postToApp("quorvinel_kodik_external_url", { url: resolvedUrl(raw, base), at: now() });
  } catch (e) {
    return false;
  }
}

// ---- gestures ----

function markExternalUserGesture(source) {
  try {
    externalUserGestureAt = now();
    postToApp("quorvinel_kodik_user_gesture", { source: source || "wrapper", at: externalUserGestureAt });
  } catch (e) {}
}

function hasRecentExternalGesture(maxAgeMs) {
  try {
    var limit = finiteNumber(maxAgeMs);
    if (limit === null) limit = 4200;
    return externalUserGestureAt > 0 && now() - externalUserGestureAt <= limit;
  } catch (e) {
    return false;
  }
}

// The data of a gesture: client position and the target's text, from an
// event of this page or from the bridge's report of one in the frame.
function gestureData(eventOrValue) {
  var data = { x: null, y: null, text: "", type: "" };
  try {
    if (!eventOrValue) return data;
    if (typeof eventOrValue.type === "string" && typeof eventOrValue.preventDefault === "function") {
      var point = eventOrValue.touches && eventOrValue.touches.length ? eventOrValue.touches[0] : eventOrValue;
      data.x = finiteNumber(point.clientX);
      data.y = finiteNumber(point.clientY);
      data.type = eventOrValue.type;
      try {
        var target = eventOrValue.target;
        data.text = textOf(target && target.nodeType === 1 ? (target.innerText || target.textContent) : "").trim().substring(0, 160);
      } catch (e) {}
    } else if (isPlainObject(eventOrValue)) {
      data.x = finiteNumber(eventOrValue.x);
      data.y = finiteNumber(eventOrValue.y);
      data.text = textOf(eventOrValue.text).trim();
      data.type = textOf(eventOrValue.type || eventOrValue.source);
    }
  } catch (e) {}
  return data;
}

var voiceSwitchSkipPattern = /(серия|серии|дальше|назад|качество|quality|720|1080|480|play|pause|fullscreen|полный)/i;

// The voice-over selector sits at the top left of the player.
function gestureLooksLikeVoiceSwitch(data) {
  try {
    var x = data.x;
    var y = data.y;
    var text = textOf(data.text).trim();
    if (text && !voiceSwitchSkipPattern.test(text) && y !== null && y >= 0 && y <= 210 && (x === null || x <= 650)) {
      return true;
    }
    return x !== null && y !== null && y >= 0 && y <= 115 && x >= 55 && x <= 620;
  } catch (e) {
    return false;
  }
}

function rememberManualTranslationSwitchCandidate(data) {
  try {
    if (progressState.restorePending || !(progressState.time > 5)) return;
    var previous = manualTranslationSwitchCandidate;
    var voiceLike = gestureLooksLikeVoiceSwitch(data) ||
      (previous.voiceLike === true && previous.at > 0 && now() - previous.at <= 8000);
    manualTranslationSwitchCandidate = {
      time: Math.round(progressState.time),
      episode: progressState.episode,
      season: progressState.season,
      translationId: progressState.translationId,
      translationTitle: progressState.translationTitle,
      playing: progressState.playing,
      at: now(),
      reason: "gesture",
      voiceLike: voiceLike
    };
  } catch (e) {}
}

function markUserGesture(eventOrValue) {
  try {
    lastUserGestureAt = now();
    if (disableTranslationUrlFallback) rememberManualTranslationSwitchCandidate(gestureData(eventOrValue));
  } catch (e) {}
}

function gestureSeenWithin(ms) {
  return lastUserGestureAt > 0 && now() - lastUserGestureAt <= ms;
}

// Keeps the player's first default voice-over from overwriting the saved one.
function shouldAcceptTranslationEvent(translation) {
  try {
    if (!disableTranslationUrlFallback) return true;
    if (!hasRestoreTarget()) return true;
    var reported = isPlainObject(translation) ? translation : {};
    if (translationMatchesValue(reported.id, reported.title, progressState.restoreTargetTranslationId,
                                progressState.restoreTargetTranslationTitle)) {
      return true;
    }
    var age = now() - bridgeStartedAt;
    if (gestureSeenWithin(9000) && age > 2200 && currentEpisodeEventCount > 1) return true;
    return age >= 15000;
  } catch (e) {
    return true;
  }
}

function hasVoice(voice) {
  var id = finiteNumber(voice && voice.id);
  return (id !== null && id > 0) || normalizeTranslationTitle(voice && voice.title) !== "";
}

function voicesDiffer(left, right) {
  var a = finiteNumber(left.id);
  var b = finiteNumber(right.id);
  if (a !== null && a > 0 && b !== null && b > 0) return Math.round(a) !== Math.round(b);
  var at = normalizeTranslationTitle(left.title);
  var bt = normalizeTranslationTitle(right.title);
  if (at && bt) return at !== bt;
  return hasVoice(left) && hasVoice(right);
}

// Unknown or non-positive numbers match anything.
function looselyEqual(left, right) {
  var a = finiteNumber(left);
  var b = finiteNumber(right);
  if (a === null || b === null || a <= 0 || b <= 0) return true;
  return Math.round(a) === Math.round(b);
}

function candidateIsFresh() {
  var c = manualTranslationSwitchCandidate;
  return c.at > 0 && now() - c.at <= 18000;
}

function maybeResumeAfterManualTranslationSwitch(previous, next) {
  try {
    if (!disableTranslationUrlFallback || progressState.restorePending) return false;
    if (!isPlainObject(previous) || !isPlainObject(next)) return false;
    if (!hasVoice(previous) || !hasVoice(next) || !voicesDiffer(previous, next)) return false;
    if (!gestureSeenWithin(12000)) return false;
    var c = manualTranslationSwitchCandidate;
    if (!(c.time > 5) || !candidateIsFresh()) return false;
    if (!looselyEqual(c.episode, next.episode) || !looselyEqual(previous.episode, next.episode) ||
        !looselyEqual(c.season, next.season)) {
      return false;
    }
    return startManualTranslationSwitchResume(c.time, c.playing || progressState.playing);
  } catch (e) {
    return false;
  }
}

function maybeResumeAfterWindowsVoiceTimeReset(previousTime, nextTime) {
  try {
    if (!disableTranslationUrlFallback || progressState.restorePending || progressState.ended) return false;
    var c = manualTranslationSwitchCandidate;
    if (!c.voiceLike || !gestureSeenWithin(12000) || !candidateIsFresh()) return false;
    var before = finiteNumber(previousTime);
    var after = finiteNumber(nextTime);
    if (before === null || after === null || !(before > 8) || !(after <= 3) || !(c.time > 8)) return false;
    if (!looselyEqual(c.episode, progressState.episode)) return false;
    return startManualTranslationSwitchResume(c.time, c.playing || progressState.playing);
  } catch (e) {
    return false;
  }
}

function postWindowsManualSeekToFrame(generation, seconds, play) {
  try {
    var rounded = Math.round(finiteNumber(seconds) || 0);
    if (rounded <= 2) return false;
    return postToFrame({
      key: "quorvinel_kodik_manual_seek",
      value: { generation: generation, seconds: rounded, play: !!play, durationMs: 1800, ts: now() }
    });
  } catch (e) {
    return false;
  }
}

function positionWithin(time, target) {
  var t = finiteNumber(time);
  if (t === null) return false;
  return Math.abs(t - target) <= 4 || (t - target >= 0 && t - target <= 9);
}

function stopManualTranslationSwitchResume() {
  try {
    var resume = manualTranslationSwitchResume;
    if (resume.timer !== null) clearInterval(resume.timer);
    resume.timer = null;
    resume.active = false;
    progressState.restorePending = false;
    progressState.updatedAt = now();
  } catch (e) {}
}

function startManualTranslationSwitchResume(target, wasPlaying) {
  try {
    var rounded = Math.round(finiteNumber(target) || 0);
    if (rounded <= 5) return false;
    var running = manualTranslationSwitchResume;
    if (running.active && Math.abs(running.target - rounded) <= 3) return false;
    if (running.active) stopManualTranslationSwitchResume();
    var state = {
      active: true, target: rounded, startedAt: now(), lastSeekAt: 0, attempts: 0, wasPlaying: !!wasPlaying,
      timer: null, generation: running.generation + 1
    };
    manualTranslationSwitchResume = state;
    progressState.restorePending = true;
    cancelDelayedPlayBurst();
    cancelAutoplayPauses();
    postKodikApiMethod("pause");
    function current() { return manualTranslationSwitchResume === state && state.active; }
    function after(delay, fn) {
      setTimeout(function () { try { if (current()) fn(); } catch (e) {} }, delay);
    }
    function tick() {
      if (!current()) return;
      if (positionWithin(progressState.time, state.target)) {
        if (state.wasPlaying) {
          postKodikApiMethod("play");
          postWindowsManualSeekToFrame(state.generation, state.target, true);
          setTimeout(function () { try { postKodikApiMethod("play"); } catch (e) {} }, 420);
        } else {
          postKodikApiMethod("pause");
          postWindowsManualSeekToFrame(state.generation, state.target, false);
        }
        stopManualTranslationSwitchResume();
        return;
      }
      if (now() - state.startedAt >= 13000) {
        if (state.wasPlaying) postKodikApiMethod("play");
        stopManualTranslationSwitchResume();
        return;
      }
      if (state.attempts >= 20 || (state.lastSeekAt > 0 && now() - state.lastSeekAt < 620)) return;
      state.attempts += 1;
      state.lastSeekAt = now();
      var playNow = state.wasPlaying && state.attempts >= 2;
      postKodikApiMethod("pause");
      postKodikApiMethod("seek", { seconds: state.target });
      postWindowsManualSeekToFrame(state.generation, state.target, playNow);
      after(260, function () {
        postKodikApiMethod("seek", { seconds: state.target });
        postWindowsManualSeekToFrame(state.generation, state.target, playNow);
      });
      if (playNow) {
        after(180, function () { postKodikApiMethod("play"); });
        after(780, function () { postKodikApiMethod("play"); });
      } else {
        after(180, function () { postKodikApiMethod("pause"); });
      }
    }
    state.timer = setInterval(function () { try { tick(); } catch (e) {} }, 430);
    [180, 680, 1450, 2600].forEach(function (delay) {
      setTimeout(function () { try { tick(); } catch (e) {} }, delay);
    });
    return true;
  } catch (e) {
    return false;
  }
}

// ---- controls hider ----

var hiderSelectors = (function () {
  var list = [
    ".vjs-big-play-button", ".vjs-control-bar", ".vjs-loading-spinner", ".vjs-play-control", ".vjs-poster",
    ".jw-display", ".jw-display-icon-container", ".jw-icon-display", ".jw-controls", ".jw-button-container",
    ".jw-settings-menu", ".jw-slider-time", ".jw-text-elapsed", ".jw-text-duration", ".jw-nextup-container",
    ".jw-related", ".jw-logo",
    ".plyr__control--overlaid", ".plyr__controls", ".mejs__overlay-play", ".mejs__controls",
    ".mejs__overlay-button", ".mejs__button", ".mejs__time",
    ".fp-large-play-button", ".fp-ui .fp-play", ".fp-controls",
    "#play_button", "#play", "#pause", ".play_button", ".pause_button", ".button_play", ".button_pause",
    ".big-play-button", ".center-play", ".center_play", ".center-pause", ".center_pause", ".middle-play",
    ".middle_play", ".poster-play", ".poster_play"
  ];
  var fragments = ["big-play", "center-play", "middle-play", "center_pause", "big_pause", "display-icon",
    "play-button", "play_button", "pause-button", "pause_button", "player-controls", "video-controls",
    "control-bar", "controls-bar", "overlay-play", "overlay_pause", "poster_button"];
  for (var i = 0; i < fragments.length; i++) list.push("[class*=\"" + fragments[i] + "\"]");
  var loose = ["quality", "settings", "fullscreen"];
  for (var j = 0; j < loose.length; j++) list.push("[class*=\"" + loose[j] + "\" i]");
  var labels = ["Play", "Pause", "Воспроизвести", "Пауза"];
  for (var k = 0; k < labels.length; k++) {
    list.push("[aria-label*=\"" + labels[k] + "\"]");
    list.push("[title*=\"" + labels[k] + "\"]");
  }
  return list;
})();

var hiderStyleText = hiderSelectors.join(",") +
  "{opacity:0!important;visibility:hidden!important;display:none!important;pointer-events:none!important}";

function hiderStyleElement(doc) {
  try { return doc ? doc.getElementById(hiderStyleId) : null; } catch (e) { return null; }
}

function installKodikNativeControlsHider() {
  try {
    if (!hideNativeKodikControls) return false;
    var doc = frameDocument();
    if (!doc) return false;
    var style = hiderStyleElement(doc);
    if (!style) {
      style = doc.createElement("style");
      style.id = hiderStyleId;
      (doc.head || doc.documentElement).appendChild(style);
    }
    if (style.textContent !== hiderStyleText) style.textContent = hiderStyleText;
    try { style.disabled = lastKodikAdState; } catch (e) {}
    return true;
  } catch (e) {
    return false;
  }
}

function setHiderEnabled(enabled) {
  try {
    var style = hiderStyleElement(frameDocument());
    if (style) style.disabled = !enabled;
  } catch (e) {}
}

// ---- external links ----

function installKodikExternalHooks() {
  try {
    var w = frameWindow();
    var doc = frameDocument();
    if (!w || !doc) return false;
    if (!w.__quorvinelKodikExternalOpenHooked) {
      w.__quorvinelKodikExternalOpenHooked = true;
      var replacedOpen = w.open;
      w.open = function (url) {
        try {
          if (isLikelyExternalUrl(url)) {
            if (hasRecentExternalGesture(5200)) postExternalUrl(url, String(w.location.href));
            return null;
          }
          return replacedOpen.apply(w, arguments);
        } catch (e) {
          return null;
        }
      };
    }
    if (!doc.__quorvinelKodikExternalClickHooked) {
      doc.__quorvinelKodikExternalClickHooked = true;
      ["click", "touchstart", "pointerdown"].forEach(function (name) {
        doc.addEventListener(name, function (event) {
          try {
            markExternalUserGesture("iframe_" + name);
            if (name !== "click") return;
            var node = event.target;
            while (node && !(node.tagName && String(node.tagName).toLowerCase() === "a" && node.getAttribute("href"))) {
              node = node.parentNode;
            }
            if (!node) return;
            var href = node.getAttribute("href");
            if (!isLikelyExternalUrl(href)) return;
            event.preventDefault();
            event.stopPropagation();
            postExternalUrl(href, String(w.location.href));
          } catch (e) {}
        }, true);
      });
    }
    return true;
  } catch (e) {
    return false;
  }
}

// ---- ad detection ----

var adClassPattern = /(preroll|pre-roll|pre_roll|advert|advertising|ad_show|ad-show|ad_active|ad-active|ads-active|ads-mode|admode|jw-flag-ads|jw-ad-active|vjs-ad-playing|vjs-ad|ima-|vast|adfox|yandex)/;
var adNodeSelector = [
  ".jw-flag-ads", ".jw-ad-active", ".jw-ad", ".jw-ad-overlay", ".jw-ad-container",
  ".vjs-ad-playing", ".vjs-ad", ".vjs-ad-overlay", ".vjs-ima3-ad-container", ".vjs-ima-ad-container",
  ".ima-ad-container", ".ima-controls-div", ".ima-companion-div", ".ad-container", ".ads-container",
  ".advert", ".advertising", ".preroll", ".pre-roll", ".pre_roll",
  "[class*=\"preroll\"]", "[id*=\"preroll\"]", "[class*=\"advert\"]", "[id*=\"advert\"]",
  "[class*=\"vast\"]", "[id*=\"vast\"]", "[class*=\"adfox\"]", "[id*=\"adfox\"]",
  "[class*=\"ad-overlay\"]", "[class*=\"ima-\"]"
].join(",");
var adSkipCandidateSelector = [
  "button", "a", "[role=\"button\"]", "[onclick]", "[aria-label]", "[title]", "[data-tooltip]", "[data-title]",
  "[class*=\"skip\"]", "[id*=\"skip\"]", "[class*=\"advert\"]", "[class*=\"preroll\"]"
].join(",");
var adSkipTextPattern = /(пропустить.{0,32}реклам|реклам.{0,32}пропустить|skip.{0,32}ad|ad.{0,32}skip|skip.{0,32}advert|advert.{0,32}skip|skip.{0,32}preroll|preroll.{0,32}skip)/i;

function isVisibleElement(element, view) {
  try {
    var style = view.getComputedStyle(element);
    if (!style || style.display === "none" || style.visibility === "hidden") return false;
    var opacity = parseFloat(style.opacity);
    if (isFinite(opacity) && opacity <= 0.05) return false;
    var box = element.getBoundingClientRect();
    return box.width > 20 || box.height > 20;
  } catch (e) {
    return false;
  }
}

function classText(element) {
  try {
    if (!element) return "";
    var name = element.className;
    if (name && typeof name === "object" && "baseVal" in name) name = name.baseVal;
    return textOf(name).toLowerCase();
  } catch (e) {
    return "";
  }
}

function signalText(element) {
  var parts = [];
  ["title", "aria-label", "data-tooltip", "data-title", "data-testid"].forEach(function (name) {
    try { var v = element.getAttribute(name); if (v) parts.push(v); } catch (e) {}
  });
  parts.push(classText(element));
  try { parts.push(textOf(element.id)); } catch (e) {}
  try { parts.push(textOf(element.textContent)); } catch (e) {}
  return parts.join(" ").toLowerCase();
}

// The ad state of a readable frame: null when it cannot be read.
function readKodikAdState() {
  var doc = frameDocument();
  var view = frameWindow();
  if (!doc || !view) return null;
  var result = { active: false, source: "iframe_dom" };
  try {
    var candidates = doc.querySelectorAll(adSkipCandidateSelector);
    var limit = Math.min(candidates.length, 240);
    for (var i = 0; i < limit; i++) {
      var element = candidates[i];
      if (adSkipTextPattern.test(signalText(element)) && isVisibleElement(element, view)) {
        return { active: true, source: "ad_skip_button" };
      }
    }
  } catch (e) {}
  try {
    var nodes = doc.querySelectorAll(adNodeSelector);
    for (var j = 0; j < nodes.length; j++) {
      if (isVisibleElement(nodes[j], view)) return { active: true, source: "ad_node" };
    }
  } catch (e) {}
  try {
    var classes = classText(doc.body) + " " + classText(doc.documentElement);
    if (adClassPattern.test(classes)) return { active: true, source: "ad_class" };
  } catch (e) {}
  return result;
}

function emitKodikAdState(active, source) {
  try {
    var at = now();
    var name = source || "iframe_dom";
    if (active === lastKodikAdState) {
      if (active) {
        postToApp("kodik_player_ad_start", { source: name + "_heartbeat", active: true, heartbeat: true, at: at });
      }
      return;
    }
    lastKodikAdState = !!active;
    postToApp(active ? "kodik_player_ad_start" : "kodik_player_ad_end", { source: name, active: !!active, at: at });
  } catch (e) {}
}

function detectKodikAdState() {
  try {
    var state = readKodikAdState();
    if (!state) return false;
    setHiderEnabled(!state.active);
    emitKodikAdState(state.active, state.source);
    return state.active;
  } catch (e) {
    return false;
  }
}

function scheduleKodikAdStateDetection(delay) {
  try {
    if (kodikAdDetectionTimer !== null) return;
    var wait = finiteNumber(delay);
    wait = Math.max(700, wait === null ? 1200 : wait);
    kodikAdDetectionTimer = setTimeout(function () {
      kodikAdDetectionTimer = null;
      try { detectKodikAdState(); } catch (e) {}
    }, wait);
  } catch (e) {}
}

function startKodikAdWatchers() {
  try {
    var doc = frameDocument();
    if (!doc) return false;
    if (!doc.__quorvinelKodikAdObserverInstalled) {
      var view = frameWindow();
      var Observer = (view && view.MutationObserver) || window.MutationObserver;
      if (Observer) {
        var observer = new Observer(function () {
          try { scheduleKodikAdStateDetection(1300); } catch (e) {}
        });
        observer.observe(doc.documentElement, {
          childList: true, subtree: true, attributes: true,
          attributeFilter: ["class", "style", "aria-label", "title", "data-tooltip", "data-title"]
        });
        doc.__quorvinelKodikAdObserverInstalled = true;
      }
    }
    detectKodikAdState();
    return true;
  } catch (e) {
    return false;
  }
}

function installFrameHelpers() {
  try { installKodikNativeControlsHider(); } catch (e) {}
  try { installKodikExternalHooks(); } catch (e) {}
  try { startKodikAdWatchers(); } catch (e) {}
}

// ---- audio ----

function ensureKodikAudioEnabled() {
  try {
    var volume = finiteNumber(progressState.lastNonZeroVolume);
    if (volume === null) volume = finiteNumber(progressState.volume);
    if (volume === null || volume <= 0.001) volume = finiteNumber(initialVolume);
    if (volume === null || volume <= 0.001) volume = 1;
    volume = Math.min(1, Math.max(0.05, volume));
    progressState.volume = volume;
    progressState.lastNonZeroVolume = volume;
    progressState.muted = false;
    postKodikApiMethod("unmute");
    postKodikApiMethod("volume", { volume: volume });
    return true;
  } catch (e) {
    return false;
  }
}

function scheduleKodikAudioEnableBurst() {
  [80, 320, 700, 1300, 2300, 3800, 5600].forEach(function (delay) {
    setTimeout(function () { try { ensureKodikAudioEnabled(); } catch (e) {} }, delay);
  });
}

// ---- autoplay hold ----

function extendAutoplayHold(ms) {
  try {
    if (!disableTranslationUrlFallback) return;
    var until = now() + (finiteNumber(ms) || 0);
    if (until > autoplayHoldUntil) autoplayHoldUntil = until;
  } catch (e) {}
}

function autoplayIsHeld() {
  try { return disableTranslationUrlFallback && now() < autoplayHoldUntil; } catch (e) { return false; }
}

function cancelAutoplayPauses() {
  try {
    for (var i = 0; i < autoplayPauseTimers.length; i++) clearTimeout(autoplayPauseTimers[i]);
  } catch (e) {}
  autoplayPauseTimers = [];
}

function cancelDelayedPlayBurst() {
  try { if (delayedPlayBurstTimer !== null) clearTimeout(delayedPlayBurstTimer); } catch (e) {}
  delayedPlayBurstTimer = null;
}

function releaseAutoplayHold() {
  try {
    if (!disableTranslationUrlFallback) return;
    autoplayHoldUntil = 0;
    cancelDelayedPlayBurst();
    cancelAutoplayPauses();
  } catch (e) {}
}

function scheduleAutoplayPause(delay) {
  try {
    var handle = setTimeout(function () {
      try { postKodikApiMethod("pause"); } catch (e) {}
    }, delay);
    autoplayPauseTimers.push(handle);
    // The oldest handle is forgotten: its pause still fires.
    while (autoplayPauseTimers.length > maxHoldPauseTimers) autoplayPauseTimers.shift();
  } catch (e) {}
}

var holdPausePoints = [0, 160, 420, 820, 1400, 2300, 3400, 4700, 6100, 8000, 10000, 12500, 15000, 18000, 21500, 23800];

function pauseDuringAutoplayHold(durationMs) {
  try {
    if (!disableTranslationUrlFallback) return;
    var total = finiteNumber(durationMs);
    if (total === null) total = 3600;
    total = Math.min(24000, Math.max(600, total));
    for (var i = 0; i < holdPausePoints.length; i++) {
      if (holdPausePoints[i] <= total) scheduleAutoplayPause(holdPausePoints[i]);
    }
  } catch (e) {}
}

function setPlaybackIntent(intent) {
  userPlaybackIntent = intent;
  userPlaybackIntentAt = now();
}

function userPausedRecently() {
  return userPlaybackIntent === "pause" && now() - userPlaybackIntentAt < 15000;
}

function schedulePlayBurst() {
  try {
    if (userPausedRecently()) return;
    if (autoplayIsHeld()) {
      if (delayedPlayBurstTimer === null) {
        delayedPlayBurstTimer = setTimeout(function () {
          delayedPlayBurstTimer = null;
          try { schedulePlayBurst(); } catch (e) {}
        }, Math.max(120, autoplayHoldUntil - now() + 160));
      }
      return;
    }
    [0, 260, 700, 1400, 2400, 3600].forEach(function (delay) {
      setTimeout(function () {
        try {
          // A pause asked for after the burst began wins over its later steps.
          if (userPausedRecently() || autoplayIsHeld()) return;
          focusIframe();
          ensureKodikAudioEnabled();
          postKodikApiMethod("play");
        } catch (e) {}
      }, delay);
    });
  } catch (e) {}
}

function schedulePlayBurstAfter(delay) {
  setTimeout(function () { try { schedulePlayBurst(); } catch (e) {} }, delay);
}

function startPlayback() {
  try { schedulePlayBurst(); } catch (e) {}
  return true;
}

// ---- restore state ----

function hasRestoreTarget() {
  var id = finiteNumber(progressState.restoreTargetTranslationId);
  return (id !== null && id > 0) || normalizeTranslationTitle(progressState.restoreTargetTranslationTitle) !== "";
}

function markRestoreStopped(reason) {
  if (windowsTranslationRestoreStopped) return;
  windowsTranslationRestoreStopped = true;
  windowsTranslationRestoreStopReason = textOf(reason);
}

function postWindowsTranslationRestoreState(source) {
  try {
    var message = {
      key: "quorvinel_kodik_restore_state",
      value: { stopped: windowsTranslationRestoreStopped, reason: windowsTranslationRestoreStopReason, ts: now() }
    };
    if (source && typeof source.postMessage === "function") {
      source.postMessage(message, "*");
      return true;
    }
    return postToFrame(message);
  } catch (e) {
    return false;
  }
}

// Cuts a running hold short after the voice-over was settled.
function shortenHoldAfterRestore(pauseMs, holdMs, burstMs) {
  if (!autoplayIsHeld() || windowsNeedsResumeSeek) return;
  cancelAutoplayPauses();
  pauseDuringAutoplayHold(pauseMs);
  autoplayHoldUntil = Math.min(autoplayHoldUntil, now() + holdMs);
  schedulePlayBurstAfter(burstMs);
}

function handleTranslationRestore(value) {
  var state = isPlainObject(value) ? textOf(value.state) : "";
  if (/matched|clicked|native_select/.test(state)) {
    markRestoreStopped(state);
    windowsDomTranslationRestoreAccepted = true;
    var id = finiteNumber(value.id);
    progressState.translationId = id !== null ? Math.round(id) : progressState.restoreTargetTranslationId;
    var title = textOf(value.title);
    progressState.translationTitle = title || progressState.restoreTargetTranslationTitle;
    if (!windowsNeedsResumeSeek) progressState.restorePending = false;
    shortenHoldAfterRestore(820, 900, 940);
  } else if (/cancelled_by_user|skipped_after_restore_or_manual/.test(state)) {
    markRestoreStopped(state);
    if (!windowsNeedsResumeSeek) progressState.restorePending = false;
    shortenHoldAfterRestore(620, 700, 760);
  } else if (/not_found/.test(state)) {
    markRestoreStopped(state);
  }
}

// ---- hotkeys ----

function queueKodikHostHotkey(action, value) {
  try {
    var number = finiteNumber(value);
    var episode = finiteNumber(progressState.episode);
    var season = finiteNumber(progressState.season);
    progressState.hotkeySequence += 1;
    progressState.hotkeyAction = action;
    progressState.hotkeyValue = number;
    progressState.hotkeyOriginEpisode = episode === null ? null : Math.round(episode);
    progressState.hotkeyOriginSeason = season === null ? null : Math.round(season);
    progressState.updatedAt = now();
    postToApp("quorvinel_kodik_hotkey", {
      sequence: progressState.hotkeySequence,
      action: action,
      value: number,
      originEpisode: progressState.hotkeyOriginEpisode,
      originSeason: progressState.hotkeyOriginSeason,
      at: progressState.updatedAt
    });
    return true;
  } catch (e) {
    return false;
  }
}

function handleKodikHotkey(value) {
  try {
    if (!hostControlsKodikHotkeys || !isPlainObject(value)) return false;
    var action = textOf(value.action).trim();
    if (!action) return false;
    return queueKodikHostHotkey(action, value.value);
  } catch (e) {
    return false;
  }
}

// ---- the message listener ----

function readMessage(data) {
  if (typeof data === "string") {
    if (data.length > maxMessageTextLength) return null;
    try { data = JSON.parse(data); } catch (e) { return null; }
  }
  if (!isPlainObject(data) || typeof data.key !== "string" || !data.key) return null;
  return { key: data.key, value: own(data, "value") ? data.value : undefined };
}

function acceptCurrentEpisode(value) {
  currentEpisodeEventCount += 1;
  if (!isPlainObject(value)) return;
  var previousEpisode = progressState.episode;
  var previousSeason = progressState.season;
  var episode = finiteNumber(value.episode);
  var season = finiteNumber(value.season);
  if (episode !== null && episode > 0) progressState.episode = Math.round(episode);
  if (season !== null && season > 0) progressState.season = Math.round(season);
  if (previousEpisode !== null && progressState.episode !== previousEpisode) {
    progressState.ended = false;
    progressState.time = 0;
  }
  var translation = readTranslation(value.translation);
  if (shouldAcceptTranslationEvent(translation)) {
    maybeResumeAfterManualTranslationSwitch(
      { id: progressState.translationId, title: progressState.translationTitle, episode: previousEpisode, season: previousSeason },
      { id: translation.id, title: translation.title, episode: progressState.episode, season: progressState.season });
    progressState.translationId = translation.id;
    progressState.translationTitle = translation.title;
    acceptedTranslationEventCount += 1;
  }
  var links = ["link", "url", "iframe_url", "player_link"];
  for (var i = 0; i < links.length; i++) {
    var link = textOf(value[links[i]]).trim();
    if (!link) continue;
    // Only a player address is kept; anything else would be saved and reopened.
    if (isAllowedFrameUrl(link)) progressState.iframeUrl = link;
    break;
  }
}

function applyPlayerEvent(key, value) {
  var number;
  var previous;
  switch (key) {
    case "kodik_player_time_update":
    case "kodik_player_time":
      number = asNumber(value);
      if (number !== null) {
        previous = progressState.time;
        progressState.time = Math.max(0, Math.round(number));
        lastPlayerTimeAt = now();
        if (progressState.time > previous && !progressState.ended) progressState.playing = true;
        maybeResumeAfterWindowsVoiceTimeReset(previous, progressState.time);
        maybeMarkEndedByPosition();
      }
      break;
    case "kodik_player_seek":
      number = asNumber(value);
      if (number !== null) {
        previous = progressState.time;
        progressState.time = Math.max(0, Math.round(number));
        lastPlayerTimeAt = now();
        maybeResumeAfterWindowsVoiceTimeReset(previous, progressState.time);
        maybeMarkEndedByPosition();
      }
      break;
    case "kodik_player_duration_update":
      number = asNumber(value);
      if (number !== null) {
        progressState.duration = Math.max(0, Math.round(number));
        maybeMarkEndedByPosition();
      }
      break;
    case "kodik_player_current_episode":
      acceptCurrentEpisode(value);
      break;
    case "kodik_player_play":
    case "kodik_player_video_started":
      progressState.playing = true;
      progressState.ended = false;
      break;
    case "kodik_player_pause":
      progressState.playing = false;
      maybeMarkEndedByPosition();
      break;
    case "kodik_player_volume_change":
      if (isPlainObject(value)) {
        var volume = finiteNumber(value.volume);
        if (volume !== null) {
          volume = Math.min(1, Math.max(0, volume));
          progressState.volume = volume;
          if (volume > 0.001) progressState.lastNonZeroVolume = volume;
        }
        progressState.muted = value.muted === true || textOf(value.muted).toLowerCase() === "true" ||
          progressState.volume <= 0.001;
      }
      break;
    case "kodik_player_video_ended":
      progressState.ended = true;
      progressState.playing = false;
      if (progressState.duration > 0) progressState.time = Math.round(progressState.duration);
      break;
  }
}

function onMessage(event) {
  try {
    if (!isTrustedOrigin(event.origin)) return;
    var message = readMessage(event.data);
    if (!message) return;
    var key = message.key;
    var value = message.value;
    switch (key) {
      case "quorvinel_kodik_hotkey":
        handleKodikHotkey(value);
        return;
      case "quorvinel_kodik_external_url":
        postToApp(key, value);
        return;
      case "quorvinel_kodik_user_gesture":
        postToApp(key, value);
        markUserGesture(value);
        if (disableTranslationUrlFallback && hasRestoreTarget() && now() - bridgeStartedAt > 500) {
          markRestoreStopped("user_gesture");
          progressState.restorePending = false;
        }
        postWindowsTranslationRestoreState(event.source);
        return;
      case "quorvinel_kodik_restore_state_request":
        postWindowsTranslationRestoreState(event.source);
        return;
      case "quorvinel_kodik_translation_restore":
        handleTranslationRestore(value);
        return;
      case "quorvinel_kodik_storage_snapshot":
        if (typeof value === "string") progressState.storageSnapshot = value;
        else progressState.storageSnapshot = JSON.stringify(value === undefined || value === null ? {} : value);
        return;
    }
    try { applyPlayerEvent(key, value); } catch (e) {}
    progressState.updatedAt = now();
    if (key.indexOf("kodik_player_") === 0) postToApp(key, value);
  } catch (e) {}
}

// ---- re-pointing the frame ----

var progressQueryKeys = ["continue", "continue_time", "episode_continue", "from_continue", "no_continue", "start",
  "start_from", "start_from_continue", "start_time", "time", "last_time", "saved_time"];

function withKodikQueryParams(raw, params) {
  try {
    var url = new URL(textOf(raw) || playerUrl, playerUrl);
    for (var i = 0; i < progressQueryKeys.length; i++) url.searchParams.delete(progressQueryKeys[i]);
    if (isPlainObject(params)) {
      for (var name in params) {
        if (!own(params, name)) continue;
        var value = params[name];
        if (value === null || value === undefined || textOf(value).trim() === "") url.searchParams.delete(name);
        else url.searchParams.set(name, textOf(value));
      }
    }
    return url.href;
  } catch (e) {
    return raw || playerUrl;
  }
}

function reloadKodikFrameWithParams(params, rawUrl, forceReload) {
  try {
    var f = frame();
    if (!f) return false;
    var raw = textOf(rawUrl).trim();
    var source = raw || currentFrameUrl();
    var nextUrl = withKodikQueryParams(source, params);
    // The frame goes only to a player address; anything else leaves it where it is.
    if (!isAllowedFrameUrl(nextUrl)) return false;
    var currentSrc = "";
    try { currentSrc = f.src || ""; } catch (e) {}
    var unchanged = nextUrl === currentSrc;
    if (unchanged && !forceReload) return false;
    if (forceReload) nextUrl = withKodikQueryParams(nextUrl, { _qv_reload: String(now()) });
    progressState.iframeUrl = nextUrl;
    if (unchanged && forceReload) {
      f.src = "about:blank";
      setTimeout(function () { try { f.src = nextUrl; } catch (e) {} }, 80);
    } else {
      f.src = nextUrl;
    }
    schedulePlayBurstAfter(650);
    schedulePlayBurstAfter(1600);
    schedulePlayBurstAfter(3200);
    return true;
  } catch (e) {
    return false;
  }
}

function forceSavedTranslationInIframe(id) {
  try {
    var number = finiteNumber(id);
    if (number === null || number <= 0) return false;
    var rounded = String(Math.round(number));
    return reloadKodikFrameWithParams({
      only_translations: rounded, prioritize_translations: rounded, unprioritize_translations: "0"
    });
  } catch (e) {
    return false;
  }
}

function restoreFullTranslationMenuInIframe(id, start) {
  try {
    var params = { only_translations: null };
    var number = finiteNumber(id);
    if (number !== null && number > 0) {
      params.prioritize_translations = String(Math.round(number));
      params.unprioritize_translations = "0";
    }
    var seconds = finiteNumber(start);
    if (seconds !== null && seconds > 2) params.start_from = String(Math.round(seconds));
    return reloadKodikFrameWithParams(params);
  } catch (e) {
    return false;
  }
}

// The first member that is given (not null), else `fallback`, as a number;
// a given member that is no number counts as NaN.
function firstGiven(payload, names, fallback) {
  for (var i = 0; i < names.length; i++) {
    var value = own(payload, names[i]) ? payload[names[i]] : undefined;
    if (value !== null && value !== undefined) {
      var number = finiteNumber(value);
      return number === null ? NaN : number;
    }
  }
  return fallback;
}

function postSeekAndPlayAfter(delay, seconds) {
  setTimeout(function () {
    try {
      postKodikApiMethod("seek", { seconds: seconds });
      postKodikApiMethod("play");
    } catch (e) {}
  }, delay);
}

function postSeekAfter(delay, seconds) {
  setTimeout(function () { try { postKodikApiMethod("seek", { seconds: seconds }); } catch (e) {} }, delay);
}

// ---- the initial resume ----

function roundedPositive(value) {
  var number = finiteNumber(value);
  if (number === null) return 0;
  var rounded = Math.round(number);
  return rounded > 0 ? rounded : 0;
}

function laterPost(delay, method, extra) {
  setTimeout(function () { try { postKodikApiMethod(method, extra); } catch (e) {} }, delay);
}

// Brings back the saved voice-over, the episode and the position before
// playback starts: the embedded player opens on its first voice-over at
// 0:00 and swallows early commands while it recreates its video.
window.__kodikApplyInitialResume = function (payload) {
  try {
    var data = isPlainObject(payload) ? payload : {};
    var episode = roundedPositive(data.episode);
    var season = roundedPositive(data.season);
    var seconds = roundedPositive(data.seconds);
    var reset = isTrueFlag(data.reset);
    var savedId = roundedPositive(data.translationId);
    var savedTitle = textOf(data.translationTitle).trim();
    var hasSavedTranslation = savedId > 0 || savedTitle !== "";
    progressState.restorePending = hasSavedTranslation;
    progressState.restoreTargetTranslationId = savedId > 0 ? savedId : null;
    progressState.restoreTargetTranslationTitle = savedTitle;
    if (hasSavedTranslation) {
      if (savedId > 0) progressState.translationId = savedId;
      if (savedTitle) progressState.translationTitle = savedTitle;
    }
    var hasSeekTarget = reset || seconds > 2;
    var seekTarget = reset ? 0 : seconds;
    if (!reset && seconds > 2) progressState.time = seconds;
    if (episode > 0) progressState.episode = episode;
    if (season > 0) progressState.season = season;
    if (hasSeekTarget || episode > 0) progressState.restorePending = true;
    var seekBeforePlay = disableTranslationUrlFallback && !reset && seconds > 2;
    var startedAt = now();

    if (seekBeforePlay) {
      extendAutoplayHold(24000);
      pauseDuringAutoplayHold(24000);
    } else if (disableTranslationUrlFallback && hasSavedTranslation) {
      // The player restores the chosen voice-over from its own storage in
      // that time; its autoplay would take the first one and stay on it.
      extendAutoplayHold(11800);
      pauseDuringAutoplayHold(11600);
      schedulePlayBurstAfter(11900);
    } else {
      schedulePlayBurst();
    }

    var playbackStarted = false;
    var cleanReloadAt = 0;
    var forcedReload = false;
    var episodeChanged = false;
    var firstSeekAt = 0;
    var lastSeekCommandAt = 0;
    var seekRepeats = 0;
    var finishedResume = false;
    var timer = null;

    function waited() { return now() - startedAt; }

    // The saved seconds written above are no report: until the player says
    // where it stands, its position is unknown, neither a match nor a miss.
    function positionKnown() {
      return !(!reset && seconds > 2) || lastPlayerTimeAt >= startedAt;
    }

    function positionMatches() {
      if (!hasSeekTarget) return true;
      if (!positionKnown()) return false;
      var time = finiteNumber(progressState.time);
      if (time === null) time = 0;
      if (seekTarget <= 2) return time <= 3;
      return positionWithin(time, seekTarget);
    }

    function startPlaybackAfterResume(force) {
      if (playbackStarted) return true;
      if (!force && seekBeforePlay && !positionMatches()) return false;
      playbackStarted = true;
      releaseAutoplayHold();
      focusIframe();
      postKodikApiMethod("play");
      laterPost(420, "play");
      laterPost(1200, "play");
      return true;
    }

    function maybeRestoreSavedTranslation() {
      if (!hasSavedTranslation) return true;
      if (disableTranslationUrlFallback) {
        if (savedTranslationMatches(savedId, savedTitle) && acceptedTranslationEventCount > 0) return true;
        if (windowsDomTranslationRestoreAccepted) return true;
        // The player opened at the saved time by itself: no reload only to
        // confirm the voice-over.
        if (hasSeekTarget && seconds > 2 && positionMatches() && waited() >= 650) return true;
        if (!cleanReloadAt) {
          if (savedId > 0 && waited() >= 3200 && positionKnown() && !positionMatches() &&
              restoreFullTranslationMenuInIframe(savedId, seekTarget)) {
            cleanReloadAt = now();
            extendAutoplayHold(5600);
            pauseDuringAutoplayHold(4600);
            return false;
          }
        } else if (now() - cleanReloadAt < 5400) {
          return false;
        }
        return waited() >= 11500;
      }
      if (savedTranslationMatches(savedId, savedTitle)) return true;
      if (waited() < 2400) return false;
      if (!forcedReload && savedId > 0 && forceSavedTranslationInIframe(savedId)) {
        forcedReload = true;
        return false;
      }
      return waited() >= 7600;
    }

    function maybeChangeEpisode(translationDone) {
      if (!episode || episodeChanged || progressState.episode === episode) return true;
      // The episode is in the frame's address already; another change could
      // recreate the video after the voice-over was chosen.
      if (windowsEpisodeHandledByUrl) return true;
      if (waited() < 1800) return false;
      if (!translationDone && waited() < 8800) return false;
      var extra = { episode: episode, without_reload: true };
      if (season > 0) extra.season = season;
      postKodikApiMethod("change_episode", extra);
      episodeChanged = true;
      if (!seekBeforePlay) schedulePlayBurstAfter(380);
      return false;
    }

    function postResumeSeekCommand() {
      lastSeekCommandAt = now();
      postKodikApiMethod("seek", { seconds: seekTarget });
      // The first seek is often lost while the video is recreated.
      postSeekAfter(260, seekTarget);
      if (seekBeforePlay) {
        postKodikApiMethod("pause");
        scheduleAutoplayPause(120);
        scheduleAutoplayPause(520);
      } else {
        laterPost(80, "play");
        laterPost(520, "play");
      }
    }

    function maybeSeek(translationDone) {
      if (!hasSeekTarget) return true;
      if (!firstSeekAt) {
        if (windowsNeedsResumeSeek && seekTarget > 2) {
          if (positionMatches()) return true;
          // The player applies "start_from" itself; a seek now would show
          // 0:00 and jump back.
          if (waited() < 2200) return false;
        }
        if (!translationDone && waited() < 8800) return false;
        if (episode && progressState.episode !== episode && waited() < 7600) return false;
        if (episodeChanged && waited() < 2600) return false;
        postResumeSeekCommand();
        firstSeekAt = now();
        return positionMatches();
      }
      if (positionMatches()) return true;
      var since = now() - firstSeekAt;
      var replayWindow = disableTranslationUrlFallback ? 11000 : 5200;
      var replayInterval = disableTranslationUrlFallback ? 900 : 1200;
      if (since >= 520 && since <= replayWindow) {
        if (seekRepeats < 12 && now() - lastSeekCommandAt >= replayInterval) {
          seekRepeats += 1;
          postResumeSeekCommand();
        }
        return false;
      }
      return !seekBeforePlay;
    }

    function tick() {
      if (finishedResume) return;
      progressState.iframeUrl = currentFrameUrl();
      var translationDone = maybeRestoreSavedTranslation();
      var episodeDone = false;
      var seekDone = false;
      if (translationDone) {
        episodeDone = maybeChangeEpisode(true);
        seekDone = maybeSeek(true);
      }
      progressState.restorePending = !(translationDone && episodeDone && seekDone);
      var limit = disableTranslationUrlFallback && hasSeekTarget ? 23000 : 14500;
      var past = waited() >= limit;
      var finished = episodeDone && seekDone;
      if (seekBeforePlay && (finished || past)) {
        startPlaybackAfterResume(past);
        finished = true;
      }
      if (finished || past) {
        progressState.restorePending = false;
        finishedResume = true;
        if (timer !== null) clearInterval(timer);
        timer = null;
      }
    }

    timer = setInterval(function () { try { tick(); } catch (e) {} }, 360);
    [250, 1100, 2300, 4200].forEach(function (delay) {
      setTimeout(function () { try { tick(); } catch (e) {} }, delay);
    });
    progressState.updatedAt = now();
    return true;
  } catch (e) {
    return true;
  }
};

window.__kodikLoadEpisode = function (payload) {
  try {
    if (!isPlainObject(payload)) return false;
    var episode = finiteNumber(payload.episode);
    if (episode === null || episode <= 0) return false;
    var seasonNumber = finiteNumber(payload.season);
    var seconds = firstGiven(payload, ["seconds", "startFrom"], 0);
    if (!isFinite(seconds)) seconds = 0;
    var translationId = finiteNumber(payload.translationId);
    var exactUrl = textOf(payload.url).trim();
    // An exact URL off the player service is not taken.
    if (exactUrl && !isAllowedFrameUrl(exactUrl)) exactUrl = "";
    var lockTranslation = isTrueFlag(payload.lockTranslation);
    var forceReload = isTrueFlag(payload.forceReload);

    var targetEpisode = Math.round(episode);
    var targetSeason = seasonNumber !== null && seasonNumber > 0 ? Math.round(seasonNumber) : null;
    var start = seconds > 2 ? Math.round(seconds) : 0;

    setPlaybackIntent("play");
    releaseAutoplayHold();

    progressState.episode = targetEpisode;
    if (targetSeason !== null) progressState.season = targetSeason;
    progressState.time = start;
    progressState.duration = 0;
    progressState.ended = false;
    progressState.playing = true;
    progressState.restorePending = false;

    var params = {
      episode: String(targetEpisode),
      only_episode: "true",
      translations: "false",
      hide_selectors: "true",
      hide_resume_button: "true",
      only_season: null,
      start_from: start > 2 ? String(start) : null
    };
    if (targetSeason !== null) params.season = String(targetSeason);
    if (translationId !== null && translationId > 0) {
      var id = String(Math.round(translationId));
      if (lockTranslation) {
        params.only_translations = id;
        params.translations = "false";
        params.hide_selectors = "true";
        params.prioritize_translations = null;
        params.unprioritize_translations = null;
      } else if (disableTranslationUrlFallback) {
        params.prioritize_translations = id;
        params.unprioritize_translations = "0";
      }
    }
    var result = reloadKodikFrameWithParams(params, exactUrl, forceReload);
    schedulePlayBurstAfter(520);
    schedulePlayBurstAfter(1250);
    schedulePlayBurstAfter(2600);
    if (start > 2) {
      postSeekAndPlayAfter(1500, start);
      postSeekAndPlayAfter(3200, start);
    }
    progressState.updatedAt = now();
    return result;
  } catch (e) {
    return false;
  }
};

window.__kodikSetQuality = function (payload) {
  try {
    var data = isPlainObject(payload) ? payload : {};
    var label = textOf(data.quality).trim();
    var current = finiteNumber(progressState.time);
    var start = firstGiven(data, ["seconds", "startFrom"], current === null ? 0 : current);
    if (!isFinite(start) || start < 0) start = 0;
    var rounded = Math.round(start);
    var lower = label.toLowerCase();
    var params = {
      quality: label === "" || lower === "auto" || lower === "авто" ? null : label,
      start_from: rounded > 2 ? String(rounded) : null
    };
    var episode = firstGiven(data, ["episode"], finiteNumber(progressState.episode));
    if (episode !== null && isFinite(episode) && Math.round(episode) > 0) params.episode = String(Math.round(episode));
    var season = firstGiven(data, ["season"], finiteNumber(progressState.season));
    if (season !== null && isFinite(season) && Math.round(season) > 0) params.season = String(Math.round(season));
    var result = reloadKodikFrameWithParams(params);
    progressState.time = rounded;
    progressState.ended = false;
    progressState.playing = true;
    progressState.updatedAt = now();
    if (rounded > 2) {
      postSeekAfter(900, rounded);
      postSeekAfter(1900, rounded);
    }
    schedulePlayBurstAfter(520);
    schedulePlayBurstAfter(1500);
    return result;
  } catch (e) {
    return false;
  }
};

window.__kodikApiCommand = function (method, extra) {
  try {
    var name = textOf(method).trim();
    if (!name) return false;
    var fields = isPlainObject(extra) ? extra : {};
    if (name === "toggle_play") name = progressState.playing ? "pause" : "play";
    if (name === "play") {
      setPlaybackIntent("play");
      releaseAutoplayHold();
      progressState.playing = true;
      progressState.ended = false;
      progressState.updatedAt = now();
      return postKodikApiMethod("play");
    }
    if (name === "pause") {
      setPlaybackIntent("pause");
      releaseAutoplayHold();
      progressState.playing = false;
      progressState.updatedAt = now();
      return postKodikApiMethod("pause");
    }
    if (name === "seek_relative") {
      var delta = finiteNumber(fields.seconds);
      if (delta === null) delta = 0;
      var target = Math.max(0, progressState.time + delta);
      if (progressState.duration > 1) target = Math.min(target, progressState.duration - 1);
      progressState.time = Math.round(target);
      progressState.updatedAt = now();
      return postKodikApiMethod("seek", { seconds: Math.round(target) });
    }
    if (own(fields, "volume")) {
      var volume = finiteNumber(fields.volume);
      volume = volume === null ? 1 : Math.min(1, Math.max(0, volume));
      progressState.volume = volume;
      progressState.muted = volume <= 0.001;
      if (volume > 0.001) progressState.lastNonZeroVolume = volume;
      progressState.updatedAt = now();
      var sent;
      if (progressState.muted) {
        sent = postKodikApiMethod("volume", { volume: 0 });
        sent = postKodikApiMethod("mute") || sent;
      } else {
        sent = postKodikApiMethod("unmute");
        sent = postKodikApiMethod("volume", { volume: volume }) || sent;
      }
      return sent;
    }
    return postKodikApiMethod(name, fields);
  } catch (e) {
    return false;
  }
};

window.__kodikGetProgressState = function () {
  try {
    progressState.iframeUrl = currentFrameUrl();
    return JSON.stringify(progressState);
  } catch (e) {
    return "{}";
  }
};

window.__kodikGetHostHotkeyState = function () {
  try {
    return JSON.stringify({
      sequence: progressState.hotkeySequence,
      action: progressState.hotkeyAction,
      value: progressState.hotkeyValue,
      originEpisode: progressState.hotkeyOriginEpisode,
      originSeason: progressState.hotkeyOriginSeason
    });
  } catch (e) {
    return "{}";
  }
};

window.__kodikFocusIframe = function () {
  try { return focusIframe(); } catch (e) { return false; }
};

window.__kodikStartPlayback = function () {
  try { return startPlayback(); } catch (e) { return true; }
};

window.__kodikTvRemoteKey = function (data) {
  try {
    var input = isPlainObject(data) ? data : {};
    var key = textOf(input.key);
    var code = input.code ? textOf(input.code) : key;
    var keyCode = finiteNumber(input.keyCode);
    if (keyCode === null) keyCode = 0;
    focusIframe();
    [window, document, frame()].forEach(function (target) {
      try {
        if (!target) return;
        var event = new KeyboardEvent("keydown", { key: key, code: code, bubbles: true, cancelable: true });
        try {
          Object.defineProperty(event, "keyCode", { get: function () { return keyCode; } });
          Object.defineProperty(event, "which", { get: function () { return keyCode; } });
        } catch (e) {}
        target.dispatchEvent(event);
      } catch (e) {}
    });
    postToFrame({ key: "kodik_player_key", value: input });
    postToFrame({ type: "keydown", key: key, code: code, keyCode: keyCode });
    setTimeout(function () {
      try { var w = frameWindow(); if (w) w.focus(); } catch (e) {}
    }, 20);
    return true;
  } catch (e) {
    return true;
  }
};

// ---- stopping ----

function stopKodikPlayback(unload) {
  try {
    cancelDelayedPlayBurst();
    cancelAutoplayPauses();
    setPlaybackIntent("pause");
    postKodikApiMethod("pause");
    // Said twice: the first may be lost while the player rebuilds its video.
    try {
      var w = frameWindow();
      if (w) w.postMessage({ key: "kodik_player_api", value: { method: "pause" } }, "*");
    } catch (e) {}
    var doc = frameDocument();
    if (doc) {
      try {
        var media = doc.querySelectorAll("video, audio");
        for (var i = 0; i < media.length; i++) {
          try {
            media[i].pause();
            if (unload) {
              media[i].removeAttribute("src");
              media[i].load();
            }
          } catch (e) {}
        }
      } catch (e) {}
    }
    if (unload) {
      try {
        var f = frame();
        if (f) {
          f.src = "about:blank";
          f.removeAttribute("src");
        }
      } catch (e) {}
    }
  } catch (e) {}
  return true;
}

window.__kodikStopPlayback = function (unload) {
  try { return stopKodikPlayback(isTrueFlag(unload)); } catch (e) { return true; }
};

// ---- start ----

function onFrameLoad() {
  try {
    focusIframe();
    installFrameHelpers();
    [120, 500].forEach(function (delay) {
      setTimeout(function () { try { focusIframe(); } catch (e) {} }, delay);
    });
    [180, 700, 1500].forEach(function (delay) {
      setTimeout(function () {
        try { installKodikNativeControlsHider(); installKodikExternalHooks(); startKodikAdWatchers(); } catch (e) {}
      }, delay);
    });
    [250, 900, 1800].forEach(function (delay) {
      setTimeout(function () { try { detectKodikAdState(); } catch (e) {} }, delay);
    });
    scheduleKodikAudioEnableBurst();
    if (windowsNeedsAutoplayHold) {
      var hold = windowsNeedsResumeSeek ? 24000 : 11600;
      extendAutoplayHold(hold);
      pauseDuringAutoplayHold(hold);
      if (!windowsNeedsResumeSeek) {
        setTimeout(function () { try { startPlayback(); } catch (e) {} }, 11900);
      }
    } else {
      setTimeout(function () { try { startPlayback(); } catch (e) {} }, 760);
    }
  } catch (e) {}
}

try {
  window.addEventListener("message", onMessage, false);
} catch (e) {}

// Only a page that really goes empties the player. "beforeunload" comes
// when a navigation of the top document is merely asked (an ad frame's
// top.location, a link aimed at _top), before the host refuses it: the page
// stays, and must keep playing.
try {
  window.addEventListener("pagehide", function () { try { stopKodikPlayback(true); } catch (e) {} }, true);
} catch (e) {}

try {
  var kodikFrame = frame();
  if (kodikFrame) kodikFrame.addEventListener("load", onFrameLoad, true);
} catch (e) {}

try {
  ["click", "pointerdown", "touchstart", "keydown"].forEach(function (name) {
    document.addEventListener(name, function (event) {
      try { markExternalUserGesture("wrapper_" + name); markUserGesture(event); } catch (e) {}
    }, true);
    window.addEventListener(name, function (event) {
      try { markExternalUserGesture("window_" + name); markUserGesture(event); } catch (e) {}
    }, true);
  });
} catch (e) {}

try {
  if (windowsNeedsAutoplayHold) pauseDuringAutoplayHold(windowsNeedsResumeSeek ? 24000 : 11600);
} catch (e) {}

[2600, 5200, 11000, 22000].forEach(function (delay) {
  try {
    setTimeout(function () {
      try {
        installKodikNativeControlsHider();
        installKodikExternalHooks();
        startKodikAdWatchers();
        scheduleKodikAdStateDetection(900);
      } catch (e) {}
    }, delay);
  } catch (e) {}
});

try {
  setTimeout(function () { try { focusIframe(); } catch (e) {} }, 250);
} catch (e) {}
