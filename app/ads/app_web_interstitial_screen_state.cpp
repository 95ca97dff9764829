#include "ads/app_web_interstitial_screen_state.h"

#include "ads/ad_web_view_host.h"
#include "core/errors.h"
#include "core/external_url_launcher.h"
#include "core/log/app_log_service.h"
#include "core/texts/translate.h"
#include "desktop/desktop_webview_warmup_service.h"

#include <QQmlEngine>

namespace quorvinel {

QString AppWebInterstitialScreenState::runtimeMissingText() {
    return translateText(QStringLiteral(
        "Microsoft Edge WebView2 Runtime не установлен. Из-за этого рекламная веб-страница не может открыться "
        "внутри приложения."));
}

AppWebInterstitialScreenState::AppWebInterstitialScreenState(QObject* parent) : AdScreenState(parent) {}

AppWebInterstitialScreenState::~AppWebInterstitialScreenState() = default;

void AppWebInterstitialScreenState::setUrl(const QString& url) {
    if (isStarted() || url_ == url) return;
    url_ = url;
    emit inputsChanged();
}

void AppWebInterstitialScreenState::setHtml(const QString& html) {
    if (isStarted() || html_ == html) return;
    html_ = html;
    emit inputsChanged();
}

void AppWebInterstitialScreenState::setTv(bool tv) {
    if (tv_ == tv) return;
    tv_ = tv;
    emit inputsChanged();
}

void AppWebInterstitialScreenState::setPreferChrome(bool prefer) {
    if (preferChrome_ == prefer) return;
    preferChrome_ = prefer;
    emit inputsChanged();
}

void AppWebInterstitialScreenState::setSurface(QQuickItem* surface) {
    if (surface_ == surface) return;
    surface_ = surface;
    if (host_) host_->attach(surface);
    emit inputsChanged();
}

std::optional<QUrl> AppWebInterstitialScreenState::pageAddress() const {
    const QString trimmed = url_.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QUrl address(trimmed, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty()) return std::nullopt;
    return address;
}

void AppWebInterstitialScreenState::onStart() {
    QPointer<AppWebInterstitialScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->setUpWebView();
    });
}

void AppWebInterstitialScreenState::failWith(const QString& message) {
    if (!isShown()) return;
    loadFailed_ = true;
    const QString trimmed = message.trimmed();
    failureDetails_ = trimmed.isEmpty() ? translateText(QStringLiteral("Рекламная страница не загрузилась")) : trimmed;
    emit pageChanged();
}

Task<void> AppWebInterstitialScreenState::setUpWebView() {
    QPointer<AppWebInterstitialScreenState> self(this);
    try {
        DesktopWebViewWarmupService& warmUp = DesktopWebViewWarmupService::instance();
        if (!warmUp.webViewVersion()) throw MessageException(runtimeMissingText());
        co_await warmUp.ensureEnvironment();
        if (!self) co_return;
        if (!hasContent()) co_return;
        if (!sink_) {
            QQmlEngine* engine = surface_ ? qmlEngine(surface_) : (view() ? qmlEngine(view()) : nullptr);
            auto made = std::make_unique<AdWebViewHost>(engine, warmUp.profile());
            if (!made->isValid()) throw MessageException(made->errorString());
            AdWebViewHost* host = made.get();
            connect(host, &AdWebViewHost::navigationCompleted, this, [this] {
                if (!isShown()) return;
                ready_ = true;
                emit pageChanged();
            });
            connect(host, &AdWebViewHost::loadingStarted, this, [this] {
                if (!isShown()) return;
                ready_ = true;
                loadFailed_ = false;
                failureDetails_.clear();
                emit pageChanged();
            });
            connect(host, &AdWebViewHost::loadFailed, this, [this](const QString& status) {
                if (!isShown()) return;
                loadFailed_ = true;
                failureDetails_ = status;
                emit pageChanged();
            });
            connect(host, &AdWebViewHost::pageMessage, this, &AppWebInterstitialScreenState::handlePageMessage);
            connect(host, &AdWebViewHost::newWindowRequested, this, [this](const QUrl& url) {
                launch([self = QPointer(this), url]() -> Task<void> {
                    if (self) co_await self->openAddress(url);
                });
            });
            // Gone meanwhile: the view goes with `made`.
            if (!isShown()) co_return;
            host_ = std::move(made);
            host_->attach(surface_);
        } else if (!isShown()) {
            co_return;
        }
        ready_ = true;
        emit pageChanged();
        const QString html = html_.trimmed();
        if (!html.isEmpty()) {
            if (sink_) sink_->loadHtml(html_);
            else host_->loadHtml(html_);
        } else if (const std::optional<QUrl> address = pageAddress()) {
            if (sink_) sink_->loadUrl(*address);
            else host_->loadUrl(*address);
        }
    } catch (const std::exception& failure) {
        const auto* plain = dynamic_cast<const MessageException*>(&failure);
        const QString message = plain ? plain->message() : QString::fromUtf8(failure.what());
        launch([message]() -> Task<void> {
            co_await reportError(message, QString(), QStringLiteral("AppWebInterstitialScreen Windows WebView2 init"));
        });
        if (self) self->failWith(message);
    }
}

void AppWebInterstitialScreenState::handlePageMessage(const QString& message) {
    const std::optional<QUrl> link = adLinkFromPageMessage(message);
    if (!link) return;
    QPointer<AppWebInterstitialScreenState> self(this);
    const QUrl url = *link;
    launch([self, url]() -> Task<void> {
        if (self) co_await self->openAddress(url);
    });
}

Task<void> AppWebInterstitialScreenState::openAddress(QUrl url) {
    if (!isShown() || !guard_.tryBegin(url)) co_return;
    emit pageChanged();
    QPointer<AppWebInterstitialScreenState> self(this);
    co_await openExternalUrl(url);
    if (!self) co_return;
    guard_.end();
    emit pageChanged();
}

void AppWebInterstitialScreenState::onLeave() { host_.reset(); }

}  // namespace quorvinel

#include "moc_app_web_interstitial_screen_state.cpp"
