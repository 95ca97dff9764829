#include "desktop/desktop_webm_page_backend.h"

#include "core/errors.h"
#include "core/startup/start_routines.h"
#include "core/webm/webm_page.h"
#include "desktop/desktop_webview_warmup_service.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWebEngineScript>
#include <QtWebChannel/QQmlWebChannel>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace quorvinel {
namespace {

// Clips start without a gesture; pop-ups open in the same view; the view
// takes no input, so clicks reach what lies under the clip; the channel
// lives in the host's world, out of the page's reach.
const char kWebmViewQml[] = R"(
import QtQuick
import QtWebEngine
WebEngineView {
    id: view
    property QtObject host: null
    objectName: "windowsWebmWebView"
    enabled: false
    smooth: false
    backgroundColor: "transparent"
    webChannelWorld: WebEngineScript.ApplicationWorld
    settings.playbackRequiresUserGesture: false
    settings.showScrollBars: false
    settings.focusOnNavigationEnabled: false
    settings.javascriptCanOpenWindows: false
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes
    function run(script, token) {
        view.runJavaScript(script, function(result) { if (view.host) view.host.viewScriptFinished(token) })
    }
    onNavigationRequested: function(request) {
        if (!view.host || !view.host.allowNavigation(request.url))
            request.reject();
    }
    onNewWindowRequested: function(request) {
        if (view.host && view.host.allowNavigation(request.requestedUrl))
            view.url = request.requestedUrl
    }
    onLoadingChanged: function(info) { if (view.host) view.host.viewLoadingChanged(info.status, info.errorString) }
    onRenderProcessTerminated: function(status, code) { if (view.host) view.host.viewRendererGone() }
}
)";

QString fileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript hostScript(const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // Only the top frame's events are the page's.
    script.setRunsOnSubFrames(false);
    return script;
}

const StartRoutineRegistration webmBackendRoutine{{QStringLiteral("DesktopWebmPageBackend.install"),
                                                   StartPhase::BeforeFirstFrame, 0, [] {
                                                       DesktopWebmPageBackend::install();
                                                       return Task<void>::ready();
                                                   }}};

}  // namespace

QString DesktopWebmPageController::bridgeScript() {
    return QStringLiteral(R"JS(
(function () {
  "use strict";
  var queue = [];
  var send = null;
  document.addEventListener("%1", function (event) {
    var text = typeof event.detail === "string" ? event.detail : "";
    if (!text) return;
    if (send) { try { send(text); } catch (e) {} } else { queue.push(text); }
  });
  if (window.qt && window.qt.webChannelTransport && window.QWebChannel) {
    new QWebChannel(window.qt.webChannelTransport, function (channel) {
      var receiver = channel.objects.quorvinelWebm;
      send = function (text) { receiver.postMessage(text); };
      while (queue.length) { try { send(queue.shift()); } catch (e) {} }
    });
  }
})();
)JS")
        .arg(QString::fromLatin1(kWebmPageEventName));
}

DesktopWebmPageController::DesktopWebmPageController(QQuickItem* surface) : surface_(surface) {}

DesktopWebmPageController::~DesktopWebmPageController() { dispose(); }

