#include "core/webm/windows_webm_video_view_state.h"

#include "core/async/clock.h"
#include "core/images/view_playback_gate.h"
#include "core/json.h"
#include "core/log/app_log_service.h"
#include "core/media_cache/preview_sources.h"
#include "core/webm/webm_page.h"
#include "core/webm/windows_webm_controllers.h"

#include <QPointer>
#include <QSet>
#include <QQuickItem>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

const QSet<QString>& readyMessageTypes() {
    static const QSet<QString> types{QStringLiteral("ready"),   QStringLiteral("loadeddata"),
                                     QStringLiteral("canplay"), QStringLiteral("playing"),
                                     QStringLiteral("playing_muted"), QStringLiteral("ready_timeout")};
    return types;
}

double positionPercent(double alignment) {
    if (std::isnan(alignment)) alignment = 0;
    return std::clamp((alignment + 1) * 50, 0.0, 100.0);
}

QString failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const MessageException& e) {
        return e.message();
    } catch (const AppException& e) {
        return e.textForm();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("windows_webm_error");
    }
}

double pageVolume(double volume) { return webmPageVolume(volume); }

WebmPageBackendFactory& backendFactory() {
    static WebmPageBackendFactory factory;
    return factory;
}

}  // namespace

void installWebmPageBackendFactory(WebmPageBackendFactory factory) { backendFactory() = std::move(factory); }

std::shared_ptr<WebmPageBackend> makeWebmPageBackend(QQuickItem* surface) {
    return backendFactory() ? backendFactory()(surface) : nullptr;
}

bool isWebmSource(const QString& value) {
    if (value.size() < 5) return false;
    const QUrl url(value);
    const QString path = url.isValid() && !url.path().isEmpty() ? url.path() : value;
    return path.endsWith(QLatin1String(".webm"), Qt::CaseInsensitive);
}

WindowsWebmVideoViewState::WindowsWebmVideoViewState(QQuickItem* item, std::shared_ptr<WebmPageBackend> backend,
                                                     WebmViewSettings settings, QObject* parent,
                                                     PostFrameBatcher* batcher)
    : QObject(parent),
      item_(item),
      backend_(std::move(backend)),
      settings_(std::move(settings)),
      gate_(new ViewPlaybackGate(item, QStringLiteral("WindowsWebmVideoView.visibility"), settings_.visibilityMargin,
                                 this, batcher)) {
    connect(gate_, &ViewPlaybackGate::checked, this, &WindowsWebmVideoViewState::checkOnScreen);
    connect(gate_, &ViewPlaybackGate::appResumedChanged, this, &WindowsWebmVideoViewState::syncPlayback);
    connect(gate_, &ViewPlaybackGate::tickersEnabledChanged, this, &WindowsWebmVideoViewState::syncPlayback);
}

WindowsWebmVideoViewState::~WindowsWebmVideoViewState() { dispose(); }

void WindowsWebmVideoViewState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    if (settings_.playRegardlessOfVisibility) onScreen_ = true;
    gate_->start();
    gate_->recheck();
    syncPlayback();
}

void WindowsWebmVideoViewState::checkOnScreen() {
    if (disposed_ || !started_ || !isMounted()) return;
    if (settings_.playRegardlessOfVisibility) {
        onScreen_ = true;
        // A first load that made neither a page nor an error (the view was
        // not in a window yet) is started again here.
        if (!controller_ && error_.isEmpty()) ensureLoaded();
        return;
    }
    const bool on = gate_->visible();
    if (on == onScreen_) return;
    onScreen_ = on;
    syncPlayback();
}

bool WindowsWebmVideoViewState::visible() const { return settings_.playRegardlessOfVisibility || onScreen_; }
bool WindowsWebmVideoViewState::tickersEnabled() const { return gate_->tickersEnabled(); }
bool WindowsWebmVideoViewState::appInForeground() const { return gate_->appResumed(); }

bool WindowsWebmVideoViewState::shouldPlay() const {
    if (settings_.playRegardlessOfVisibility) return true;
    return appInForeground() && tickersEnabled() && visible();
}

bool WindowsWebmVideoViewState::waiting() const {
    return started_ && !disposed_ && error_.isEmpty() && !(controller_ && ready_) && shouldPlay();
}

bool WindowsWebmVideoViewState::effectiveAutoplay() const {
    return shouldPlay() && appInForeground() && tickersEnabled() && settings_.autoplay;
}

bool WindowsWebmVideoViewState::pageMuted() const { return settings_.muted || !effectiveAutoplay(); }

QString WindowsWebmVideoViewState::objectPosition(double x, double y) {
    return QStringLiteral("%1% %2%").arg(positionPercent(x), 0, 'f', 2).arg(positionPercent(y), 0, 'f', 2);
}

