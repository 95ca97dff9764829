#include "player/kodik/web/engine/kodik_web_engine_host.h"

#include "core/async/clock.h"
#include "player/kodik/web/kodik_web_rules.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineScript>
#include <QtWebChannel/QQmlWebChannel>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace quorvinel {
namespace {

// The view: black, autoplay without a gesture (the player starts itself),
// no page icons (the wrapper's host is only an origin), and every decision
// handed to the host.
const char kViewQml[] = R"(
import QtQuick
import QtWebEngine
WebEngineView {
    id: view
    property QtObject host: null
    backgroundColor: "black"
    settings.playbackRequiresUserGesture: false
    settings.autoLoadIconsForPage: false
    settings.javascriptCanOpenWindows: true
    settings.focusOnNavigationEnabled: false
    // Unknown schemes would go to the desktop straight from the engine,
    // past the outside-link policy.
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes
    onNavigationRequested: function(request) {
        if (!view.host || !view.host.allowNavigation(request.url, request.navigationType, request.isMainFrame))
            request.reject();
    }
    // Left unhandled, a new window's contents are dropped: the view stays.
    onNewWindowRequested: function(request) { if (view.host) view.host.refuseNewWindow(request.requestedUrl) }
    onLoadingChanged: function(info) { if (view.host) view.host.viewLoadingChanged(info.status, info.url, info.errorCode) }
    onRenderProcessTerminated: function(status, code) { if (view.host) view.host.viewRenderProcessTerminated(status, code) }
    function evaluate(id, source) {
        view.runJavaScript(source, function(result) { if (view.host) view.host.scriptFinished(id, result) });
    }
}
)";

