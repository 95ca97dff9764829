// The room page's script. Its inputs are written in before it as literals:
// playerUrl, playerHostKey, initialCanControl, allowedPlayerDomains.

var maxPageQueue = 12;
var gestureWindowMs = 3200;
var chromePollUntil = Date.now() + 45000;
var skipSearchLimit = 900;
var playRepeatDelays = [220, 650, 1300, 2300];

var canControl = initialCanControl;
var adClickThrough = false;
var lastGestureAt = 0;
var frameLoaded = false;
var pageQueue = [];
var playRepeatGeneration = 0;
var lastAdState = false;
var chromeHidingEnabled = true;
var hookedWindows = [];
var hookedDocuments = [];
var observedDocuments = [];

function now() { return Date.now(); }

function textOf(value) { return value === null || value === undefined ? "" : String(value); }

function isPlainObject(value) { return value !== null && typeof value === "object" && !Array.isArray(value); }

function frame() {
  try { return document.getElementById("kodik"); } catch (e) { return null; }
}

function frameWindow() {
  try { var f = frame(); return f ? f.contentWindow : null; } catch (e) { return null; }
}

// The frame's document when it is reachable (same origin), else null.
function frameDocument() {
  try {
    var f = frame();
    if (!f) return null;
    var doc = f.contentDocument;
    return doc && doc.documentElement ? doc : null;
  } catch (e) {
    return null;
  }
}

// ---- posting to the host ----

function post(key, value) {
  var text;
  try {
    text = JSON.stringify({ key: key, value: value === undefined || value === null ? {} : value });
  } catch (e) {
    return;
  }
  postText(text);
}

function postText(text) {
  try {
    if (window.chrome && window.chrome.webview && typeof window.chrome.webview.postMessage === "function") {
      window.chrome.webview.postMessage(text);
    }
  } catch (e) {}
  try {
    if (window.WatchRoomKodik && typeof window.WatchRoomKodik.postMessage === "function") {
      window.WatchRoomKodik.postMessage(text);
    }
  } catch (e) {}
  try {
    if (window.QuorvinelKodik && typeof window.QuorvinelKodik.postMessage === "function") {
      window.QuorvinelKodik.postMessage(text);
    }
  } catch (e) {}
}

// ---- gestures, taps and the interaction flags ----

function shield() {
  try { return document.getElementById("watch-room-tap-shield"); } catch (e) { return null; }
}

function applyBodyClasses() {
  try {
    document.body.classList.toggle("watch-room-no-control", !canControl);
    document.body.classList.toggle("watch-room-ad-click-through", !!adClickThrough);
  } catch (e) {}
}

function markGesture(source) {
  lastGestureAt = now();
  post("watch_room_user_gesture", { source: source, at: lastGestureAt });
}

function recentGesture() { return lastGestureAt > 0 && now() - lastGestureAt <= gestureWindowMs; }

["click", "touchstart", "pointerdown"].forEach(function (name) {
  // Only the user's own input counts: a script's synthetic event is no gesture.
  document.addEventListener(name, function (event) {
    try {
      if (!event.isTrusted) return;
      var s = shield();
      var onShield = s && (event.target === s || s.contains(event.target));
      if (onShield) return;  // the shield's own handler reports it
      markGesture("document_" + name);
      if (name === "click" && !adClickThrough) post("watch_room_surface_tap", {});
    } catch (e) {}
  }, true);
});

function installShield() {
  var s = shield();
  if (!s) return;
  ["click", "touchstart", "pointerdown"].forEach(function (name) {
    s.addEventListener(name, function (event) {
      try {
        event.preventDefault();
        event.stopPropagation();
        if (!event.isTrusted) return;
        markGesture("tap_shield");
        post("watch_room_surface_tap", {});
      } catch (e) {}
    }, { capture: true, passive: false });
  });
}

window.__watchRoomKodikSetInteraction = function (state) {
  try {
    if (isPlainObject(state) && Object.prototype.hasOwnProperty.call(state, "canControl")) {
      canControl = state.canControl === true;
    }
    adClickThrough = isPlainObject(state) && state.adClickThrough === true;
    applyBodyClasses();
  } catch (e) {}
  return true;
};

// ---- the player's chrome ----

