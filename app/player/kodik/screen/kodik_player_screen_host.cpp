// The screen's web view: preparing it and loading the page under the
// wrapper address, the page-ready and load-error states, and links that
// lead outside the player.

#include "core/external_url_launcher.h"
#include "core/log/app_log_service.h"
#include "core/texts/translate.h"
#include "core/voiceover/kodik_links.h"
#include "player/kodik/page/kodik_frame_bridge.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "player/kodik/web/kodik_web_rules.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace quorvinel {
namespace {

const QString kRuntimeMissing = QStringLiteral(
    "Microsoft Edge WebView2 Runtime не установлен. Установите WebView2 Runtime и запустите приложение заново.");

}  // namespace

QString KodikPlayerScreenState::pageErrorText() const { return translateText(pageError_); }

double KodikPlayerScreenState::zoomScale(double width, double height) { return kodikZoomScale(width, height); }

QString KodikPlayerScreenState::wrapperFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("kodik_webview_wrapper"));
}

KodikWrapperPage KodikPlayerScreenState::writeWrapperPage(const QString& pageHtml, const QString& playerUrl) {
    KodikWrapperPage page;
    page.folder = wrapperFolder();
    if (!QDir().mkpath(page.folder)) {
        throw MessageException(QStringLiteral("the wrapper folder could not be made: ") + page.folder);
    }
    QSaveFile file(QDir(page.folder).filePath(QStringLiteral("kodik_player.html")));
    if (!file.open(QIODevice::WriteOnly)) throw MessageException(file.errorString());
    file.write(pageHtml.toUtf8());
    if (!file.commit()) throw MessageException(file.errorString());
    page.hostName = kodikWrapperHostName(playerUrl);
    page.url = wrapperUrlFor(page.hostName);
    return page;
}

QUrl KodikPlayerScreenState::wrapperUrlFor(const QString& hostName) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(hostName);
    url.setPath(QStringLiteral("/kodik_player.html"));
    url.setQuery(QStringLiteral("v=") + QString::number(clock::nowMs()));
    return url;
}

QString KodikPlayerScreenState::buildKodikFrameBridgeScript(const QString& snapshot, bool tv, const QString& restoreKey,
                                                            std::optional<qint64> translationId,
                                                            const QString& translationTitle) const {
    KodikFrameBridgeInputs inputs;
    inputs.savedSnapshot = snapshot;
    inputs.hideNativeControls = tv;
    inputs.restoreKey = restoreKey;
    inputs.translationId = translationId;
    inputs.translationTitle = translationTitle;
    inputs.hostFragments = kodikHostFragments();
    inputs.wrapperHostLabel = kodikWrapperHostLabel();
    return kodikFrameBridgeScript(inputs);
}

