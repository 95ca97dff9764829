#include "ads/ad_web_view_host.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWebEngineScript>
#include <QtWebChannel/QQmlWebChannel>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace quorvinel {
namespace {

// Pop-ups are handed to the host, never opened; unknown schemes never reach
// the desktop from the engine; the link channel lives in the application
// world, out of the page's reach.
const char kAdViewQml[] = R"(
import QtQuick
import QtWebEngine
WebEngineView {
    id: view
    property QtObject host: null
    objectName: "adWebView"
    backgroundColor: "black"
    webChannelWorld: WebEngineScript.ApplicationWorld
    settings.javascriptCanOpenWindows: true
    settings.focusOnNavigationEnabled: false
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes
    onNavigationRequested: function(request) {
        if (!view.host || !view.host.allowNavigation(request.url))
            request.reject();
    }
    onNewWindowRequested: function(request) { if (view.host) view.host.viewNewWindow(request.requestedUrl, request.userInitiated) }
    onLoadingChanged: function(info) { if (view.host) view.host.viewLoadingChanged(info.status, info.errorString) }
}
)";

QString fileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript scriptOf(const QString& name, const QString& source, QWebEngineScript::InjectionPoint point) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace

QString AdWebViewHost::linkScript() {
    return QStringLiteral(R"JS(
(function () {
  "use strict";
  if (window.__quorvinelAdExternalClickInstalled) return;
  window.__quorvinelAdExternalClickInstalled = true;
  var queue = [];
  var send = null;
  function mayOpen(address) {
    var text = String(address == null ? "" : address).trim();
    if (!text || text.charAt(0) === "#") return false;
    var lower = text.toLowerCase();
    return lower.indexOf("javascript:") !== 0 && lower.indexOf("about:") !== 0 && lower.indexOf("data:") !== 0;
  }
  function absolute(address) {
    try { return new URL(String(address).trim(), document.baseURI).href; } catch (e) { return ""; }
  }
  function post(address) {
    var text = JSON.stringify({ channel: "AdExternalLink", url: absolute(address) });
    if (send) { try { send(text); } catch (e) {} } else { queue.push(text); }
  }
  // Only real user input opens a link: a click or submit made by a script is
  // not trusted; it is stopped and goes nowhere.
  document.addEventListener("click", function (event) {
    for (var node = event.target; node && node !== document.documentElement; node = node.parentElement) {
      var tag = node.tagName ? node.tagName.toLowerCase() : "";
      if ((tag === "a" || tag === "area") && node.getAttribute("href")) {
        var address = node.getAttribute("href");
        if (mayOpen(address)) {
          event.preventDefault();
          event.stopPropagation();
          if (event.isTrusted) post(address);
        }
        return;
      }
    }
  }, true);
  document.addEventListener("submit", function (event) {
    var form = event.target;
    var action = form && form.getAttribute ? form.getAttribute("action") : "";
    if (action && mayOpen(action)) {
      event.preventDefault();
      event.stopPropagation();
      if (event.isTrusted) post(action);
    }
  }, true);
  if (window.qt && window.qt.webChannelTransport && window.QWebChannel) {
    new QWebChannel(window.qt.webChannelTransport, function (channel) {
      var receiver = channel.objects.AdExternalLink;
      send = function (text) { receiver.postMessage(text); };
      while (queue.length) { try { send(queue.shift()); } catch (e) {} }
    });
  }
})();
)JS");
}

AdWebViewHost::AdWebViewHost(QQmlEngine* engine, QQuickWebEngineProfile* profile, QObject* parent) : QObject(parent) {
    receiver_ = new AdExternalLinkReceiver(this);
    channel_ = new QQmlWebChannel(this);
    channel_->registerObject(QStringLiteral("AdExternalLink"), receiver_);
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(receiver_, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(channel_, QJSEngine::CppOwnership);
    connect(receiver_, &AdExternalLinkReceiver::message, this, &AdWebViewHost::pageMessage);
    if (!engine) {
        error_ = QStringLiteral("No QML engine for the ad's web view");
        return;
    }
    QQmlComponent component(engine);
    component.setData(kAdViewQml, QUrl(QStringLiteral("qrc:/Quorvinel/Ads/AdWebView.qml")));
    QVariantMap initial{{QStringLiteral("host"), QVariant::fromValue<QObject*>(this)}};
    if (profile) initial.insert(QStringLiteral("profile"), QVariant::fromValue(profile));
    QObject* made = component.createWithInitialProperties(initial, engine->rootContext());
    view_ = qobject_cast<QQuickItem*>(made);
    if (!view_) {
        error_ = component.errorString().trimmed();
        delete made;
        return;
    }
    QJSEngine::setObjectOwnership(view_, QJSEngine::CppOwnership);
    view_->setParent(this);
    view_->setVisible(false);
    view_->setProperty("webChannel", QVariant::fromValue(channel_));
    if (QObject* collection = view_->property("userScripts").value<QObject*>()) {
        const QString channelJs = fileText(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        QMetaObject::invokeMethod(
            collection, "insert",
            Q_ARG(QWebEngineScript, scriptOf(QStringLiteral("quorvinel-ad-channel"), channelJs,
                                             QWebEngineScript::DocumentCreation)));
        QMetaObject::invokeMethod(
            collection, "insert",
            Q_ARG(QWebEngineScript,
                  scriptOf(QStringLiteral("quorvinel-ad-links"), linkScript(), QWebEngineScript::DocumentReady)));
    }
}

AdWebViewHost::~AdWebViewHost() {
    if (view_) {
        view_->setProperty("host", QVariant::fromValue<QObject*>(nullptr));
        view_->setParentItem(nullptr);
        delete view_.data();
    }
}

void AdWebViewHost::attach(QQuickItem* surface) {
    if (surface_) disconnect(surface_, nullptr, this, nullptr);
    surface_ = surface;
    if (!view_) return;
    view_->setParentItem(surface);
    view_->setVisible(surface != nullptr);
    if (!surface) return;
    connect(surface, &QQuickItem::widthChanged, this, &AdWebViewHost::follow);
    connect(surface, &QQuickItem::heightChanged, this, &AdWebViewHost::follow);
    follow();
}

void AdWebViewHost::follow() {
    if (!view_ || !surface_) return;
    view_->setPosition(QPointF(0, 0));
    view_->setSize(surface_->size());
}

void AdWebViewHost::loadHtml(const QString& html) {
    if (view_) QMetaObject::invokeMethod(view_, "loadHtml", Q_ARG(QString, html), Q_ARG(QUrl, QUrl()));
}

void AdWebViewHost::loadUrl(const QUrl& url) {
    if (view_) view_->setProperty("url", url);
}

void AdWebViewHost::viewLoadingChanged(int status, const QString& errorString) {
    // WebEngineView.LoadStatus: started 0, stopped 1, succeeded 2, failed 3.
    switch (status) {
    case 0: emit loadingStarted(); break;
    case 2: emit navigationCompleted(); break;
    case 3: emit loadFailed(errorString); break;
    default: break;
    }
}

void AdWebViewHost::viewNewWindow(const QUrl& url, bool userInitiated) {
    if (userInitiated) emit newWindowRequested(url);
}

bool AdWebViewHost::allowNavigation(const QUrl& url) const {
    // The ad's own page and frames; never a local file or another handler.
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"data" || scheme == u"about" || scheme.isEmpty();
}

}  // namespace quorvinel

#include "moc_ad_web_view_host.cpp"