// Runs a script and reports its value or the error it threw.
QString evaluationOf(const QString& script) {
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function () { try { return { ok: true, value: (0, eval)(") + literal.mid(1, literal.size() - 2) +
           QStringLiteral(") }; } catch (e) { return { ok: false, error: String(e && e.message || e) }; } })();");
}

QString jsonText(const QString& text) {
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    return literal.mid(1, literal.size() - 2);
}

QString webChannelSource() {
    static const QString source = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical("qwebchannel.js is missing from the web engine's resources");
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return source;
}

QWebEngineScript scriptOf(const QString& name, const QString& source, bool subFrames) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(subFrames);
    return script;
}

KodikNavigationKind kindOf(int type) {
    // QWebEngineNavigationRequest::NavigationType, in its order.
    switch (type) {
    case 0: return KodikNavigationKind::Link;
    case 1: return KodikNavigationKind::Typed;
    case 2: return KodikNavigationKind::Form;
    case 3: return KodikNavigationKind::BackForward;
    case 4: return KodikNavigationKind::Reload;
    case 6: return KodikNavigationKind::Redirect;
    default: return KodikNavigationKind::Other;
    }
}

QString newToken() {
    QString token;
    for (int i = 0; i < 4; ++i) token += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    return token;
}

}  // namespace

KodikWebChannelReceiver::KodikWebChannelReceiver(KodikWebEngineHost* host) : host_(host) {}

void KodikWebChannelReceiver::post(const QString& token, const QString& text) { host_->receive(token, text); }

KodikWebEngineHost::KodikWebEngineHost(QQmlEngine* engine, QQuickWebEngineProfile* profile, QObject* parent)
    : KodikWebHost(parent) {
    receiver_ = new KodikWebChannelReceiver(this);
    receiver_->setParent(this);
    channel_ = new QQmlWebChannel(this);
    channel_->registerObject(QStringLiteral("kodikHost"), receiver_);
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(receiver_, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(channel_, QJSEngine::CppOwnership);
    if (!engine) return;
    QQmlComponent component(engine);
    component.setData(kViewQml, QUrl(QStringLiteral("qrc:/Quorvinel/Player/Kodik/KodikWebView.qml")));
    QVariantMap initial{{QStringLiteral("host"), QVariant::fromValue<QObject*>(this)}};
    if (profile) initial.insert(QStringLiteral("profile"), QVariant::fromValue(profile));
    QObject* made = component.createWithInitialProperties(initial, engine->rootContext());
    view_ = qobject_cast<QQuickItem*>(made);
    if (!view_) {
        qWarning("The voice-over web view could not be made: %s", qPrintable(component.errorString()));
        delete made;
        return;
    }
    QJSEngine::setObjectOwnership(view_, QJSEngine::CppOwnership);
    if (!view_->setProperty("webChannel", QVariant::fromValue(channel_))) {
        qWarning("The voice-over web view took no web channel");
    }
    view_->setParent(this);
    view_->setVisible(false);
    connect(view_, &QQuickItem::windowChanged, this, [this] { watchWindow(); });
    token_ = newToken();
    installScripts();
}

KodikWebEngineHost::~KodikWebEngineHost() {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    for (const QMetaObject::Connection& connection : surfaceConnections_) disconnect(connection);
    if (view_) {
        view_->setProperty("host", QVariant::fromValue<QObject*>(nullptr));
        view_->setParentItem(nullptr);
        delete view_;
        view_ = nullptr;
    }
    if (loadDone_) loadDone_->complete();
}

qint64 KodikWebEngineHost::renderProcessPid() const {
    return view_ ? view_->property("renderProcessPid").toLongLong() : 0;
}

QString KodikWebEngineHost::shimScript(const QString& token) {
    return webChannelSource() + QStringLiteral(R"JS(
;(function () {
  "use strict";
  var token = )JS") + jsonText(token) + QStringLiteral(R"JS(;
  var Channel = window.QWebChannel;
  var later = window.setTimeout.bind(window);
  var queue = [];
  var send = null;
  function flush() { while (send && queue.length) { try { send(queue.shift()); } catch (e) {} } }
  var api = Object.create(null);
  Object.defineProperty(api, "postMessage", {
    value: function (text) { queue.push(String(text)); flush(); return true; }
  });
  Object.defineProperty(window, "QuorvinelKodik", { value: Object.freeze(api), writable: false, configurable: false });
  try { delete window.QWebChannel; } catch (e) {}
  var tries = 0;
  function connect() {
    var transport = window.qt && window.qt.webChannelTransport;
    if (!transport) { if (++tries < 400) later(connect, 5); return; }
    // The engine hands replies to qt.webChannelTransport itself: it stays.
    new Channel(transport, function (channel) {
      var host = channel.objects.kodikHost;
      send = function (text) { host.post(token, text); };
      flush();
    });
  }
  connect();
})();
)JS");
}

QString KodikWebEngineHost::frameScriptSource(const QString& script, const QStringList& domains) {
    QString header = QStringLiteral("// ==UserScript==\n");
    for (const QString& domain : domains) {
        const QString key = domain.trimmed().toLower();
        if (key.isEmpty()) continue;
        header += QStringLiteral("// @match *://") + key + QStringLiteral("/*\n");
        header += QStringLiteral("// @match *://*.") + key + QStringLiteral("/*\n");
    }
    header += QStringLiteral("// @run-at document-start\n// ==/UserScript==\n");
    // The player's frame only: the wrapper page shares the player's domain.
    return header + QStringLiteral("(function () {\n  if (window.top === window) return;\n") + script +
           QStringLiteral("\n})();\n");
}

void KodikWebEngineHost::installScripts() {
    if (!view_) return;
    QObject* collection = view_->property("userScripts").value<QObject*>();
    if (!collection) return;
    QMetaObject::invokeMethod(collection, "clear");
    QList<QWebEngineScript> scripts;
    scripts << scriptOf(QStringLiteral("quorvinel-kodik-shim"), shimScript(token_), false);
    int index = 0;
    for (const QString& source : documentScripts_) {
        scripts << scriptOf(QStringLiteral("quorvinel-kodik-document-%1").arg(index++), source, false);
    }
    index = 0;
    for (const QString& source : frameScripts_) {
        scripts << scriptOf(QStringLiteral("quorvinel-kodik-frame-%1").arg(index++), source, true);
    }
    for (const QWebEngineScript& script : scripts) {
        if (!QMetaObject::invokeMethod(collection, "insert", Q_ARG(QWebEngineScript, script))) {
            qWarning("A script could not be added to the voice-over web view");
        }
    }
}

Task<void> KodikWebEngineHost::addDocumentScript(const QString& script) {
    documentScripts_ << script;
    installScripts();
    co_return;
}

Task<void> KodikWebEngineHost::addFrameScript(const QString& script, const QStringList& domains) {
    frameScripts_ << frameScriptSource(script, domains);
    installScripts();
    co_return;
}

void KodikWebEngineHost::attachSurface(QObject* surface) {
    for (const QMetaObject::Connection& connection : surfaceConnections_) disconnect(connection);
    surfaceConnections_.clear();
    surface_ = qobject_cast<QQuickItem*>(surface);
    if (!view_) return;
    view_->setParentItem(surface_);
    view_->setVisible(surface_ != nullptr);
    if (!surface_) return;
    surfaceConnections_ << connect(surface_, &QQuickItem::widthChanged, this, [this] { followSurfaceSize(); });
    surfaceConnections_ << connect(surface_, &QQuickItem::heightChanged, this, [this] { followSurfaceSize(); });
    followSurfaceSize();
    watchWindow();
}

void KodikWebEngineHost::followSurfaceSize() {
    if (!view_ || !surface_) return;
    view_->setPosition(QPointF(0, 0));
    view_->setSize(surface_->size());
}

void KodikWebEngineHost::nudgeGeometry() {
    if (!view_ || !surface_) return;
    // A pixel less, then the real size on the next turn: the page sees two
    // resizes and lays out again, the view stays.
    view_->setHeight(std::max<qreal>(0, surface_->height() - 1));
    QTimer::singleShot(0, this, [this] { followSurfaceSize(); });
}

void KodikWebEngineHost::watchWindow() {
    QQuickWindow* window = view_ ? view_->window() : nullptr;
    if (window == watchedWindow_.data()) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window;
    if (window) window->installEventFilter(this);
}

bool KodikWebEngineHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_.data() && view_ && view_->isVisible()) {
        bool real = false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin: {
            auto* pointer = static_cast<QPointerEvent*>(event);
            if (!pointer->points().isEmpty()) {
                const QPointF local = view_->mapFromScene(pointer->points().first().scenePosition());
                real = view_->contains(local);
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            QQuickItem* focused = static_cast<QQuickWindow*>(watchedWindow_.data())->activeFocusItem();
            real = !key->isAutoRepeat() && focused && (focused == view_ || view_->isAncestorOf(focused));
            break;
        }
        default:
            break;
        }
        if (real) {
            ++inputSerial_;
            lastInputAt_ = clock::steadyNow();
        }
    }
    return KodikWebHost::eventFilter(watched, event);
}

bool KodikWebEngineHost::takeUserActivation() {
    if (!lastInputAt_ || inputSerial_ == consumedSerial_) return false;
    if (clock::steadyNow() - *lastInputAt_ > kActivationWindow) return false;
    consumedSerial_ = inputSerial_;
    return true;
}

void KodikWebEngineHost::receive(const QString& token, const QString& text) {
    if (token != token_ || text.size() > kMaxMessageLength) {
        ++dropped_;
        return;
    }
    emit message(text);
}

bool KodikWebEngineHost::allowNavigation(const QUrl& url, int navigationType, bool mainFrame) {
    const KodikNavigationKind kind = kindOf(navigationType);
    if (kodikNavigationAllowed(url, kind, mainFrame, ownLoad_)) return true;
    emit outsideUrl(url);
    return false;
}

void KodikWebEngineHost::refuseNewWindow(const QUrl& url) { emit outsideUrl(url); }

void KodikWebEngineHost::viewLoadingChanged(int status, const QUrl& url, int errorCode) {
    // A navigation the view refused starts and stops as aborted under its
    // own address: no load of the host's, nothing to count.
    const bool own = kodikIsOwnPage(url, ownLoad_) || kodikIsOwnPage(url, previousOwnLoad_);
    // QWebEngineLoadingInfo::LoadStatus: started, stopped, succeeded, failed.
    switch (status) {
    case 0:
        if (own) emit loading(LoadState::Started, QString());
        return;
    case 2:
        ++loadsFinished_;
        finishLoad();
        // The top document shows a page the host never loaded (a navigation
        // the engine let through): the player is gone, whatever the page says.
        if (!own) {
            emit loading(LoadState::Failed, kodikWebErrorStatusName(0));
            return;
        }
        emit loading(LoadState::Completed, QString());
        return;
    case 1:
    case 3: {
        if (!own && errorCode == -3) return;
        ++loadsFinished_;
        // A load replaced by a newer one ends as aborted: not an error.
        const bool superseded = errorCode == -3 && loadRequests_ > loadsFinished_;
        if (status == 1 || superseded) {
            if (loadsFinished_ >= loadRequests_) finishLoad();
            return;
        }
        finishLoad();
        emit loading(LoadState::Failed, kodikWebErrorStatusName(errorCode));
        return;
    }
    default:
        return;
    }
}

void KodikWebEngineHost::viewRenderProcessTerminated(int status, int) {
    abandonPendingScripts();
    finishLoad();
    // A renderer that ended normally (its view going) is no error.
    if (status == 0) return;
    emit loading(LoadState::Failed, kodikWebErrorStatusName(0));
}

void KodikWebEngineHost::scriptFinished(double id, const QVariant& result) {
    const auto scriptId = static_cast<ScriptId>(id);
    const QVariantMap outcome = result.toMap();
    if (outcome.value(QStringLiteral("ok")).toBool()) {
        finishScript(scriptId, outcome.value(QStringLiteral("value")));
    } else if (outcome.contains(QStringLiteral("error"))) {
        failScript(scriptId, outcome.value(QStringLiteral("error")).toString());
    } else {
        // No answer of the wrapper: the page went before the script ran.
        finishScript(scriptId, QVariant());
    }
}

void KodikWebEngineHost::evaluateScript(ScriptId id, const QString& script) {
    if (!view_) {
        failScript(id, QStringLiteral("no web view"));
        return;
    }
    QMetaObject::invokeMethod(view_, "evaluate", Q_ARG(QVariant, QVariant(double(id))),
                              Q_ARG(QVariant, QVariant(evaluationOf(script))));
}

Task<void> KodikWebEngineHost::nextLoad() {
    if (loadDone_) loadDone_->complete();
    loadDone_.emplace();
    return loadDone_->task();
}

void KodikWebEngineHost::finishLoad() {
    if (!loadDone_) return;
    Completer<void> done = *loadDone_;
    loadDone_.reset();
    done.complete();
}

Task<void> KodikWebEngineHost::startLoadHtml(const QString& html, const QUrl& baseUrl) {
    if (!view_) co_return;
    // A new page, a new token: whatever the old page still sends is dropped.
    token_ = newToken();
    installScripts();
    ++loadRequests_;
    previousOwnLoad_ = std::exchange(ownLoad_, KodikOwnLoad{baseUrl, true});
    Task<void> done = nextLoad();
    QMetaObject::invokeMethod(view_, "loadHtml", Q_ARG(QString, html), Q_ARG(QUrl, baseUrl));
    co_await done;
}

Task<void> KodikWebEngineHost::startNavigate(const QUrl& url) {
    if (!view_) co_return;
    token_ = newToken();
    installScripts();
    ++loadRequests_;
    previousOwnLoad_ = std::exchange(ownLoad_, KodikOwnLoad{url, false});
    Task<void> done = nextLoad();
    view_->setProperty("url", url);
    co_await done;
}

}  // namespace quorvinel

#include "moc_kodik_web_engine_host.cpp"
