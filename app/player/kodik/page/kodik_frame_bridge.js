// ---- start ----

if (window.__quorvinelKodikStorageBridgeInstalled) return;
window.__quorvinelKodikStorageBridgeInstalled = true;

var storageMaxKeys = 80;
var storageMaxKeyLength = 256;
var storageMaxValueLength = 16384;
var cookiePartLimit = 4096;
var restoreFlagPrefix = "__quorvinel_kodik_voice_restore_";

var trustedUserInteracted = false;
var parentRestoreStopped = false;
var parentRestoreStopReason = "";
var currentHost = "";
try { currentHost = String(location.hostname || "").toLowerCase(); } catch (e) {}
var scriptStartedAt = Date.now();
var manualSeek = { generation: 0, target: 0, until: 0, play: false, timer: null };
var lastTelemetry = { time: -1, duration: -1, paused: null, ended: null, volume: -1, muted: null };
var lastSnapshotAt = 0;
var snapshotTimer = null;
var lastAdState = false;
var adDetectionTimer = null;
var lastGestureAt = 0;
var restoreKeyBase = String(restoreSessionKey || "").trim() || String(Date.now());

function now() { return Date.now(); }

function textOf(value) {
  return value === null || value === undefined ? "" : String(value);
}

function later(fn, delay) {
  try {
    return setTimeout(function () { try { fn(); } catch (e) {} }, delay);
  } catch (e) {
    return null;
  }
}

function onEvent(target, name, fn, capture) {
  try {
    target.addEventListener(name, function (event) { try { fn(event); } catch (e) {} }, !!capture);
  } catch (e) {}
}

// ---- hosts ----

function hostWithoutPort(host) {
  var lower = textOf(host).trim().toLowerCase();
  if (lower.charAt(0) === "[") return lower;
  var colon = lower.lastIndexOf(":");
  if (colon > 0 && lower.indexOf(":") === colon) lower = lower.substring(0, colon);
  if (lower.slice(-1) === ".") lower = lower.slice(0, -1);
  return lower;
}

function rootDomain(host) {
  var bare = hostWithoutPort(host);
  var labels = bare.split(".");
  return labels.length <= 2 ? bare : labels.slice(-2).join(".");
}

// A host of the player service: a host fragment or a name below one, whole
// labels only, so "kodik.attacker.example" is not taken for the service.
// The wrapper page shares the player's domain and is never the player.
function isKodikHost(host) {
  try {
    var key = hostWithoutPort(host);
    if (!key) return false;
    if (key.indexOf(textOf(wrapperHostLabel).toLowerCase() + ".") === 0) return false;
    for (var i = 0; i < kodikHostFragments.length; i++) {
      var fragment = textOf(kodikHostFragments[i]).toLowerCase();
      if (!fragment) continue;
      if (key === fragment || key.slice(-(fragment.length + 1)) === "." + fragment) return true;
    }
    return false;
  } catch (e) {
    return false;
  }
}

function sameHostFamily(left, right) {
  var a = hostWithoutPort(left);
  var b = hostWithoutPort(right);
  if (!a || !b) return true;
  return a === b || rootDomain(a) === rootDomain(b);
}

// The wrapper page that holds this player: the only reader of the storage
// snapshot, which carries the player's cookies.
function wrapperOrigin() {
  try {
    var root = rootDomain(currentHost);
    if (!root) return "";
    return "https://" + textOf(wrapperHostLabel).toLowerCase() + "." + root;
  } catch (e) {
    return "";
  }
}

// ---- posting ----

function postToHosts(payload) {
  var targetOrigin = "*";
  try {
    if (payload && payload.key === "quorvinel_kodik_storage_snapshot") {
      targetOrigin = wrapperOrigin();
      if (!targetOrigin) return;
    }
  } catch (e) {
    return;
  }
  // Where the engine names the holders' origins, a window that is not the
  // target is left out rather than refused by the engine.
  var ancestors = null;
  try { ancestors = targetOrigin !== "*" && location.ancestorOrigins ? location.ancestorOrigins : null; } catch (e) {}
  function mayReceive(index) {
    return !ancestors || !ancestors.length || ancestors[index] === targetOrigin;
  }
  var parentWindow = null;
  try { parentWindow = window.parent && window.parent !== window ? window.parent : null; } catch (e) {}
  try { if (parentWindow && mayReceive(0)) parentWindow.postMessage(payload, targetOrigin); } catch (e) {}
  try {
    var topWindow = window.top;
    if (topWindow && topWindow !== window && topWindow !== parentWindow && mayReceive(ancestors ? ancestors.length - 1 : 0)) {
      topWindow.postMessage(payload, targetOrigin);
    }
  } catch (e) {}
}

function post(key, value) {
  postToHosts({ key: key, value: value === undefined || value === null ? {} : value });
}

// ---- pointer cursors ----

function installInteractivePointerCursors() {
  try {
    if (document.getElementById("quorvinel-kodik-pointer-cursors")) return;
    var root = document.head || document.documentElement;
    if (!root) return;
    var style = document.createElement("style");
    style.id = "quorvinel-kodik-pointer-cursors";
    style.textContent =
      "button,a[href],[role=\"button\"],summary,select,label[for],input[type=\"button\"],input[type=\"submit\"]," +
      "input[type=\"range\"],.jw-icon,.vjs-control,.plyr__control{cursor:pointer!important;}" +
      "input[type=\"text\"],input[type=\"search\"],textarea,[contenteditable=\"true\"],[contenteditable=\"\"]" +
      "{cursor:text!important;}";
    root.appendChild(style);
  } catch (e) {}
}

installInteractivePointerCursors();
onEvent(document, "DOMContentLoaded", installInteractivePointerCursors, false);
later(installInteractivePointerCursors, 250);
later(installInteractivePointerCursors, 1200);

if (!isKodikHost(currentHost)) return;

// ---- share hider ----