Task<void> DesktopWebmPageController::initialize() {
    if (disposed_) throw StateException(QStringLiteral("the WebM page was disposed"));
    QQmlEngine* engine = surface_ ? qmlEngine(surface_) : nullptr;
    if (!engine) throw StateException(QStringLiteral("no QML engine for the WebM page"));
    receiver_ = new WebmPageMessageReceiver(this);
    channel_ = new QQmlWebChannel(this);
    channel_->registerObject(QStringLiteral("quorvinelWebm"), receiver_);
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(receiver_, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(channel_, QJSEngine::CppOwnership);
    connect(receiver_, &WebmPageMessageReceiver::message, this, &WebmPageController::pageMessage);

    QQmlComponent component(engine);
    component.setData(kWebmViewQml, QUrl(QStringLiteral("qrc:/Quorvinel/Desktop/WebmWebView.qml")));
    QVariantMap initial{{QStringLiteral("host"), QVariant::fromValue<QObject*>(this)}};
    if (QQuickWebEngineProfile* profile = DesktopWebViewWarmupService::instance().profile()) {
        initial.insert(QStringLiteral("profile"), QVariant::fromValue(profile));
    }
    QObject* made = component.createWithInitialProperties(initial, engine->rootContext());
    view_ = qobject_cast<QQuickItem*>(made);
    if (!view_) {
        const QString error = component.errorString().trimmed();
        delete made;
        throw StateException(QStringLiteral("the WebM web view could not be made: ") + error);
    }
    QJSEngine::setObjectOwnership(view_, QJSEngine::CppOwnership);
    view_->setProperty("webChannel", QVariant::fromValue(channel_));
    if (QObject* scripts = view_->property("userScripts").value<QObject*>()) {
        const QString channelJs = fileText(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        QMetaObject::invokeMethod(scripts, "insert",
                                  Q_ARG(QWebEngineScript, hostScript(QStringLiteral("quorvinel-webm-channel"), channelJs)));
        QMetaObject::invokeMethod(scripts, "insert",
                                  Q_ARG(QWebEngineScript, hostScript(QStringLiteral("quorvinel-webm-events"), bridgeScript())));
    }
    view_->setParentItem(surface_);
    connect(surface_, &QQuickItem::widthChanged, this, &DesktopWebmPageController::follow);
    connect(surface_, &QQuickItem::heightChanged, this, &DesktopWebmPageController::follow);
    follow();
    co_return;
}

void DesktopWebmPageController::follow() {
    if (!view_ || !surface_) return;
    view_->setPosition(QPointF(0, 0));
    view_->setSize(surface_->size());
}

Task<void> DesktopWebmPageController::setBackgroundColor(QColor color) {
    if (!view_) throw StateException(QStringLiteral("the WebM web view is gone"));
    if (!view_->setProperty("backgroundColor", color) || view_->property("backgroundColor").value<QColor>() != color) {
        throw StateException(QStringLiteral("the WebM web view refused its background"));
    }
    co_return;
}

Task<void> DesktopWebmPageController::loadPage(WebmPageRequest request) {
    if (!view_) throw StateException(QStringLiteral("the WebM web view is gone"));
    if (!request.pageFile.isEmpty()) {
        pageFile_ = request.pageFile;
        view_->setProperty("url", request.pageFile);
    } else {
        pageFile_.clear();
        QMetaObject::invokeMethod(view_, "loadHtml", Q_ARG(QString, request.pageText), Q_ARG(QUrl, request.pageBase));
    }
    co_return;
}

Task<void> DesktopWebmPageController::runScript(QString script) {
    if (!view_) throw StateException(QStringLiteral("the WebM web view is gone"));
    const int token = ++nextToken_;
    Completer<void> done;
    Task<void> finished = done.task();
    scripts_.insert(token, std::move(done));
    QMetaObject::invokeMethod(view_, "run", Q_ARG(QVariant, script), Q_ARG(QVariant, token));
    co_await finished;
}

void DesktopWebmPageController::viewScriptFinished(int token) {
    auto it = scripts_.find(token);
    if (it == scripts_.end()) return;
    Completer<void> done = std::move(it.value());
    scripts_.erase(it);
    done.complete();
}

void DesktopWebmPageController::failPendingScripts() {
    QHash<int, Completer<void>> pending = std::exchange(scripts_, {});
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        it.value().completeError(StateException(QStringLiteral("the WebM web view is gone")));
    }
}

void DesktopWebmPageController::viewLoadingChanged(int status, const QString& errorString) {
    // WebEngineView.LoadStatus: started 0, stopped 1, succeeded 2, failed 3.
    if (status == 2) emit navigationCompleted();
    if (status == 3) emit loadError(errorString.trimmed().isEmpty() ? QStringLiteral("LoadFailed") : errorString);
}

void DesktopWebmPageController::viewRendererGone() {
    failPendingScripts();
    emit loadError(QStringLiteral("RenderProcessTerminated"));
}

bool DesktopWebmPageController::allowNavigation(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"data") return true;
    if (scheme == u"about") return url.toString() == u"about:blank";
    // Of the files on disk, only its own page.
    return scheme == u"file" && !pageFile_.isEmpty() && url.matches(pageFile_, QUrl::StripTrailingSlash);
}

void DesktopWebmPageController::dispose() {
    if (disposed_) return;
    disposed_ = true;
    failPendingScripts();
    if (view_) {
        view_->setProperty("host", QVariant::fromValue<QObject*>(nullptr));
        view_->setVisible(false);
        view_->setParentItem(nullptr);
        view_->deleteLater();
        view_ = nullptr;
    }
}

std::optional<QString> DesktopWebmPageBackend::runtimeVersion() {
    return DesktopWebViewWarmupService::instance().webViewVersion();
}

Task<void> DesktopWebmPageBackend::ensureEnvironment() { return DesktopWebViewWarmupService::instance().ensureEnvironment(); }

std::shared_ptr<WebmPageController> DesktopWebmPageBackend::createController() {
    return std::make_shared<DesktopWebmPageController>(surface_);
}

void DesktopWebmPageBackend::install() {
    installWebmPageBackendFactory(
        [](QQuickItem* surface) { return std::make_shared<DesktopWebmPageBackend>(surface); });
}

}  // namespace quorvinel

#include "moc_desktop_webm_page_backend.cpp"