var hiddenSelectors = [
  ".vjs-big-play-button", ".vjs-control-bar", ".vjs-loading-spinner", ".vjs-play-control", ".vjs-poster",
  ".vjs-text-track-display", ".jw-display", ".jw-display-icon-container", ".jw-icon-display", ".jw-controls",
  ".jw-button-container", ".jw-settings-menu", ".jw-slider-time", ".jw-text-elapsed", ".jw-text-duration",
  ".jw-nextup-container", ".jw-related", ".jw-logo", ".plyr__control--overlaid", ".plyr__controls",
  ".mejs__overlay-play", ".mejs__controls", ".mejs__overlay-button", ".mejs__button", ".mejs__time",
  ".fp-large-play-button", ".fp-ui .fp-play", ".fp-controls", "#play_button", "#play", "#pause", ".play_button",
  ".pause_button", ".button_play", ".button_pause", ".big-play-button", ".center-play", ".center_play",
  ".center-pause", ".center_pause", ".middle-play", ".middle_play", ".poster-play", ".poster_play"
];
["big-play", "center-play", "middle-play", "center_pause", "big_pause", "display-icon", "play-button",
 "play_button", "pause-button", "pause_button", "player-controls", "video-controls", "control-bar", "controls-bar",
 "overlay-play", "overlay_pause", "poster_button"].forEach(function (part) {
  hiddenSelectors.push('[class*="' + part + '"]');
});
["class", "id", "aria-label", "title", "data-title", "data-tooltip"].forEach(function (name) {
  hiddenSelectors.push("[" + name + '*="share" i]');
});
["aria-label", "title", "data-title", "data-tooltip"].forEach(function (name) {
  hiddenSelectors.push("[" + name + '*="Поделиться"]');
  hiddenSelectors.push("[" + name + '*="поделиться"]');
});
["aria-label", "title"].forEach(function (name) {
  hiddenSelectors.push("[" + name + '*="Play"]');
  hiddenSelectors.push("[" + name + '*="Pause"]');
});
var hideRule = "{ opacity: 0 !important; visibility: hidden !important; display: none !important; " +
  "pointer-events: none !important; }";
var chromeCss = hiddenSelectors.join(",\n") + " " + hideRule;
var sharePattern = /(поделиться|share|sharing)/i;

function hideInline(element) {
  try {
    element.style.setProperty("opacity", "0", "important");
    element.style.setProperty("visibility", "hidden", "important");
    element.style.setProperty("display", "none", "important");
    element.style.setProperty("pointer-events", "none", "important");
  } catch (e) {}
}

function hidePlayerChrome() {
  var doc = frameDocument();
  if (!doc) return;
  try {
    var style = doc.getElementById("watch-room-kodik-room-css");
    if (!style) {
      style = doc.createElement("style");
      style.id = "watch-room-kodik-room-css";
      (doc.head || doc.documentElement).appendChild(style);
    }
    var wanted = chromeHidingEnabled ? chromeCss : "";
    if (style.textContent !== wanted) style.textContent = wanted;
    if (!chromeHidingEnabled) return;
    var candidates = doc.querySelectorAll(
      "button, a, [role=button], [title], [aria-label], [data-tooltip], [data-title]");
    for (var i = 0; i < candidates.length; i++) {
      var el = candidates[i];
      var words = [el.getAttribute("title"), el.getAttribute("aria-label"), el.getAttribute("data-tooltip"),
                   el.getAttribute("data-title"), textOf(el.className && el.className.baseVal !== undefined
                     ? el.className.baseVal : el.className), el.id, el.textContent].map(textOf).join(" ");
      if (sharePattern.test(words)) hideInline(el);
    }
  } catch (e) {}
}

// ---- outside links ----

function hostFamily(a, b) {
  var x = textOf(a).toLowerCase().replace(/^www\./, "");
  var y = textOf(b).toLowerCase().replace(/^www\./, "");
  if (!x || !y) return false;
  return x === y || x.slice(-(y.length + 1)) === "." + y || y.slice(-(x.length + 1)) === "." + x;
}

function looksLikePlayerPath(path) {
  var lower = textOf(path).toLowerCase();
  if (lower === "/") return true;
  var starts = ["/serial/", "/movie/", "/film/", "/anime/", "/video/"];
  for (var i = 0; i < starts.length; i++) {
    if (lower.indexOf(starts[i]) === 0) return true;
  }
  return lower.indexOf("/player/") >= 0;
}