WebmPageRequest WindowsWebmVideoViewState::pageRequest() const {
    WebmPageRequest request;
    request.source = settings_.source.trimmed();
    request.fit = settings_.fit;
    request.objectPosition = objectPosition(settings_.alignmentX, settings_.alignmentY);
    request.muted = pageMuted();
    request.volume = pageVolume(settings_.volume);
    request.autoplay = effectiveAutoplay();
    request.looping = settings_.looping;
    return request;
}

bool WindowsWebmVideoViewState::isMounted() const { return !disposed_ && item_ && gate_->member().isMounted(); }

bool WindowsWebmVideoViewState::isCurrent(quint64 generation) const {
    return isMounted() && generation == generation_;
}

void WindowsWebmVideoViewState::setSettings(const WebmViewSettings& next) {
    if (disposed_) return;
    const WebmViewSettings previous = settings_;
    settings_ = next;
    if (next.visibilityMargin != previous.visibilityMargin) gate_->setMargin(next.visibilityMargin);
    if (next.source != previous.source) {
        if (shouldPlay()) {
            ensureLoaded();
        } else {
            ++generation_;
            error_.clear();
            ready_ = false;
            dropPage();
        }
    } else if (next.playRegardlessOfVisibility != previous.playRegardlessOfVisibility) {
        if (next.playRegardlessOfVisibility) onScreen_ = true;
        syncPlayback();
    }
    if (next.muted != previous.muted || next.volume != previous.volume || next.autoplay != previous.autoplay ||
        next.looping != previous.looping) {
        pushState();
    }
}

void WindowsWebmVideoViewState::syncPlayback() {
    if (disposed_ || !started_) return;
    const bool play = shouldPlay();
    if (!play) {
        dropPage();
    } else if (!controller_ && error_.isEmpty()) {
        ensureLoaded();
    } else {
        pushState();
    }
    // Whether the view waits for a page follows this alone when no page
    // was there to drop or to make yet.
    if (std::exchange(shouldPlayShown_, play) != play && isMounted()) emit changed();
}

void WindowsWebmVideoViewState::dropPage() {
    ++generation_;
    std::shared_ptr<WebmPageController> controller = std::exchange(controller_, nullptr);
    const bool wasReady = std::exchange(ready_, false);
    launch([self = QPointer(this), controller]() -> Task<void> {
        if (self) {
            co_await self->disposeController(controller);
        } else {
            co_await WindowsWebmControllerDisposals::instance().dispose(controller);
        }
    });
    if ((controller || wasReady) && isMounted()) emit changed();
}

Task<void> WindowsWebmVideoViewState::disposeController(std::shared_ptr<WebmPageController> controller) {
    unsubscribe();
    co_await WindowsWebmControllerDisposals::instance().dispose(controller);
}

void WindowsWebmVideoViewState::subscribe(const std::shared_ptr<WebmPageController>& controller, quint64 generation) {
    unsubscribe();
    WebmPageController* c = controller.get();
    subscriptions_[0] = connect(c, &WebmPageController::pageMessage, this,
                                [this, generation](const QString& text) { handlePageMessage(text, generation); });
    subscriptions_[1] = connect(c, &WebmPageController::loadError, this,
                                [this, generation](const QString& status) { onLoadError(status, generation); });
    subscriptions_[2] = connect(c, &WebmPageController::navigationCompleted, this, [this, generation] {
        if (!isCurrent(generation) || ready_) return;
        clock::singleShot(kReadyAfterNavigation, this, [this, generation] {
            if (isCurrent(generation) && controller_ && !ready_ && error_.isEmpty()) setReady();
        });
    });
}

void WindowsWebmVideoViewState::unsubscribe() {
    for (QMetaObject::Connection& connection : subscriptions_) {
        disconnect(connection);
        connection = {};
    }
}

void WindowsWebmVideoViewState::ensureLoaded() {
    const QString source = settings_.source.trimmed();
    if (!loading_) {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->runLoad();
        });
        return;
    }
    const bool otherSource = source != loadingSource_;
    // Once the running load ends, one more runs when its result is stale.
    if (otherSource || generation_ != loadingGeneration_) reloadPending_ = true;
    // The running load drops its result; the next one takes the new source.
    if (otherSource) ++generation_;
}

Task<void> WindowsWebmVideoViewState::runLoad() {
    QPointer<WindowsWebmVideoViewState> self(this);
    loading_ = true;
    loadingSource_ = settings_.source.trimmed();
    loadingGeneration_ = generation_;
    co_await load();
    if (!self) co_return;
    loading_ = false;
    loadingSource_.clear();
    const bool again = std::exchange(reloadPending_, false);
    if (again && !disposed_ && shouldPlay()) ensureLoaded();
}