var shareHiderRule = "{display:none!important;visibility:hidden!important;opacity:0!important;pointer-events:none!important;}";
var shareHiderSelectors = (function () {
  var list = [];
  ["class", "id", "aria-label", "title", "data-title", "data-tooltip"].forEach(function (name) {
    list.push("[" + name + "*=\"share\" i]");
  });
  ["aria-label", "title", "data-title", "data-tooltip"].forEach(function (name) {
    list.push("[" + name + "*=\"Поделиться\"]");
    list.push("[" + name + "*=\"поделиться\"]");
  });
  return list.join(",");
})();
var sharePattern = /(поделиться|share|sharing)/i;

function hideElement(element) {
  try {
    ["display", "visibility", "opacity", "pointer-events"].forEach(function (name, index) {
      element.style.setProperty(name, ["none", "hidden", "0", "none"][index], "important");
    });
  } catch (e) {}
}

function installQuorvinelKodikShareHider() {
  try {
    var style = document.getElementById("quorvinel-kodik-hide-share-controls");
    if (!style) {
      var root = document.head || document.documentElement;
      if (!root) return;
      style = document.createElement("style");
      style.id = "quorvinel-kodik-hide-share-controls";
      root.appendChild(style);
    }
    var text = shareHiderSelectors + shareHiderRule;
    if (style.textContent !== text) style.textContent = text;
  } catch (e) {}
  try {
    var candidates = document.querySelectorAll("button,a,[role=\"button\"],[title],[aria-label],[data-tooltip],[data-title]");
    for (var i = 0; i < candidates.length; i++) {
      var element = candidates[i];
      try {
        var parts = [];
        ["title", "aria-label", "data-tooltip", "data-title", "class", "id"].forEach(function (name) {
          var value = element.getAttribute(name);
          if (value) parts.push(value);
        });
        parts.push(textOf(element.textContent));
        if (sharePattern.test(parts.join(" "))) hideElement(element);
      } catch (e) {}
    }
  } catch (e) {}
}

var shareObserver = null;

// At the document's creation there may be no root element yet.
function observeShareControls() {
  try {
    var root = document.documentElement;
    if (shareObserver || !root || typeof MutationObserver !== "function" || now() - scriptStartedAt >= 45000) return;
    shareObserver = new MutationObserver(function () { try { installQuorvinelKodikShareHider(); } catch (e) {} });
    shareObserver.observe(root, { childList: true, subtree: true, attributes: true,
      attributeFilter: ["class", "style", "title", "aria-label"] });
  } catch (e) {}
}

function startShareHider() {
  installQuorvinelKodikShareHider();
  observeShareControls();
  onEvent(document, "DOMContentLoaded", function () { installQuorvinelKodikShareHider(); observeShareControls(); }, false);
  [120, 450, 1200, 2500].forEach(function (delay) {
    later(function () { installQuorvinelKodikShareHider(); observeShareControls(); }, delay);
  });
  later(function () { if (shareObserver) shareObserver.disconnect(); }, 45000);
}

startShareHider();

// ---- storage ----

var usableStorages = {};

// Probed once: a probe per snapshot would write to the profile's disk every
// few seconds for nothing.
function usableStorage(name) {
  if (Object.prototype.hasOwnProperty.call(usableStorages, name)) return usableStorages[name];
  usableStorages[name] = probeStorage(name);
  return usableStorages[name];
}

function probeStorage(name) {
  try {
    var storage = window[name];
    if (!storage) return null;
    var probe = "__quorvinel_probe_" + Math.random();
    // The probe is the bridge's own: it schedules no snapshot.
    (rawSetItem || storage.setItem).call(storage, probe, "1");
    (rawRemoveItem || storage.removeItem).call(storage, probe);
    return storage;
  } catch (e) {
    return null;
  }
}

function parseSavedSnapshot() {
  try {
    var text = textOf(savedSnapshotText).trim();
    if (!text) return null;
    var data = JSON.parse(text);
    if (!data || typeof data !== "object" || Array.isArray(data)) return null;
    var host = textOf(data.host).trim();
    if (host && !sameHostFamily(host, currentHost) && !(isKodikHost(host) && isKodikHost(currentHost))) return null;
    return data;
  } catch (e) {
    return null;
  }
}

function restoreStorage(storage, entries) {
  if (!storage || !entries || typeof entries !== "object" || Array.isArray(entries)) return 0;
  var written = 0;
  try {
    var keys = Object.keys(entries);
    for (var i = 0; i < keys.length && written < storageMaxKeys; i++) {
      var key = keys[i];
      var value = entries[key];
      if (key.length < 1 || key.length > storageMaxKeyLength || value === null || value === undefined) continue;
      var text = String(value);
      if (text.length > storageMaxValueLength) continue;
      try {
        storage.setItem(key, text);
        written += 1;
      } catch (e) {}
    }
  } catch (e) {}
  return written;
}

function restoreCookies(cookieText) {
  try {
    var parts = textOf(cookieText).split(";");
    for (var i = 0; i < parts.length; i++) {
      var part = parts[i].trim();
      if (part.length >= cookiePartLimit || part.indexOf("=", 1) < 1) continue;
      try { document.cookie = part; } catch (e) {}
    }
  } catch (e) {}
}

function restoreSavedStorage() {
  var snapshot = parseSavedSnapshot();
  if (!snapshot) return;
  restoreStorage(usableStorage("localStorage"), snapshot.local);
  restoreStorage(usableStorage("sessionStorage"), snapshot.session);
  restoreCookies(snapshot.cookie);
}

function collect(storage) {
  var out = {};
  if (!storage) return out;
  try {
    var count = Math.min(storage.length, storageMaxKeys);
    for (var i = 0; i < count; i++) {
      try {
        var key = storage.key(i);
        if (key === null || key.length > storageMaxKeyLength || key.indexOf(restoreFlagPrefix) === 0) continue;
        var value = storage.getItem(key);
        if (value === null || value.length > storageMaxValueLength) continue;
        out[key] = value;
      } catch (e) {}
    }
  } catch (e) {}
  return out;
}

