#pragma once

// The state of the in-app web page: the page address, the web engine's
// persistent profile once it is ready, the load progress and the error
// shown in place of the page. Only http and https pages load.

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQuickWebEngineProfile;

namespace quorvinel {

class InAppWebViewScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY changed)
    Q_PROPERTY(QObject* profile READ profileObject NOTIFY changed)
    Q_PROPERTY(int progress READ progress NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    static const QString kInitContext;
    static const QString kReloadContext;
    // The translated hint shown when the web engine is missing.
    static QString runtimeMissingText();

    explicit InAppWebViewScreenState(QObject* parent = nullptr);
    ~InAppWebViewScreenState() override;

    const QString& url() const { return url_; }
    void setUrl(const QString& url);
    // The address to load; empty unless it is an http or https address.
    QUrl pageUrl() const;
    static bool isWebAddress(const QUrl& address);
    // The engine's text of a failed load as plain text: its error strings
    // carry page markup whose slots it never fills.
    static QString pageErrorText(const QString& engineText);
    int progress() const { return progress_; }
    bool ready() const { return ready_; }
    const QString& errorText() const { return errorText_; }

    // Once: the profile, then the page.
    void start();
    // The view's load reports.
    Q_INVOKABLE void onLoadStarted();
    Q_INVOKABLE void onLoadFinished(bool ok, const QString& error);
    // The page's renderer is gone: a load error, with the refresh as retry.
    Q_INVOKABLE void onRendererGone();
    // Whether the page may go to `address` (only http and https).
    Q_INVOKABLE bool allowsNavigation(const QUrl& address) const { return isWebAddress(address); }
    // The view's reload threw; reported, nothing else changes.
    Q_INVOKABLE void onReloadFailed(const QString& error);
    // The refresh action; true when the view should reload.
    Q_INVOKABLE bool reload();

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void changed();

private:
    QObject* profileObject() const;
    void fail(const QString& text);

    QString url_;
    QQuickWebEngineProfile* profile_ = nullptr;
    bool started_ = false;
    bool ready_ = false;
    int progress_ = 0;
    QString errorText_;
};

}  // namespace quorvinel