function isLikelyExternalUrl(raw) {
  var text = textOf(raw).trim();
  if (!text) return false;
  var url;
  try {
    url = new URL(text, playerUrl || location.href);
  } catch (e) {
    var match = /^([a-z][a-z0-9+.\-]*):/i.exec(text);
    if (!match) return false;
    var name = match[1].toLowerCase();
    return name !== "about" && name !== "data" && name !== "javascript";
  }
  var scheme = url.protocol.replace(/:$/, "").toLowerCase();
  if (!scheme || scheme === "about" || scheme === "data" || scheme === "javascript") return false;
  if (scheme !== "http" && scheme !== "https") return true;
  if (url.href === playerUrl || !url.hostname) return false;
  var playerHost = playerHostKey;
  try { if (!playerHost) playerHost = new URL(playerUrl).hostname; } catch (e) {}
  return !(hostFamily(url.hostname, playerHost) && looksLikePlayerPath(url.pathname));
}

function mayReportLink() { return adClickThrough || recentGesture(); }

function contains(list, item) {
  for (var i = 0; i < list.length; i++) if (list[i] === item) return true;
  return false;
}

function installLinkHooks() {
  var win = frameWindow();
  var doc = frameDocument();
  if (!win || !doc) return;
  try {
    if (!contains(hookedWindows, win)) {
      hookedWindows.push(win);
      var originalOpen = win.open;
      win.open = function (link) {
        try {
          if (isLikelyExternalUrl(link)) {
            if (mayReportLink()) post("watch_room_external_url", { url: new URL(textOf(link), win.location.href).href });
            return null;
          }
        } catch (e) {
          return null;
        }
        return originalOpen ? originalOpen.apply(win, arguments) : null;
      };
    }
    if (!contains(hookedDocuments, doc)) {
      hookedDocuments.push(doc);
      ["click", "touchstart", "pointerdown"].forEach(function (name) {
        doc.addEventListener(name, function (event) {
          try {
            if (!event.isTrusted) return;
            lastGestureAt = now();
            post("watch_room_user_gesture", { source: "iframe_" + name, at: lastGestureAt });
            setTimeout(runAdDetection, 80);
            setTimeout(runAdDetection, 420);
            if (name !== "click") return;
            var link = event.target && event.target.closest ? event.target.closest("a[href]") : null;
            if (!link) return;
            var href = link.href || link.getAttribute("href");
            if (!isLikelyExternalUrl(href)) return;
            event.preventDefault();
            event.stopPropagation();
            if (mayReportLink()) post("watch_room_external_url", { url: textOf(href) });
          } catch (e) {}
        }, true);
      });
    }
  } catch (e) {}
}

// ---- ads ----

var adClassPattern = /(preroll|pre-roll|pre_roll|advert|ad_show|ad-show|ad_active|ad-active|ads-active|ads-mode|admode|jw-flag-ads|vjs-ad-playing|ima-)/;
var adSelectors = [".jw-flag-ads", ".jw-ad-active", ".jw-ad", ".jw-ad-overlay", ".jw-ad-container", ".vjs-ad-playing",
  ".vjs-ad", ".vjs-ad-overlay", ".vjs-ima3-ad-container", ".vjs-ima-ad-container", ".ima-ad-container",
  ".ima-controls-div", ".ima-companion-div", ".ad-container", ".ads-container", ".advert", ".advertising",
  ".preroll", ".pre-roll", ".pre_roll", '[class*="preroll"]', '[id*="preroll"]', '[class*="advert"]',
  '[id*="advert"]', '[class*="ad-overlay"]', '[class*="ima-"]'].join(",");
var skipPattern = /(пропустить.{0,32}реклам|реклам.{0,32}пропустить|skip.{0,32}ad|ad.{0,32}skip|skip.{0,32}advert|advert.{0,32}skip|skip.{0,32}preroll|preroll.{0,32}skip)/i;

function isVisible(element) {
  try {
    var win = element.ownerDocument.defaultView;
    var style = win.getComputedStyle(element);
    if (style.display === "none" || style.visibility === "hidden") return false;
    var opacity = style.opacity === "" ? 1 : Number(style.opacity);
    if (isFinite(opacity) && opacity <= 0.05) return false;
    var box = element.getBoundingClientRect();
    return box.width > 20 || box.height > 20;
  } catch (e) {
    return false;
  }
}