Task<void> WindowsWebmVideoViewState::load() {
    QPointer<WindowsWebmVideoViewState> self(this);
    if (!shouldPlay()) co_return;
    const QString source = settings_.source.trimmed();
    if (!isWebmSource(source)) {
        error_ = QStringLiteral("unsupported_windows_webm_url");
        ready_ = false;
        emit changed();
        co_return;
    }
    const quint64 generation = ++generation_;
    loadingGeneration_ = generation;
    std::shared_ptr<WebmPageController> old = std::exchange(controller_, nullptr);
    ready_ = false;
    error_.clear();
    emit changed();
    co_await disposeController(old);
    if (!self || !self->isCurrent(generation) || !self->shouldPlay()) co_return;

    std::shared_ptr<WebmPageBackend> backend = backend_;
    std::shared_ptr<WebmPageController> controller;
    std::exception_ptr failure;
    try {
        const PreviewMediaSource resolved = co_await resolvePreviewSource(source);
        if (!self || !self->isCurrent(generation) || !self->shouldPlay()) co_return;
        if (!backend || !backend->runtimeVersion()) {
            throw MessageException(QStringLiteral("Microsoft Edge WebView2 Runtime is not installed"));
        }
        co_await backend->ensureEnvironment();
        if (!self || !self->isCurrent(generation)) co_return;
        controller = backend->createController();
        if (!controller) throw StateException(QStringLiteral("no web view controller"));
        co_await windowsWebmControllerQueue().run([controller] { return controller->initialize(); });
        bool transparent = true;
        try {
            co_await controller->setBackgroundColor(Qt::transparent);
        } catch (...) {
            transparent = false;
        }
        if (!transparent) co_await controller->setBackgroundColor(Qt::black);
        if (!self || !self->isCurrent(generation)) {
            co_await WindowsWebmControllerDisposals::instance().dispose(controller);
            co_return;
        }
        subscribe(controller, generation);
        controller_ = controller;
        emit changed();
        WebmPageRequest request = pageRequest();
        std::optional<QUrl> pageFile;
        try {
            pageFile = writeWebmPageFile(resolved, settings_, request);
        } catch (...) {
            // A page file that cannot be had: the page goes in as text.
        }
        if (pageFile) {
            request.pageFile = *pageFile;
        } else {
            request.pageText = webmPageHtml(request, request.source);
            const QUrl address(request.source);
            const QString scheme = address.scheme().toLower();
            if (scheme == u"http" || scheme == u"https") request.pageBase = address;
        }
        co_await controller->loadPage(request);
        if (!self || !self->isCurrent(generation)) co_return;
        clock::singleShot(kReadyFallback, this, [this, generation] {
            if (isCurrent(generation) && controller_ && !ready_ && error_.isEmpty()) setReady();
        });
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    launch([failure] { return reportError(failure, QString(), QStringLiteral("WindowsWebmVideoView init")); });
    const bool current = self && !self->disposed_ && generation == self->generation_;
    if (current) {
        if (self->controller_ == controller) self->controller_ = nullptr;
        self->ready_ = false;
        self->error_ = failureText(failure);
        if (self->isMounted()) emit self->changed();
        co_await self->disposeController(controller);
    } else {
        // A later load owns the view's subscriptions now.
        co_await WindowsWebmControllerDisposals::instance().dispose(controller);
    }
}

void WindowsWebmVideoViewState::pushState() {
    if (!controller_) return;
    Json state = Json::object();
    state["muted"] = pageMuted();
    state["volume"] = pageVolume(settings_.volume);
    state["autoplay"] = effectiveAutoplay();
    state["looping"] = settings_.looping;
    const QString script = QStringLiteral("window.__quorvinelSetVideoState && window.__quorvinelSetVideoState(") +
                           QString::fromStdString(state.dump()) + QStringLiteral(");");
    launch([controller = controller_, script]() -> Task<void> {
        try {
            co_await controller->runScript(script);
        } catch (...) {
        }
    });
}

void WindowsWebmVideoViewState::setReady() {
    ready_ = true;
    emit changed();
}

void WindowsWebmVideoViewState::handlePageMessage(const QString& text, quint64 generation) {
    if (!isCurrent(generation) || text.isEmpty()) return;
    QString type = text;
    QString details;
    const Json message = Json::parse(text.toStdString(), nullptr, false);
    if (message.is_object()) {
        if (auto it = message.find("type"); it != message.end() && it->is_string()) {
            type = QString::fromStdString(it->get<std::string>());
        }
        if (auto it = message.find("details"); it != message.end() && it->is_string()) {
            details = QString::fromStdString(it->get<std::string>());
        }
    }
    if (readyMessageTypes().contains(type)) {
        if (!ready_) setReady();
        if (type == QLatin1String("playing_muted")) pushState();
    } else if (type == QLatin1String("media_error")) {
        onLoadError(details.isEmpty() ? QStringLiteral("webm_media_error") : details, generation);
    }
}

void WindowsWebmVideoViewState::onLoadError(const QString& message, quint64 generation) {
    if (!isCurrent(generation)) return;
    error_ = message.isEmpty() ? QStringLiteral("windows_webm_error") : message;
    ready_ = false;
    emit changed();
}

void WindowsWebmVideoViewState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    ++generation_;
    gate_->dispose();
    dropPage();
}

}  // namespace quorvinel

#include "moc_windows_webm_video_view_state.cpp"
