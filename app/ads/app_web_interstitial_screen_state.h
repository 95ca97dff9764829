#pragma once

// The web page ad before an episode: an address or an HTML text in a web
// view, closable after the skip countdown, its links handed to the browser.

#include "ads/ad_link_guard.h"
#include "ads/ad_screen_state.h"

#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {

class AdWebViewHost;

class AppWebInterstitialScreenState : public quorvinel::AdScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY inputsChanged)
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY inputsChanged)
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY inputsChanged)
    Q_PROPERTY(bool preferChrome READ preferChrome WRITE setPreferChrome NOTIFY inputsChanged)
    // The area the web view fills.
    Q_PROPERTY(QQuickItem* surface READ surface WRITE setSurface NOTIFY inputsChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY inputsChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY pageChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY pageChanged)
    Q_PROPERTY(QString failureDetails READ failureDetails NOTIFY pageChanged)
    Q_PROPERTY(bool linkOpening READ linkOpening NOTIFY pageChanged)

public:
    static QString runtimeMissingText();

    explicit AppWebInterstitialScreenState(QObject* parent = nullptr);
    ~AppWebInterstitialScreenState() override;

    QString url() const { return url_; }
    void setUrl(const QString& url);
    QString html() const { return html_; }
    void setHtml(const QString& html);
    bool tv() const { return tv_; }
    void setTv(bool tv);
    // Accepted; on the desktop links always open in the default handler.
    bool preferChrome() const { return preferChrome_; }
    void setPreferChrome(bool prefer);
    QQuickItem* surface() const { return surface_; }
    void setSurface(QQuickItem* surface);

    std::optional<QUrl> pageAddress() const;
    bool hasContent() const { return !html_.trimmed().isEmpty() || pageAddress().has_value(); }
    bool ready() const { return ready_; }
    bool loadFailed() const { return loadFailed_; }
    QString failureDetails() const { return failureDetails_; }
    bool linkOpening() const { return guard_.isOpening(); }
    AdWebViewHost* host() const { return host_.get(); }

    // A message of the page's link script (or any other): opens the link it names.
    Q_INVOKABLE void handlePageMessage(const QString& message);
    Task<void> openAddress(QUrl url);

    // Test seam: where the content goes instead of a web view.
    struct ContentSink {
        std::function<void(QString html)> loadHtml;
        std::function<void(QUrl url)> loadUrl;
    };
    void setContentSinkForTesting(ContentSink sink) { sink_ = std::move(sink); }

signals:
    void inputsChanged();
    void pageChanged();

protected:
    void onStart() override;
    void onLeave() override;

private:
    Task<void> setUpWebView();
    void failWith(const QString& message);

    QString url_;
    QString html_;
    bool tv_ = false;
    bool preferChrome_ = true;
    QPointer<QQuickItem> surface_;
    bool ready_ = false;
    bool loadFailed_ = false;
    QString failureDetails_;
    AdLinkGuard guard_;
    std::unique_ptr<AdWebViewHost> host_;
    std::optional<ContentSink> sink_;
};

}  // namespace quorvinel