function classText(element) {
  try {
    var name = element.className;
    if (name && name.baseVal !== undefined) name = name.baseVal;
    return textOf(name).toLowerCase();
  } catch (e) {
    return "";
  }
}

function detectIframeAdState() {
  var doc = frameDocument();
  if (!doc) return null;
  try {
    var skip = false;
    var pool = doc.querySelectorAll("button, a, [role=button], [onclick], div, span");
    var count = Math.min(pool.length, skipSearchLimit);
    for (var i = 0; i < count; i++) {
      var el = pool[i];
      var words = [el.getAttribute("title"), el.getAttribute("aria-label"), el.getAttribute("data-tooltip"),
                   el.getAttribute("data-title"), classText(el), el.id, el.textContent].map(textOf).join(" ");
      if (skipPattern.test(words) && isVisible(el)) { skip = true; break; }
    }
    if (skip) return { active: true, source: "ad_skip_button" };
    if (adClassPattern.test(classText(doc.body)) || adClassPattern.test(classText(doc.documentElement))) {
      return { active: true, source: "iframe_dom" };
    }
    var ads = doc.querySelectorAll(adSelectors);
    for (var j = 0; j < ads.length; j++) {
      if (isVisible(ads[j])) return { active: true, source: "iframe_dom" };
    }
    return { active: false, source: "iframe_dom" };
  } catch (e) {
    return null;
  }
}

function applyAdState(active, source) {
  var changed = active !== lastAdState;
  lastAdState = active;
  adClickThrough = active;
  chromeHidingEnabled = !active;
  applyBodyClasses();
  hidePlayerChrome();
  if (changed) {
    post(active ? "kodik_player_ad_start" : "kodik_player_ad_end", { source: source, active: active });
  } else if (active) {
    post("kodik_player_ad_start", { source: source + "_heartbeat", active: true, heartbeat: true });
  }
}

function runAdDetection() {
  var state = detectIframeAdState();
  if (state) applyAdState(state.active, state.source);
}

// ---- watchers ----

function runFrameWork() {
  hidePlayerChrome();
  installLinkHooks();
  runAdDetection();
}

function installObserver() {
  var doc = frameDocument();
  if (!doc || contains(observedDocuments, doc)) return;
  try {
    var Observer = doc.defaultView.MutationObserver || window.MutationObserver;
    var observer = new Observer(function () {
      hidePlayerChrome();
      installLinkHooks();
      runAdDetection();
    });
    observer.observe(doc.documentElement, {
      subtree: true, childList: true, attributes: true,
      attributeFilter: ["class", "style", "href", "src", "target"]
    });
    observedDocuments.push(doc);
  } catch (e) {}
}

var chromeTimer = setInterval(function () {
  if (now() > chromePollUntil) { clearInterval(chromeTimer); return; }
  hidePlayerChrome();
}, 500);
var linkTimer = setInterval(function () {
  if (now() > chromePollUntil) { clearInterval(linkTimer); return; }
  installLinkHooks();
}, 700);
setInterval(runAdDetection, 500);

// ---- commands ----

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

function apiMethod(method, extra) {
  var value = { method: method };
  if (isPlainObject(extra)) {
    for (var name in extra) {
      if (Object.prototype.hasOwnProperty.call(extra, name) && name !== "method") value[name] = extra[name];
    }
  }
  return postToFrame({ key: "kodik_player_api", value: value });
}

function cancelPlayRepeats() { playRepeatGeneration += 1; }

function schedulePlayRepeats(payload) {
  cancelPlayRepeats();
  var generation = playRepeatGeneration;
  playRepeatDelays.forEach(function (delay) {
    setTimeout(function () {
      if (generation !== playRepeatGeneration) return;
      postToFrame(payload);
    }, delay);
  });
}

function applyVolume(raw) {
  var v = Number(raw);
  if (!isFinite(v)) v = 1;
  v = Math.min(1, Math.max(0, v));
  if (v <= 0.001) {
    apiMethod("volume", { volume: 0 });
    apiMethod("mute");
  } else {
    apiMethod("unmute");
    apiMethod("volume", { volume: v });
  }
}