function postSnapshot(force) {
  try {
    var elapsed = now() - lastSnapshotAt;
    if (!force && lastSnapshotAt > 0 && elapsed < 8000) {
      scheduleSnapshot(Math.max(1000, 8050 - elapsed));
      return;
    }
    lastSnapshotAt = now();
    var cookie = "";
    try { cookie = textOf(document.cookie); } catch (e) {}
    var href = "";
    try { href = String(location.href); } catch (e) {}
    post("quorvinel_kodik_storage_snapshot", {
      version: 1,
      host: currentHost,
      href: href,
      local: collect(usableStorage("localStorage")),
      session: collect(usableStorage("sessionStorage")),
      cookie: cookie
    });
  } catch (e) {}
}

function scheduleSnapshot(delay) {
  try {
    if (snapshotTimer !== null) clearTimeout(snapshotTimer);
    var wait = Number(delay);
    snapshotTimer = setTimeout(function () {
      snapshotTimer = null;
      try { postSnapshot(false); } catch (e) {}
    }, isFinite(wait) && wait >= 0 ? wait : 250);
  } catch (e) {}
}

// The methods are wrapped on the prototype: a property set on a storage
// itself becomes one of its items.
var rawSetItem = null;
var rawRemoveItem = null;
try {
  rawSetItem = window.Storage.prototype.setItem;
  rawRemoveItem = window.Storage.prototype.removeItem;
} catch (e) {}

function wrapStorage() {
  try {
    var proto = window.Storage && window.Storage.prototype;
    if (!proto || proto.__quorvinelKodikWrapped) return;
    ["setItem", "removeItem", "clear"].forEach(function (method) {
      var original = proto[method];
      if (typeof original !== "function") return;
      proto[method] = function () {
        var result = original.apply(this, arguments);
        try { scheduleSnapshot(80); } catch (e) {}
        return result;
      };
    });
    Object.defineProperty(proto, "__quorvinelKodikWrapped", { value: true, enumerable: false });
  } catch (e) {}
}

try { restoreSavedStorage(); } catch (e) {}
wrapStorage();
onEvent(window, "load", function () { scheduleSnapshot(350); }, true);
onEvent(document, "DOMContentLoaded", function () { scheduleSnapshot(350); }, false);
onEvent(document, "visibilitychange", function () { scheduleSnapshot(80); }, true);
later(function () { scheduleSnapshot(0); }, 450);
later(function () { postSnapshot(false); }, 6000);
later(function () { postSnapshot(false); }, 18000);

// ---- telemetry ----

var cachedVideo = null;
var lastVideoScanAt = 0;

function collectVideos() {
  var found = [];
  function add(list) {
    for (var i = 0; i < list.length; i++) if (found.indexOf(list[i]) < 0) found.push(list[i]);
  }
  function scan(root, depth) {
    try { add(root.querySelectorAll("video")); } catch (e) {}
    if (depth >= 2) return;
    try {
      var elements = root.querySelectorAll("*");
      var limit = Math.min(elements.length, 320);
      for (var i = 0; i < limit; i++) {
        try { if (elements[i].shadowRoot) scan(elements[i].shadowRoot, depth + 1); } catch (e) {}
      }
    } catch (e) {}
  }
  scan(document, 0);
  return found;
}

function videoUsable(video) {
  try { return !!video && video.isConnected && document.documentElement.contains(video.getRootNode().host || video); } catch (e) { return false; }
}

function bestVideo(forceScan) {
  try {
    if (!forceScan && videoUsable(cachedVideo)) return cachedVideo;
    if (!forceScan && lastVideoScanAt > 0 && now() - lastVideoScanAt < 8000) return videoUsable(cachedVideo) ? cachedVideo : null;
    lastVideoScanAt = now();
    var videos = collectVideos();
    var best = null;
    var bestScore = -1;
    for (var i = 0; i < videos.length; i++) {
      var score = 0;
      try {
        var box = videos[i].getBoundingClientRect();
        score = Math.max(0, box.width) * Math.max(0, box.height);
        if (videos[i].duration > 1) score += 100000;
        if (videos[i].currentTime > 0) score += 50000;
      } catch (e) {}
      if (score > bestScore) { best = videos[i]; bestScore = score; }
    }
    if (best) cachedVideo = best;
    return best;
  } catch (e) {
    return null;
  }
}

var lastTelemetryAt = 0;

function wholeSeconds(value) {
  var number = Number(value);
  return isFinite(number) ? Math.max(0, Math.round(number)) : 0;
}

function postVideoTelemetry(force) {
  try {
    if (!force && lastTelemetryAt > 0 && now() - lastTelemetryAt < 1250) return;
    lastTelemetryAt = now();
    var video = bestVideo(false);
    if (!video) return;
    var time = wholeSeconds(video.currentTime);
    var duration = wholeSeconds(video.duration);
    var ended = !!video.ended;
    if (duration >= 30 && time >= duration - 3) {
      ended = true;
      time = duration;
    }
    var paused = !!video.paused;
    if (force || time !== lastTelemetry.time) post("kodik_player_time_update", time);
    if (force || (duration > 0 && duration !== lastTelemetry.duration)) post("kodik_player_duration_update", duration);
    if (force || paused !== lastTelemetry.paused || ended !== lastTelemetry.ended) {
      post(ended ? "kodik_player_video_ended" : (paused ? "kodik_player_pause" : "kodik_player_play"), {});
    }
    var volume = Number(video.volume);
    var muted = !!video.muted;
    if (isFinite(volume) && (force || Math.abs(volume - lastTelemetry.volume) > 0.01 || muted !== lastTelemetry.muted)) {
      post("kodik_player_volume_change", { volume: volume, muted: muted });
      lastTelemetry.volume = volume;
      lastTelemetry.muted = muted;
    }
    lastTelemetry.time = time;
    lastTelemetry.duration = duration;
    lastTelemetry.paused = paused;
    lastTelemetry.ended = ended;
  } catch (e) {}
}

