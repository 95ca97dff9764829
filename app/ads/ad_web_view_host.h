#pragma once

// The web interstitial's view on the web engine: black, pop-ups never open,
// and the link script runs in a world of its own, top frame only, so the
// ad's own scripts can neither reach the link channel nor fake a click.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>

class QQmlEngine;
class QQmlWebChannel;
class QQuickWebEngineProfile;

namespace quorvinel {

// Receives the link script's messages under the name "AdExternalLink".
class AdExternalLinkReceiver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void postMessage(const QString& text) { emit message(text); }
signals:
    void message(const QString& text);
};

class AdWebViewHost : public QObject {
    Q_OBJECT
public:
    // The script installed once per document ("__quorvinelAdExternalClickInstalled").
    static QString linkScript();

    AdWebViewHost(QQmlEngine* engine, QQuickWebEngineProfile* profile, QObject* parent = nullptr);
    ~AdWebViewHost() override;

    bool isValid() const { return view_ != nullptr; }
    QString errorString() const { return error_; }
    QQuickItem* view() const { return view_; }
    // Shows the view filling `surface`.
    void attach(QQuickItem* surface);
    void loadHtml(const QString& html);
    void loadUrl(const QUrl& url);

    // From the view's QML.
    Q_INVOKABLE void viewLoadingChanged(int status, const QString& errorString);
    Q_INVOKABLE void viewNewWindow(const QUrl& url, bool userInitiated);
    Q_INVOKABLE bool allowNavigation(const QUrl& url) const;

signals:
    void loadingStarted();
    void navigationCompleted();
    void loadFailed(const QString& statusName);
    void pageMessage(const QString& text);
    // A new window the user asked for; never opened in the app.
    void newWindowRequested(const QUrl& url);

private:
    void follow();

    QPointer<QQuickItem> view_;
    QPointer<QQuickItem> surface_;
    QQmlWebChannel* channel_ = nullptr;
    AdExternalLinkReceiver* receiver_ = nullptr;
    QString error_;
};

}  // namespace quorvinel