function deliver(payload) {
  var method = isPlainObject(payload) && isPlainObject(payload.value) ? textOf(payload.value.method) : "";
  if (method === "pause") cancelPlayRepeats();
  if (method === "volume" || method === "set_volume") {
    applyVolume(payload.value.volume);
  } else if (method === "mute" || method === "unmute") {
    apiMethod(method);
  } else {
    postToFrame(payload);
    if (method === "play") schedulePlayRepeats(payload);
  }
}

function flushPageQueue() {
  if (!frameLoaded) return;
  var waiting = pageQueue.splice(0, pageQueue.length);
  for (var i = 0; i < waiting.length; i++) {
    try { deliver(waiting[i]); } catch (e) {}
  }
}

window.__watchRoomKodikCommand = function (payload) {
  try {
    if (!frame()) return false;
    if (!frameLoaded) {
      pageQueue.push(payload);
      while (pageQueue.length > maxPageQueue) pageQueue.shift();
      return true;
    }
    deliver(payload);
    return true;
  } catch (e) {
    return false;
  }
};

// ---- messages of the player ----

function isAllowedPlayerHost(host) {
  var key = textOf(host).toLowerCase().replace(/\.$/, "");
  if (!key) return false;
  for (var i = 0; i < allowedPlayerDomains.length; i++) {
    var domain = textOf(allowedPlayerDomains[i]).toLowerCase();
    if (domain && (key === domain || key.slice(-(domain.length + 1)) === "." + domain)) return true;
  }
  return false;
}

// Only the wrapper's own origin and the player service's hosts may speak:
// an ad frame elsewhere could otherwise toggle playback or name an episode
// link the leader would push to every member.
function isTrustedOrigin(origin) {
  try {
    if (origin === location.origin) return true;
    var url = new URL(textOf(origin));
    if (url.protocol !== "http:" && url.protocol !== "https:") return false;
    return isAllowedPlayerHost(url.hostname);
  } catch (e) {
    return false;
  }
}

function readMessage(data) {
  var message = data;
  if (typeof message === "string") {
    try { message = JSON.parse(message); } catch (e) { return null; }
  }
  if (!isPlainObject(message)) return null;
  if (message.key === undefined || message.key === null) {
    var names = ["event", "type", "name", "method", "action"];
    for (var i = 0; i < names.length; i++) {
      if (message[names[i]] !== undefined && message[names[i]] !== null) {
        return { key: textOf(message[names[i]]), value: message };
      }
    }
    return null;
  }
  return { key: textOf(message.key), value: message.value };
}

window.addEventListener("message", function (event) {
  try {
    if (!isTrustedOrigin(event.origin)) return;
    var message = readMessage(event.data);
    if (!message || !message.key) return;
    // The page's own words are its own: no frame speaks them for it.
    if (message.key.indexOf("watch_room_") === 0) return;
    if (message.key === "kodik_player_video_started") {
      applyAdState(false, "player_video_started");
    } else if (lastAdState) {
      setTimeout(runAdDetection, 80);
      setTimeout(runAdDetection, 420);
    }
    if (message.key === "kodik_player_play" || message.key === "kodik_player_video_started") {
      cancelPlayRepeats();
    } else if (message.key === "kodik_player_time_update") {
      var value = message.value;
      var seconds = isPlainObject(value) ? Number(value.time !== undefined ? value.time : value.seconds) : Number(value);
      if (isFinite(seconds) && seconds > 0.35) cancelPlayRepeats();
    }
    postText(JSON.stringify({ key: message.key, value: message.value === undefined ? {} : message.value }));
  } catch (e) {}
});

// ---- the frame ----

function onFrameLoad() {
  frameLoaded = true;
  var f = frame();
  post("watch_room_kodik_iframe_ready", { src: f ? textOf(f.getAttribute("src")) : "", at: now() });
  flushPageQueue();
  setTimeout(flushPageQueue, 140);
  setTimeout(flushPageQueue, 520);
  hidePlayerChrome();
  installLinkHooks();
  installObserver();
  runAdDetection();
  [250, 900, 1800].forEach(function (delay) { setTimeout(runFrameWork, delay); });
}

(function start() {
  applyBodyClasses();
  installShield();
  var f = frame();
  if (f) f.addEventListener("load", onFrameLoad);
})();