function attachVideoEvents() {
  try {
    var videos = collectVideos();
    if (!videoUsable(cachedVideo) && videos.length) cachedVideo = videos[0];
    videos.forEach(function (video) {
      try {
        if (video.__quorvinelTelemetryBound) return;
        video.__quorvinelTelemetryBound = true;
        ["play", "playing", "pause", "ended", "durationchange", "seeked", "volumechange", "loadedmetadata"].forEach(function (name) {
          onEvent(video, name, function () { postVideoTelemetry(true); }, false);
        });
        onEvent(video, "timeupdate", function () { postVideoTelemetry(false); }, false);
      } catch (e) {}
    });
  } catch (e) {}
}

function startVideoTelemetryBridge() {
  try {
    if (window.__quorvinelKodikVideoTelemetryInstalled) return;
    window.__quorvinelKodikVideoTelemetryInstalled = true;
    attachVideoEvents();
    onEvent(document, "DOMContentLoaded", attachVideoEvents, false);
    onEvent(window, "load", attachVideoEvents, true);
    var slow = setInterval(function () {
      try {
        if (now() - scriptStartedAt > 150000) { clearInterval(slow); return; }
        attachVideoEvents();
        postVideoTelemetry(false);
      } catch (e) {}
    }, 15000);
    later(function () { attachVideoEvents(); postVideoTelemetry(true); }, 250);
    later(function () { attachVideoEvents(); postVideoTelemetry(true); }, 1250);
  } catch (e) {}
}

startVideoTelemetryBridge();

// ---- ads ----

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
var adSkipCandidateSelector = "button,a,[role=\"button\"],[onclick],div,span";
var adSkipTextPattern = /(пропустить.{0,32}реклам|реклам.{0,32}пропустить|skip.{0,32}ad|ad.{0,32}skip|skip.{0,32}advert|advert.{0,32}skip|skip.{0,32}preroll|preroll.{0,32}skip)/i;

function classText(element) {
  try {
    var name = element.className;
    if (name && typeof name === "object" && "baseVal" in name) name = name.baseVal;
    return textOf(name).toLowerCase();
  } catch (e) {
    return "";
  }
}