Task<void> KodikPlayerScreenState::prepareWindowsWebView(QString pageHtml, QString playerUrl) {
    QPointer<KodikPlayerScreenState> self(this);
    KodikWebHost* created = nullptr;
    try {
        timers_.hide.stop();
        for (const QMetaObject::Connection& connection : hostConnections_) disconnect(connection);
        hostConnections_.clear();
        if (KodikWebHost* old = webHost_.data()) {
            webHost_.clear();
            old->attachSurface(nullptr);
            if (std::exchange(ownsHost_, false)) old->deleteLater();
        }
        if (mounted()) {
            pageFailed_ = false;
            pageError_.clear();
            controlsVisible_ = true;
            pageReady_ = false;
            emit changed();
        }
        if (!platform_) throw StateException(QStringLiteral("no web view"));
        if (!platform_->webViewVersion()) throw StateException(kRuntimeMissing);
        co_await platform_->ensureEnvironment();
        if (!self) co_return;
        const QString snapshot = co_await savedStorageSnapshot();
        if (!self) co_return;
        restoreKey_ = QStringLiteral("voice_restore_") + QString::number(arguments_.animeId) + u'_' +
                      QString::number(clock::nowMicros());

        // The page takes the wrapper's origin from the address it is loaded
        // under, so a wrapper file that could not be written changes nothing
        // for the page: the failure is reported and the load goes on.
        const QString hostName = kodikWrapperHostName(playerUrl);
        QUrl pageUrl = wrapperUrlFor(hostName);
        try {
            pageUrl = writeWrapperPage(pageHtml, playerUrl).url;
        } catch (...) {
            reportError(std::current_exception(), QString(), QStringLiteral("KodikPlayerScreen prepare Windows wrapper"));
        }

        if (!platform_) co_return;
        created = platform_->createHost();
        if (!created) throw StateException(QStringLiteral("no web view"));
        QPointer<KodikWebHost> host(created);
        QList<QMetaObject::Connection> connections;
        connections << connect(created, &KodikWebHost::message, this, [this, host](const QString& text) {
            // Only the shown page's messages count.
            if (host && host == webHost_ && !disposed_) onPageMessage(text);
        });
        co_await created->addFrameScript(
            buildKodikFrameBridgeScript(snapshot, isTv_, restoreKey_, arguments_.translationId, arguments_.translationTitle),
            kodikHostFragments());
        if (!self) {
            if (host) host->deleteLater();
            co_return;
        }
        appLog(QStringLiteral("Kodik Windows wrapper host: ") + hostName, QStringLiteral("WEBVIEW"));
        connections << connect(created, &KodikWebHost::loading, this,
                               [this, host](KodikWebHost::LoadState state, const QString& errorName) {
                                   if (host && host == webHost_) onLoadingState(state, errorName);
                               });
        connections << connect(created, &KodikWebHost::outsideUrl, this, [this, host](const QUrl& url) {
            if (!host || host != webHost_) return;
            launch([self = QPointer<KodikPlayerScreenState>(this), text = url.toString()]() -> Task<void> {
                if (self) co_await self->openExternalUrl(text);
            });
        });
        if (!mounted()) {
            for (const QMetaObject::Connection& connection : connections) disconnect(connection);
            created->deleteLater();
            created = nullptr;
            co_return;
        }
        hostConnections_ = connections;
        webHost_ = created;
        ownsHost_ = true;
        created = nullptr;
        webHost_->attachSurface(surface_);
        pageFailed_ = false;
        pageError_.clear();
        controlsVisible_ = true;
        pageReady_ = false;
        emit changed();
        armOverlayHideTimer();
        co_await host->loadHtml(pageHtml, pageUrl);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (created) created->deleteLater();
        reportError(error, QString(), QStringLiteral("KodikPlayerScreen Windows WebView2 init"));
        if (self) showLoadError(errorTextForm(error));
    }
}

void KodikPlayerScreenState::onLoadingState(KodikWebHost::LoadState state, const QString& errorName) {
    if (!mounted()) return;
    if (state == KodikWebHost::LoadState::Failed) {
        showLoadError(QStringLiteral("WebErrorStatus.") + errorName);
        return;
    }
    if (state != KodikWebHost::LoadState::Completed) return;
    pageFailed_ = false;
    pageError_.clear();
    controlsVisible_ = true;
    pageReady_ = true;
    emit changed();
    launch([this] { return ensurePageAudio(); });
    launch([self = QPointer<KodikPlayerScreenState>(this)]() -> Task<void> {
        if (self) co_await self->resumeThenStartPolling();
    });
    if (isTv_) launch([this] { return focusPlayerFrame(); });
    armOverlayHideTimer();
}

Task<void> KodikPlayerScreenState::resumeThenStartPolling() {
    QPointer<KodikPlayerScreenState> self(this);
    try {
        co_await applyInitialResume();
    } catch (...) {
        if (self) startTimePolling();
        throw;
    }
    if (self) startTimePolling();
}

Task<void> KodikPlayerScreenState::openExternalUrl(QString text) {
    const QUrl uri(text.trimmed(), QUrl::StrictMode);
    if (!uri.isValid() || openingExternalUrl_ || disposed_) co_return;
    const QString scheme = uri.scheme().toLower();
    // Only web links leave the app, and only for a real input event on the
    // view: the page's own word for a gesture is not taken.
    if (scheme != u"http" && scheme != u"https") co_return;
    if (!webHost_ || !webHost_->takeUserActivation()) co_return;
    QPointer<KodikPlayerScreenState> self(this);
    openingExternalUrl_ = true;
    try {
        co_await quorvinel::openExternalUrl(uri);
    } catch (...) {
        if (self) openingExternalUrl_ = false;
        throw;
    }
    if (self) openingExternalUrl_ = false;
}

}  // namespace quorvinel
