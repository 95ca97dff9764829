#include "messages/webpage/in_app_web_view_screen_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/texts/translate.h"
#include "desktop/desktop_webview_warmup_service.h"

#include <QPointer>
#include <QRegularExpression>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace quorvinel {

InAppWebViewScreenState::InAppWebViewScreenState(QObject* parent) : QObject(parent) {}

InAppWebViewScreenState::~InAppWebViewScreenState() = default;

void InAppWebViewScreenState::setUrl(const QString& url) {
    if (url == url_) return;
    url_ = url;
    emit changed();
}

bool InAppWebViewScreenState::isWebAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == u"http" || scheme == u"https") && !address.host().isEmpty();
}

QUrl InAppWebViewScreenState::pageUrl() const {
    const QUrl address(url_.trimmed());
    return ready_ && isWebAddress(address) ? address : QUrl();
}

QObject* InAppWebViewScreenState::profileObject() const { return profile_; }

void InAppWebViewScreenState::fail(const QString& text) {
    errorText_ = text;
    progress_ = 100;
    emit changed();
}

const QString InAppWebViewScreenState::kInitContext = QStringLiteral("InAppWebViewScreen Windows WebView2 init");
const QString InAppWebViewScreenState::kReloadContext = QStringLiteral("InAppWebViewScreen Windows reload");

QString InAppWebViewScreenState::runtimeMissingText() {
    return translateText(QStringLiteral(
        "Microsoft Edge WebView2 Runtime не установлен. Установите WebView2 Runtime и запустите приложение заново."));
}

void InAppWebViewScreenState::start() {
    if (started_) return;
    started_ = true;
    launch([self = QPointer(this)]() -> Task<void> {
        DesktopWebViewWarmupService& web = DesktopWebViewWarmupService::instance();
        std::exception_ptr failure;
        try {
            if (!web.webViewVersion()) throw StateException(runtimeMissingText());
            co_await web.ensureEnvironment();
            if (!self) co_return;
            // A message may carry any scheme; only web pages open here.
            if (!isWebAddress(QUrl(self->url_.trimmed()))) {
                self->fail(translateText(QStringLiteral("Не удалось открыть ссылку")));
                co_return;
            }
            QQuickWebEngineProfile* profile = web.profile();
            if (!profile) throw StateException(QStringLiteral("the web engine has no profile"));
            self->profile_ = profile;
            self->ready_ = true;
            self->progress_ = 20;
            emit self->changed();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) co_return;
        co_await reportError(failure, QString(), kInitContext);
        if (!self) co_return;
        try {
            std::rethrow_exception(failure);
        } catch (const AppException& e) {
            self->fail(e.textForm());
        } catch (const std::exception& e) {
            self->fail(QString::fromUtf8(e.what()));
        } catch (...) {
            self->fail(translateText(QStringLiteral("Не удалось открыть страницу")));
        }
    });
}

void InAppWebViewScreenState::onLoadStarted() {
    if (!ready_) return;
    progress_ = 45;
    emit changed();
}

QString InAppWebViewScreenState::pageErrorText(const QString& engineText) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = QString(engineText).remove(tag).simplified();
    // "…for the web address: <strong jscontent="failedUrl"></strong>" leaves a colon with nothing after it.
    while (text.endsWith(u':')) text = text.chopped(1).trimmed();
    return text.isEmpty() ? translateText(QStringLiteral("Не удалось открыть страницу")) : text;
}

void InAppWebViewScreenState::onLoadFinished(bool ok, const QString& error) {
    if (!ready_) return;
    progress_ = 100;
    if (!ok) errorText_ = pageErrorText(error);
    emit changed();
}

void InAppWebViewScreenState::onRendererGone() {
    if (!ready_) return;
    launch([]() -> Task<void> {
        co_await reportError(QStringLiteral("renderer process gone"), QString(), kInitContext);
    });
    fail(translateText(QStringLiteral("Не удалось открыть страницу")));
}

void InAppWebViewScreenState::onReloadFailed(const QString& error) {
    launch([error]() -> Task<void> {
        co_await reportError(error.isEmpty() ? QStringLiteral("reload failed") : error, QString(), kReloadContext);
    });
}

bool InAppWebViewScreenState::reload() {
    if (!ready_) return false;
    // A press on "Обновить" takes the error panel away: kept, it would hide
    // the reloaded page for good. The engine's load events move the progress.
    if (!errorText_.isEmpty()) {
        errorText_.clear();
        emit changed();
    }
    return true;
}

}  // namespace quorvinel

#include "moc_in_app_web_view_screen_state.cpp"