function adVisible(element) {
  try {
    var style = getComputedStyle(element);
    if (!style || style.display === "none" || style.visibility === "hidden") return false;
    var opacity = parseFloat(style.opacity);
    if (isFinite(opacity) && opacity <= 0.05) return false;
    var box = element.getBoundingClientRect();
    return box.width > 20 || box.height > 20;
  } catch (e) {
    return false;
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

function readAdState() {
  try {
    var candidates = document.querySelectorAll(adSkipCandidateSelector);
    var limit = Math.min(candidates.length, 900);
    for (var i = 0; i < limit; i++) {
      if (adSkipTextPattern.test(signalText(candidates[i])) && adVisible(candidates[i])) {
        return { active: true, source: "ad_skip_button" };
      }
    }
  } catch (e) {}
  try {
    var nodes = document.querySelectorAll(adNodeSelector);
    for (var j = 0; j < nodes.length; j++) if (adVisible(nodes[j])) return { active: true, source: "ad_node" };
  } catch (e) {}
  try {
    if (adClassPattern.test(classText(document.body) + " " + classText(document.documentElement))) {
      return { active: true, source: "ad_class" };
    }
  } catch (e) {}
  return { active: false, source: "kodik_frame_dom" };
}

function setNativeHiderEnabled(enabled) {
  try {
    var style = document.getElementById("quorvinel-tv-kodik-native-controls-hider");
    if (style) style.disabled = !enabled;
  } catch (e) {}
}

function detectAdState() {
  try {
    var state = readAdState();
    setNativeHiderEnabled(!state.active);
    var at = now();
    if (state.active === lastAdState) {
      if (state.active) post("kodik_player_ad_start", { source: state.source + "_heartbeat", active: true, heartbeat: true, at: at });
      return;
    }
    lastAdState = state.active;
    post(state.active ? "kodik_player_ad_start" : "kodik_player_ad_end", { source: state.source, active: state.active, at: at });
  } catch (e) {}
}

function scheduleAdDetection(delay) {
  try {
    if (adDetectionTimer !== null) return;
    var wait = Number(delay);
    wait = Math.max(700, isFinite(wait) && delay !== null && delay !== undefined ? wait : 1300);
    adDetectionTimer = setTimeout(function () {
      adDetectionTimer = null;
      try { detectAdState(); } catch (e) {}
    }, wait);
  } catch (e) {}
}

function startAdWatcher() {
  try {
    if (document.__quorvinelKodikFrameAdObserverInstalled || !document.documentElement) return;
    if (typeof MutationObserver !== "function") return;
    var observer = new MutationObserver(function () { scheduleAdDetection(1300); });
    observer.observe(document.documentElement, { childList: true, subtree: true, attributes: true,
      attributeFilter: ["class", "style", "aria-label", "title", "data-tooltip", "data-title"] });
    document.__quorvinelKodikFrameAdObserverInstalled = true;
  } catch (e) {}
}

startAdWatcher();
detectAdState();
[["load", window, true], ["DOMContentLoaded", document, false]].forEach(function (entry) {
  onEvent(entry[1], entry[0], function () { startAdWatcher(); scheduleAdDetection(220); }, entry[2]);
});
later(startAdWatcher, 520);
later(function () { scheduleAdDetection(900); }, 0);
[2600, 6200, 14000, 28000].forEach(function (delay) {
  later(function () { startAdWatcher(); scheduleAdDetection(900); }, delay);
});

// ---- links that lead outside ----

function isPlayerPath(path) {
  var lower = textOf(path).toLowerCase() || "/";
  if (lower === "/") return true;
  var starts = ["/serial/", "/season/", "/seria/", "/movie/", "/film/", "/anime/", "/video/"];
  for (var i = 0; i < starts.length; i++) if (lower.indexOf(starts[i]) === 0) return true;
  return lower.indexOf("/player/") >= 0;
}

function isLikelyExternalUrl(raw) {
  try {
    var text = textOf(raw).trim();
    if (!text) return false;
    var url;
    try {
      url = new URL(text, String(location.href));
    } catch (e) {
      var scheme = /^([a-z][a-z0-9+.\-]*):/i.exec(text);
      if (!scheme) return false;
      var name = scheme[1].toLowerCase();
      return name !== "about" && name !== "data" && name !== "javascript";
    }
    var protocol = url.protocol.replace(/:$/, "").toLowerCase();
    if (!protocol || protocol === "about" || protocol === "data" || protocol === "javascript") return false;
    if (protocol !== "http" && protocol !== "https") return true;
    var host = url.hostname.toLowerCase();
    if (!host) return false;
    if (url.href === String(location.href)) return false;
    if (isKodikHost(host) && isKodikHost(currentHost) && sameHostFamily(host, currentHost) && isPlayerPath(url.pathname)) {
      return false;
    }
    return true;
  } catch (e) {
    return false;
  }
}

function resolved(raw) {
  try { return new URL(textOf(raw).trim(), String(location.href)).href; } catch (e) { return textOf(raw); }
}

function postExternalUrl(raw) {
  post("quorvinel_kodik_external_url", { url: resolved(raw), at: now() });
}

function noteFrameGesture(event, source) {
  lastGestureAt = now();
  post("quorvinel_kodik_user_gesture", { source: source, type: textOf(event && event.type), at: lastGestureAt });
}

function installExternalHooks() {
  try {
    if (!window.__quorvinelKodikExternalOpenHooked) {
      window.__quorvinelKodikExternalOpenHooked = true;
      var replacedOpen = window.open;
      window.open = function (url) {
        try {
          if (isLikelyExternalUrl(url)) {
            if (lastGestureAt > 0 && now() - lastGestureAt <= 6200) postExternalUrl(url);
            return null;
          }
          return replacedOpen.apply(window, arguments);
        } catch (e) {
          return null;
        }
      };
    }
  } catch (e) {}
  try {
    if (document.__quorvinelKodikExternalHooksInstalled) return;
    document.__quorvinelKodikExternalHooksInstalled = true;
    ["pointerdown", "touchstart", "mousedown", "keydown"].forEach(function (name) {
      onEvent(document, name, function (event) { noteFrameGesture(event, "frame_" + name); }, true);
    });
    onEvent(document, "click", function (event) {
      noteFrameGesture(event, "frame_click");
      var node = event.target;
      while (node && !(node.tagName && String(node.tagName).toLowerCase() === "a" && node.getAttribute("href"))) {
        node = node.parentNode;
      }
      if (!node) return;
      var href = node.getAttribute("href");
      if (!isLikelyExternalUrl(href)) return;
      event.preventDefault();
      event.stopPropagation();
      postExternalUrl(href);
    }, true);
    onEvent(document, "submit", function (event) {
      var form = event.target;
      var action = form && form.getAttribute ? (form.getAttribute("action") || "") : "";
      if (!action || !isLikelyExternalUrl(action)) return;
      event.preventDefault();
      event.stopPropagation();
      postExternalUrl(action);
    }, true);
  } catch (e) {}
}

// ---- native controls (TV) ----

var nativeHiderSelectors = (function () {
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
  ["big-play", "center-play", "middle-play", "center_pause", "big_pause", "display-icon",
    "play-button", "play_button", "pause-button", "pause_button", "player-controls", "video-controls",
    "control-bar", "controls-bar", "overlay-play", "overlay_pause", "poster_button"].forEach(function (f) {
    list.push("[class*=\"" + f + "\"]");
  });
  ["quality", "settings", "fullscreen"].forEach(function (f) { list.push("[class*=\"" + f + "\" i]"); });
  ["Play", "Pause", "Воспроизвести", "Пауза"].forEach(function (label) {
    list.push("[aria-label*=\"" + label + "\"]");
    list.push("[title*=\"" + label + "\"]");
  });
  return list.join(",");
})();

function installNativeControlsHider() {
  try {
    if (!hideNativeKodikControls) return;
    var style = document.getElementById("quorvinel-tv-kodik-native-controls-hider");
    if (!style) {
      var root = document.head || document.documentElement;
      if (!root) return;
      style = document.createElement("style");
      style.id = "quorvinel-tv-kodik-native-controls-hider";
      root.appendChild(style);
    }
    var text = nativeHiderSelectors +
      "{opacity:0!important;visibility:hidden!important;display:none!important;pointer-events:none!important}";
    if (style.textContent !== text) style.textContent = text;
    try { style.disabled = lastAdState; } catch (e) {}
  } catch (e) {}
}

function installHooksAndHider() {
  installExternalHooks();
  installNativeControlsHider();
}

// ---- hotkeys ----

var hotkeyTable = {
  " ": ["toggle_play", null], "spacebar": ["toggle_play", null], "k": ["toggle_play", null],
  "arrowleft": ["seek_relative", -10], "j": ["seek_relative", -10],
  "arrowright": ["seek_relative", 10], "l": ["seek_relative", 10],
  "arrowup": ["volume_relative", 0.05], "arrowdown": ["volume_relative", -0.05],
  "m": ["toggle_mute", null],
  "n": ["next_episode", null], "pagedown": ["next_episode", null],
  "p": ["previous_episode", null], "pageup": ["previous_episode", null],
  "home": ["seek_absolute", 0], "end": ["seek_end", null],
  "f": ["toggle_fullscreen", null], "i": ["toggle_playlist", null], "/": ["focus_search", null]
};
var hotkeyCodes = { "space": ["toggle_play", null], "slash": ["focus_search", null] };

function isEditableTarget(target) {
  try {
    var node = target;
    while (node && node.nodeType === 1) {
      var tag = String(node.tagName || "").toLowerCase();
      if (tag === "input" || tag === "textarea" || tag === "select" || node.isContentEditable) return true;
      node = node.parentElement;
    }
  } catch (e) {}
  return false;
}

function kodikHotkeyPayload(event) {
  try {
    if (!event || event.ctrlKey || event.metaKey || event.altKey) return null;
    if (isEditableTarget(event.target)) return null;
    var key = textOf(event.key).toLowerCase();
    var code = textOf(event.code).toLowerCase();
    var entry = null;
    if (Object.prototype.hasOwnProperty.call(hotkeyTable, key)) entry = hotkeyTable[key];
    else if (Object.prototype.hasOwnProperty.call(hotkeyCodes, code)) entry = hotkeyCodes[code];
    else if (/^[0-9]$/.test(key)) entry = ["seek_percent", Number(key) * 10];
    if (!entry) return null;
    return { action: entry[0], value: entry[1], repeat: !!event.repeat, ts: now() };
  } catch (e) {
    return null;
  }
}

function onKodikHotkey(event) {
  var payload = kodikHotkeyPayload(event);
  if (!payload) return;
  try { event.preventDefault(); } catch (e) {}
  if (payload.repeat && payload.action !== "seek_relative" && payload.action !== "volume_relative") return;
  post("quorvinel_kodik_hotkey", payload);
  try {
    event.stopPropagation();
    event.stopImmediatePropagation();
  } catch (e) {}
}

// The first capture listener of the window: a hotkey reaches no other.
onEvent(window, "keydown", onKodikHotkey, true);

// ---- manual seek from the page ----

function applyManualSeekToVideos(target, play) {
  try {
    collectVideos().forEach(function (video) {
      try {
        var duration = Number(video.duration);
        if (!(video.readyState >= 1) && !isFinite(duration)) return;
        var goal = target;
        if (isFinite(duration) && duration > 3) goal = Math.min(goal, duration - 1);
        var current = Number(video.currentTime);
        if (!isFinite(current) || Math.abs(current - goal) > 2) video.currentTime = goal;
        if (play) {
          var played = video.play();
          if (played && typeof played.catch === "function") played.catch(function () {});
        } else {
          video.pause();
        }
      } catch (e) {}
    });
  } catch (e) {}
}

function forwardManualSeek(value) {
  try {
    var frames = document.querySelectorAll("iframe");
    for (var i = 0; i < frames.length; i++) {
      try { frames[i].contentWindow.postMessage({ key: "quorvinel_kodik_manual_seek", value: value }, "*"); } catch (e) {}
    }
  } catch (e) {}
}

function startManualSeekFromParent(payload) {
  try {
    if (!payload || typeof payload !== "object") return false;
    var seconds = Number(payload.seconds !== undefined && payload.seconds !== null ? payload.seconds : payload.time);
    if (!isFinite(seconds) || seconds <= 2) return false;
    var target = Math.round(seconds);
    var given = Number(payload.generation);
    var generation = isFinite(given) && given > 0 ? given : manualSeek.generation + 1;
    var duration = Number(payload.durationMs);
    if (!isFinite(duration) || duration < 1500) duration = 9000;
    duration = Math.min(15000, Math.max(1500, duration));
    if (manualSeek.timer !== null) { try { clearInterval(manualSeek.timer); } catch (e) {} }
    manualSeek = {
      generation: generation, target: target, until: now() + duration,
      play: payload.play === true || textOf(payload.play).toLowerCase() === "true", timer: null,
      durationMs: duration
    };
    var state = manualSeek;
    function pulse() {
      if (manualSeek !== state) return;
      applyManualSeekToVideos(state.target, state.play);
      forwardManualSeek({ generation: state.generation, seconds: state.target, play: state.play,
        durationMs: Math.max(700, state.until - now()), ts: now() });
      if (now() >= state.until && state.timer !== null) {
        clearInterval(state.timer);
        state.timer = null;
      }
    }
    state.timer = setInterval(function () { try { pulse(); } catch (e) {} }, 420);
    [0, 180, 520, 1100].forEach(function (delay) { later(pulse, delay); });
    return true;
  } catch (e) {
    return false;
  }
}

// ---- the voice-over restore ----

var targetIdText = textOf(targetTranslationIdText).trim();

function flagKey(name) { return restoreFlagPrefix + restoreKeyBase + "_" + name; }

function readFlag(name) {
  try { return textOf(window.sessionStorage.getItem(flagKey(name))); } catch (e) { return ""; }
}

function writeFlag(name, value) {
  try { window.sessionStorage.setItem(flagKey(name), textOf(value)); } catch (e) {}
}

function markRestore(flag, reason) {
  writeFlag(flag, "1");
  writeFlag("reason", reason);
}

function normalizeVoiceText(value) {
  try {
    var text = textOf(value).replace(/[\u200B-\u200D\uFEFF]/g, " ").replace(/\u00A0/g, " ");
    text = text.replace(/\s+/g, " ").trim().toLowerCase();
    // The longer words first: "ep" alone would leave "isode" of "episode".
    text = text.replace(/\s+\d+\s*(эп\.?|серии|серия|episodes|episode|ep\.?)/gi, " ");
    text = text.replace(/\s+(sub|саб|суб)/gi, " ");
    return text.replace(/\s+/g, " ").trim();
  } catch (e) {
    return "";
  }
}

var normalizedTargetTitle = normalizeVoiceText(targetTranslationTitleText);

function hasRestoreTarget() {
  return (targetIdText !== "" && targetIdText !== "0") || normalizedTargetTitle !== "";
}

function textMatchesTargetTitle(raw) {
  var text = normalizeVoiceText(raw);
  var target = normalizedTargetTitle;
  if (!text || !target) return false;
  if (text === target) return true;
  if (text.indexOf(target + " ") === 0) return true;
  if (target.indexOf(text + " ") === 0 && text.length >= 4) return true;
  if (target.length >= 4 && text.indexOf(target) >= 0) return true;
  return text.length >= 4 && target.indexOf(text) >= 0;
}

function elementHasTargetId(element) {
  try {
    if (!targetIdText || targetIdText === "0" || !element.attributes) return false;
    for (var i = 0; i < element.attributes.length; i++) {
      var attribute = element.attributes[i];
      var name = textOf(attribute.name).toLowerCase();
      if (name.indexOf("translation") < 0 && name.indexOf("kodik") < 0 && name !== "value" && name !== "data-id" && name !== "id") continue;
      var value = textOf(attribute.value).trim();
      if (value === targetIdText) return true;
      var pieces = value.split(/[^A-Za-z0-9_\-]+/);
      if (pieces.indexOf(targetIdText) >= 0) return true;
    }
  } catch (e) {}
  return false;
}

function elementText(element) {
  try {
    var text = String(element.tagName).toLowerCase() === "option" ? element.text : (element.innerText || element.textContent);
    return textOf(text).replace(/\u00A0/g, " ").replace(/\s+/g, " ").trim();
  } catch (e) {
    return "";
  }
}

function boxOf(element) {
  try { return element.getBoundingClientRect(); } catch (e) { return null; }
}

function isVisible(element) {
  try {
    var style = getComputedStyle(element);
    if (!style || style.display === "none" || style.visibility === "hidden" || Number(style.opacity) === 0) return false;
    var box = element.getBoundingClientRect();
    if (box.width < 3 || box.height < 3) return false;
    var width = window.innerWidth || document.documentElement.clientWidth;
    var height = window.innerHeight || document.documentElement.clientHeight;
    return box.right >= -4 && box.bottom >= -4 && box.left <= width + 4 && box.top <= height + 4;
  } catch (e) {
    return false;
  }
}

function elementMatchesTarget(element) {
  try {
    var isOption = String(element.tagName).toLowerCase() === "option";
    if (!isOption && !isVisible(element)) return false;
    var text = elementText(element);
    return (text.length <= 140 && textMatchesTargetTitle(text)) || elementHasTargetId(element);
  } catch (e) {
    return false;
  }
}

var clickableSelector = "button,a,[role=\"button\"],[role=\"option\"],[role=\"menuitem\"],li,[onclick],.choices__item,.option,.select-option,.dropdown-item";

function closestClickable(element) {
  try { return element.closest(clickableSelector) || element; } catch (e) { return element; }
}

function clickElement(element) {
  try { element.scrollIntoView({ block: "nearest", inline: "nearest" }); } catch (e) {}
  ["pointerdown", "mousedown", "mouseup"].forEach(function (name) {
    try {
      var Ctor = name === "pointerdown" && typeof PointerEvent === "function" ? PointerEvent : MouseEvent;
      element.dispatchEvent(new Ctor(name, { bubbles: true, cancelable: true }));
    } catch (e) {}
  });
  try {
    if (typeof element.click === "function") element.click();
    else element.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
  } catch (e) {}
}

function tryNativeSelectRestore(postState) {
  try {
    var selects = document.querySelectorAll("select");
    for (var i = 0; i < selects.length; i++) {
      var select = selects[i];
      if (select.disabled || !select.options || !select.options.length) continue;
      for (var j = 0; j < select.options.length; j++) {
        var option = select.options[j];
        if (!elementMatchesTarget(option)) continue;
        select.selectedIndex = j;
        select.value = option.value;
        option.selected = true;
        ["input", "change"].forEach(function (name) {
          try { select.dispatchEvent(new Event(name, { bubbles: true })); } catch (e) {}
        });
        postState("native_select", { text: elementText(option) });
        scheduleSnapshot(420);
        return true;
      }
    }
  } catch (e) {}
  return false;
}

function findVisibleTargetTranslationElement() {
  try {
    var elements = document.querySelectorAll("[role=\"option\"],[role=\"menuitem\"],button,a,li,[onclick],.choices__item,.option,.select-option,.dropdown-item,span,div");
    for (var i = 0; i < elements.length; i++) {
      var element = elements[i];
      if (String(element.tagName).toLowerCase() === "option") continue;
      if (elementText(element).length > 140) continue;
      // The element itself must show: a hidden hint or tooltip inside a
      // shown button names a voice-over that button does not pick.
      if (!elementMatchesTarget(element)) continue;
      var clickable = closestClickable(element);
      if (isVisible(clickable)) return clickable;
    }
  } catch (e) {}
  return null;
}

var selectorCandidates = "button,[role=\"button\"],.choices__inner,.select,.dropdown-toggle,[class*=\"select\"],[class*=\"dropdown\"]";

function currentSelectorAlreadyTarget() {
  try {
    var elements = document.querySelectorAll(selectorCandidates);
    for (var i = 0; i < elements.length; i++) {
      var element = elements[i];
      if (!isVisible(element)) continue;
      var box = boxOf(element);
      if (!box || box.top > 125 || box.left > 620) continue;
      var text = elementText(element);
      // A select's own text lists every option: it shows only the chosen one.
      if (String(element.tagName).toLowerCase() === "select") {
        var chosen = element.options && element.selectedIndex >= 0 ? element.options[element.selectedIndex] : null;
        text = chosen ? elementText(chosen) : "";
        if (chosen && elementHasTargetId(chosen)) return true;
      }
      if (text.length >= 1 && text.length <= 80 && textMatchesTargetTitle(text)) return true;
      if (String(element.tagName).toLowerCase() !== "select" && elementHasTargetId(element)) return true;
    }
  } catch (e) {}
  return false;
}

var openerSkipPattern = /(серия|серии|дальше|назад|поиск|качество|quality|720|480|1080|play|pause|продолжить)/i;

function findTranslationDropdownOpener() {
  try {
    var elements = document.querySelectorAll(selectorCandidates);
    var best = null;
    var bestScore = -1;
    for (var i = 0; i < elements.length; i++) {
      var element = elements[i];
      if (!isVisible(element)) continue;
      var box = boxOf(element);
      if (!box || box.top > 115 || box.left > 620 || box.width < 32 || box.height < 14 || box.height > 90) continue;
      var raw = elementText(element);
      var normalized = normalizeVoiceText(raw);
      if (normalized.length < 1 || normalized.length > 70 || openerSkipPattern.test(raw)) continue;
      var score = 0;
      if (box.left > 90) score += 4;
      if (box.top < 65) score += 3;
      if (box.width >= 55 && box.width <= 260) score += 2;
      if (textMatchesTargetTitle(raw)) score += 50;
      if (score > bestScore) { best = element; bestScore = score; }
    }
    return best ? closestClickable(best) : null;
  } catch (e) {
    return null;
  }
}

function restoreStoppedReason() {
  if (parentRestoreStopped) return { stopped: true, reason: parentRestoreStopReason || readFlag("reason") };
  if (readFlag("done") === "1" || readFlag("disabled") === "1") return { stopped: true, reason: readFlag("reason") };
  return { stopped: false, reason: "" };
}

function startSavedTranslationRestore() {
  try {
    if (!hasRestoreTarget()) return;
    var startedAt = now();
    var ended = false;
    var attempts = 0;
    var timer = null;
    function send(state, extra) {
      var value = { state: state, id: targetIdText, title: textOf(targetTranslationTitleText).trim(), ts: now() };
      if (extra) for (var name in extra) value[name] = extra[name];
      post("quorvinel_kodik_translation_restore", value);
    }
    function end(state, extra) {
      if (ended) return;
      ended = true;
      try { if (timer !== null) clearInterval(timer); } catch (e) {}
      send(state, extra);
    }
    var stopped = restoreStoppedReason();
    if (stopped.stopped) {
      send("skipped_after_restore_or_manual", { reason: stopped.reason });
      return;
    }
    function tick() {
      if (ended) return;
      attempts += 1;
      if (trustedUserInteracted && now() - startedAt > 450) {
        markRestore("disabled", "user_interaction");
        end("cancelled_by_user");
        return;
      }
      var again = restoreStoppedReason();
      if (again.stopped) {
        end("skipped_after_restore_or_manual", { reason: again.reason });
        return;
      }
      if (currentSelectorAlreadyTarget()) {
        markRestore("done", "matched_selector");
        scheduleSnapshot(260);
        end("matched_selector");
        return;
      }
      if (tryNativeSelectRestore(send)) {
        markRestore("done", "native_select");
        end("native_select_done");
        return;
      }
      var found = findVisibleTargetTranslationElement();
      if (found) {
        var text = elementText(found);
        clickElement(found);
        scheduleSnapshot(520);
        later(function () {
          markRestore("done", "clicked_target");
          end(currentSelectorAlreadyTarget() ? "clicked_target_confirmed" : "clicked_target", { text: text });
        }, 650);
      } else if (attempts === 1 || attempts === 3 || attempts === 6 || attempts === 10) {
        var opener = findTranslationDropdownOpener();
        if (opener) {
          clickElement(opener);
          send("opened_selector", { attempt: attempts, text: elementText(opener) });
        }
      }
      if (attempts >= 46 || now() - startedAt > 12000) {
        markRestore("done", "not_found");
        end("not_found");
      }
    }
    timer = setInterval(function () { try { tick(); } catch (e) {} }, 260);
    [180, 650, 1400, 2600].forEach(function (delay) { later(tick, delay); });
  } catch (e) {}
}

// ---- trusted gestures ----

function onTrustedInteraction(event) {
  if (!event || !event.isTrusted) return;
  trustedUserInteracted = true;
  var text = "";
  try { text = textOf(event.target && (event.target.innerText || event.target.textContent)).trim().substring(0, 160); } catch (e) {}
  var x = null;
  var y = null;
  try {
    var point = event.touches && event.touches.length ? event.touches[0] : event;
    if (isFinite(point.clientX)) x = point.clientX;
    if (isFinite(point.clientY)) y = point.clientY;
  } catch (e) {}
  post("quorvinel_kodik_user_gesture", { ts: now(), x: x, y: y, type: textOf(event.type), text: text });
  scheduleSnapshot(180);
}

["click", "pointerdown", "touchstart", "keydown"].forEach(function (name) {
  onEvent(window, name, onTrustedInteraction, true);
  onEvent(document, name, onTrustedInteraction, true);
});

// ---- page messages ----

function readPageMessage(data) {
  if (typeof data === "string") {
    if (data.length > 65536) return null;
    try { data = JSON.parse(data); } catch (e) { return null; }
  }
  if (!data || typeof data !== "object" || typeof data.key !== "string") return null;
  return data;
}

// Only the window that holds this player speaks for the page: a nested ad
// frame could otherwise stop the restore or move the video.
onEvent(window, "message", function (event) {
  if (!event || event.source !== window.parent || window.parent === window) return;
  var message = readPageMessage(event.data);
  if (!message) return;
  if (message.key === "quorvinel_kodik_manual_seek") {
    startManualSeekFromParent(message.value);
  } else if (message.key === "quorvinel_kodik_restore_state") {
    var value = message.value && typeof message.value === "object" ? message.value : {};
    parentRestoreStopped = value.stopped === true || textOf(value.stopped).toLowerCase() === "true";
    parentRestoreStopReason = textOf(value.reason);
  }
}, false);

function requestRestoreState() {
  post("quorvinel_kodik_restore_state_request", { session: textOf(restoreSessionKey).trim(), ts: now() });
}

requestRestoreState();
later(requestRestoreState, 90);
later(requestRestoreState, 360);

installHooksAndHider();
onEvent(document, "DOMContentLoaded", installHooksAndHider, false);
[160, 700, 1800, 3600, 9000, 18000].forEach(function (delay) { later(installHooksAndHider, delay); });

[["load", window, true], ["DOMContentLoaded", document, false]].forEach(function (entry) {
  onEvent(entry[1], entry[0], function () { later(startSavedTranslationRestore, 220); }, entry[2]);
});
later(startSavedTranslationRestore, 520);
later(startSavedTranslationRestore, 1500);
