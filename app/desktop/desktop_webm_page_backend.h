#pragma once

// The web engine behind the WebM clip views: one WebEngineView per
// controller inside the view's surface, on the warm-up's persistent profile.
// Its page's events come over a web channel that only a script of the
// host's own world in the top frame can reach.

#include "core/webm/webm_page_backend.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>

class QQmlWebChannel;

namespace quorvinel {

// The object the page's events arrive at, as "quorvinelWebm".
class WebmPageMessageReceiver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void postMessage(const QString& text) { emit message(text); }
signals:
    void message(const QString& text);
};

class DesktopWebmPageController : public WebmPageController {
    Q_OBJECT
public:
    // The script that hands the page's document events to the channel.
    static QString bridgeScript();

    explicit DesktopWebmPageController(QQuickItem* surface);
    ~DesktopWebmPageController() override;

    Task<void> initialize() override;
    Task<void> setBackgroundColor(QColor color) override;
    Task<void> loadPage(WebmPageRequest request) override;
    Task<void> runScript(QString script) override;
    void dispose() override;

    QQuickItem* view() const { return view_; }

    // From the view's QML.
    Q_INVOKABLE void viewLoadingChanged(int status, const QString& errorString);
    Q_INVOKABLE void viewScriptFinished(int token);
    Q_INVOKABLE void viewRendererGone();
    Q_INVOKABLE bool allowNavigation(const QUrl& url) const;

private:
    void follow();
    void failPendingScripts();

    QPointer<QQuickItem> surface_;
    QPointer<QQuickItem> view_;
    QQmlWebChannel* channel_ = nullptr;
    WebmPageMessageReceiver* receiver_ = nullptr;
    QUrl pageFile_;
    int nextToken_ = 0;
    QHash<int, Completer<void>> scripts_;
    bool disposed_ = false;
};

class DesktopWebmPageBackend : public WebmPageBackend {
public:
    explicit DesktopWebmPageBackend(QQuickItem* surface) : surface_(surface) {}
    std::optional<QString> runtimeVersion() override;
    Task<void> ensureEnvironment() override;
    std::shared_ptr<WebmPageController> createController() override;

    // Makes it the backend of every WebM view.
    static void install();

private:
    QPointer<QQuickItem> surface_;
};

}  // namespace quorvinel
