#include "rooms/kodik/watch_room_kodik_view_state.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/external_url_launcher.h"
#include "core/log/app_log_service.h"
#include "core/texts/translate.h"
#include "core/voiceover/kodik_links.h"
#include "player/kodik/kodik_player_url_rules.h"
#include "player/kodik/page/kodik_player_page.h"
#include "player/kodik/web/engine/kodik_web_engine_platform.h"
#include "player/kodik/web/kodik_web_host.h"
#include "player/kodik/web/kodik_web_rules.h"
#include "player/kodik/web/kodik_web_view_platform.h"
#include "rooms/kodik/watch_room_kodik_controller.h"
#include "rooms/kodik/watch_room_kodik_page.h"
#include "rooms/kodik/watch_room_kodik_url.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

const QString kInitContext = QStringLiteral("WatchRoomKodikView Windows WebView2 init");

bool isNumberedPlayback(const QString& method) { return method == u"play" || method == u"pause"; }

QString methodOf(const Json& command) {
    const auto value = command.find("value");
    if (value == command.end() || !value->is_object()) return {};
    const auto method = value->find("method");
    return method != value->end() && method->is_string() ? jsonToQString(*method) : QString();
}

Json roomNumber(double value) {
    if (!std::isfinite(value)) return 0;
    return value;
}

}  // namespace

const QString WatchRoomKodikViewState::kRuntimeMissing = QStringLiteral(
    "Microsoft Edge WebView2 Runtime не установлен. Установите WebView2 Runtime и запустите приложение заново.");
const QString WatchRoomKodikViewState::kRefusedLink = QStringLiteral("Ссылка плеера озвучек не прошла проверку");

WatchRoomKodikViewState::WatchRoomKodikViewState(QObject* parent)
    : QObject(parent),
      chain_([self = QPointer<WatchRoomKodikViewState>(this)](Json message, std::optional<qint64> sequence,
                                                               int attempts) -> Task<void> {
          if (!self) return Task<void>::ready();
          const quint64 page = message.value("page", quint64(0));
          return self->deliverCommand(std::move(message["command"]), sequence, attempts, page);
      }) {}

WatchRoomKodikViewState::~WatchRoomKodikViewState() { dispose(); }

// ---- configuration ----

void WatchRoomKodikViewState::setSurface(QObject* surface) {
    surface_ = surface;
    if (!platform_ && surface) platform_ = KodikWebEnginePlatform::of(qmlEngine(surface));
    if (host_) host_->attachSurface(surface_);
}

void WatchRoomKodikViewState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    if (controller_) controller_->attach(this);
    loadPage();
}

void WatchRoomKodikViewState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    ++pageGeneration_;
    chain_.reset();
    queued_.clear();
    if (controller_) controller_->detach(this);
    if (KodikWebHost* host = host_.data()) {
        host_.clear();
        disconnect(host, nullptr, this, nullptr);
        host->attachSurface(nullptr);
        if (platform_) platform_->retireHost(host, Task<void>::ready(), 0ms);
        else host->deleteLater();
    }
}

double WatchRoomKodikViewState::zoomScale(double width, double height) const { return kodikZoomScale(width, height); }

void WatchRoomKodikViewState::setPlayerLink(const QString& link) {
    if (link == playerLink_) return;
    playerLink_ = link;
    emit configChanged();
    if (mounted()) loadPage();
}

void WatchRoomKodikViewState::setController(WatchRoomKodikController* controller) {
    if (controller == controller_) return;
    if (controller_) controller_->detach(this);
    controller_ = controller;
    if (controller_ && mounted()) controller_->attach(this);
    emit configChanged();
}

void WatchRoomKodikViewState::setPlaying(bool on) {
    if (on == playing_) return;
    playing_ = on;
    emit configChanged();
    pushInteractionFlags();
}

void WatchRoomKodikViewState::setCanControl(bool on) {
    if (on == canControl_) return;
    canControl_ = on;
    emit configChanged();
    pushInteractionFlags();
}

void WatchRoomKodikViewState::setFillScreen(bool on) {
    if (on == fillScreen_) return;
    fillScreen_ = on;
    emit configChanged();
    pushInteractionFlags();
}

void WatchRoomKodikViewState::setAdClickThrough(bool on) {
    if (on == adClickThrough_) return;
    adClickThrough_ = on;
    emit configChanged();
    pushInteractionFlags();
}

void WatchRoomKodikViewState::setVolume(double volume) {
    if (!std::isfinite(volume)) return;
    volume = std::clamp(volume, 0.0, 1.0);
    const bool moved = std::abs(volume - volume_) > kVolumeStep;
    if (volume == volume_) return;
    volume_ = volume;
    emit configChanged();
    if (moved && mounted()) {
        sendVolume(volume);
    }
}

QString WatchRoomKodikViewState::errorText() const { return error_ ? translateText(*error_) : QString(); }

// ---- the page ----

void WatchRoomKodikViewState::loadPage() {
    if (!mounted()) return;
    if (playerLink_.trimmed().isEmpty()) {
        // No link (yet, or no longer a voice room): no page, and an old one stops.
        ++pageGeneration_;
        ++seekSequence_;
        ++playSequence_;
        chain_.reset();
        queued_.clear();
        loading_ = false;
        ready_ = false;
        error_.reset();
        emit changed();
        if (host_) (void)host_->loadHtml(kodikBlankPageHtml(), QUrl(QStringLiteral("about:blank")));
        return;
    }
    const QString url = buildWatchRoomKodikUrl(playerLink_);
    WatchRoomKodikPageInputs inputs;
    inputs.playerUrl = url;
    inputs.canControl = canControl_;
    inputs.allowedPlayerDomains = kodikHostFragments();
    launch([self = QPointer<WatchRoomKodikViewState>(this), html = watchRoomKodikPageHtml(inputs),
            url]() -> Task<void> {
        if (self) co_await self->startWebView(html, url);
    });
}

KodikWebHost* WatchRoomKodikViewState::ensureHost() {
    if (host_) return host_;
    if (!platform_) return nullptr;
    KodikWebHost* host = platform_->createHost();
    if (!host) return nullptr;
    host_ = host;
    connect(host, &KodikWebHost::message, this, [this](const QString& text) { handlePageMessage(text); });
    connect(host, &KodikWebHost::loading, this, [this](KodikWebHost::LoadState state, const QString& errorName) {
        onLoading(int(state), errorName);
    });
    connect(host, &KodikWebHost::outsideUrl, this, [this](const QUrl& url) { openExternalLink(url.toString()); });
    host->attachSurface(surface_);
    return host;
}

Task<void> WatchRoomKodikViewState::startWebView(QString html, QString playerUrl) {
    QPointer<WatchRoomKodikViewState> self(this);
    const quint64 page = ++pageGeneration_;
    ++seekSequence_;
    ++playSequence_;
    chain_.reset();
    if (!mounted()) co_return;
    loading_ = true;
    ready_ = false;
    readyBeforeLoad_ = false;
    error_.reset();
    lastUserGestureAt_.reset();
    queued_.clear();
    emit changed();
    try {
        // The frame is the page's own origin's neighbour: only a player link
        // may be framed there, never a script or a file.
        if (!isAllowedKodikFrameUrl(playerUrl)) throw StateException(kRefusedLink);
        if (!platform_) throw StateException(QStringLiteral("no web view"));
        if (!platform_->webViewVersion()) throw StateException(kRuntimeMissing);
        co_await platform_->ensureEnvironment();
        if (!self || page != pageGeneration_ || !mounted()) co_return;
        KodikWebHost* host = ensureHost();
        if (!host) throw StateException(QStringLiteral("no web view"));
        QUrl baseUrl;
        baseUrl.setScheme(QStringLiteral("https"));
        baseUrl.setHost(kodikWrapperHostName(playerUrl));
        baseUrl.setPath(QStringLiteral("/watch_room_kodik.html"));
        clock::singleShot(kReadyFallback, this, [this, page] {
            if (page != pageGeneration_ || ready_ || error_) return;
            readyBeforeLoad_ = true;
            readyHandshake(page);
        });
        co_await host->loadHtml(html, baseUrl);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        launch([failure]() -> Task<void> { co_await reportError(failure, QString(), kInitContext); });
        // The view's own failures show their text as it is (translated when shown).
        QString text = errorTextForm(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const StateException& known) {
            text = known.message();
        } catch (...) {
        }
        if (self && page == pageGeneration_ && mounted()) fail(text);
    }
}

void WatchRoomKodikViewState::fail(const QString& text) {
    loading_ = false;
    ready_ = false;
    error_ = text;
    emit changed();
}

void WatchRoomKodikViewState::onLoading(int state, const QString& errorName) {
    if (!mounted()) return;
    switch (KodikWebHost::LoadState(state)) {
    case KodikWebHost::LoadState::Completed:
        if (ready_ && std::exchange(readyBeforeLoad_, false)) {
            // The page's script is there only now: it gets the flags and the volume again.
            pushInteractionFlags();
            sendVolume(volume_);
            return;
        }
        readyHandshake(pageGeneration_);
        return;
    case KodikWebHost::LoadState::Failed:
        // Shown over the page, not retried: the room may give a new link.
        // Readiness stays as it was; commands wait while the error shows.
        loading_ = false;
        error_ = QStringLiteral("WebErrorStatus.") + errorName;
        emit changed();
        return;
    case KodikWebHost::LoadState::Started:
        return;
    }
}

void WatchRoomKodikViewState::readyHandshake(quint64 page) {
    if (!mounted() || page != pageGeneration_ || ready_ || error_) return;
    loading_ = false;
    ready_ = true;
    emit changed();
    forward(WatchRoomPageMessage{QStringLiteral("watch_room_kodik_ready"), nullptr});
    if (page != pageGeneration_ || !ready_) return;
    pushInteractionFlags();
    sendVolume(volume_);
    flushQueue(page);
    for (const std::chrono::milliseconds later : kLaterFlushes) {
        clock::singleShot(later, this, [this, page] { flushQueue(page); });
    }
}

void WatchRoomKodikViewState::sendVolume(double volume) {
    launch([self = QPointer<WatchRoomKodikViewState>(this), volume]() -> Task<void> {
        if (self) co_await self->sendPlayerCommand(QStringLiteral("volume"), std::nullopt, std::nullopt, volume);
    });
}

void WatchRoomKodikViewState::flushQueue(quint64 page) {
    if (!mounted() || page != pageGeneration_ || !pageLive() || queued_.isEmpty()) return;
    const QList<Json> waiting = std::exchange(queued_, {});
    for (const Json& command : waiting) {
        (void)chain_.chainCommand(Json{{"page", page}, {"command", command}}, 3, std::nullopt);
    }
}

// ---- commands ----

Json WatchRoomKodikViewState::commandMap(const QString& method, std::optional<double> seconds,
                                         std::optional<double> speed, std::optional<double> volume) {
    Json value{{"method", toJson(method)}};
    if (seconds) value["seconds"] = roomNumber(*seconds);
    if (speed) value["speed"] = roomNumber(*speed);
    if (volume) value["volume"] = std::isfinite(*volume) ? std::clamp(*volume, 0.0, 1.0) : 1.0;
    return Json{{"key", "kodik_player_api"}, {"value", value}};
}

QString WatchRoomKodikViewState::commandScript(const Json& command) {
    return QStringLiteral("window.__watchRoomKodikCommand && window.__watchRoomKodikCommand(") +
           kodikScriptJson(command) + QStringLiteral(");");
}

QString WatchRoomKodikViewState::interactionScript(bool adClickThrough, bool canControl) {
    return QStringLiteral("window.__watchRoomKodikSetInteraction && window.__watchRoomKodikSetInteraction(") +
           kodikScriptJson(Json{{"adClickThrough", adClickThrough}, {"canControl", canControl}}) +
           QStringLiteral(");");
}

Task<void> WatchRoomKodikViewState::sendPlayerCommand(QString method, std::optional<double> seconds,
                                                      std::optional<double> speed, std::optional<double> volume) {
    if (disposed_) return Task<void>::ready();
    Json command = commandMap(method, seconds, speed, volume);
    if (isNumberedPlayback(method)) pushInteractionFlags();
    if (!pageLive() || !host_) {
        // All of them go once the page is there; the page keeps its own bound.
        queued_.append(std::move(command));
        return Task<void>::ready();
    }
    std::optional<qint64> sequence;
    if (method == u"seek") sequence = ++seekSequence_;
    else if (isNumberedPlayback(method)) sequence = ++playSequence_;
    return chain_.chainCommand(Json{{"page", pageGeneration_}, {"command", std::move(command)}},
                               WatchRoomKodikCommandChain::repeatCountFor(method), sequence);
}

bool WatchRoomKodikViewState::superseded(const QString& method, std::optional<qint64> sequence) const {
    if (!sequence) return false;
    if (method == u"seek") return *sequence < seekSequence_;
    if (isNumberedPlayback(method)) return *sequence < playSequence_;
    return false;
}

Task<void> WatchRoomKodikViewState::deliverCommand(Json command, std::optional<qint64> sequence, int attempts,
                                                   quint64 page) {
    QPointer<WatchRoomKodikViewState> self(this);
    const QString method = methodOf(command);
    const QString script = commandScript(command);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (!self || page != pageGeneration_ || !host_ || superseded(method, sequence)) co_return;
        if (attempt >= 2) {
            co_await clock::delay(kAttemptStep * attempt);
            if (!self || page != pageGeneration_ || !host_ || superseded(method, sequence)) co_return;
        }
        QPointer<KodikWebHost> host = host_;
        try {
            co_await host->runScript(script, kScriptTimeout);
        } catch (...) {
            // A failing attempt is followed by the next.
        }
    }
}

void WatchRoomKodikViewState::pushInteractionFlags() {
    if (!mounted() || !host_ || !ready_) return;
    QPointer<KodikWebHost> host = host_;
    launch([host, script = interactionScript(adClickThrough_, canControl_)]() -> Task<void> {
        if (!host) co_return;
        try {
            co_await host->runScript(script, kScriptTimeout);
        } catch (...) {
        }
    });
}

// ---- messages of the page ----

void WatchRoomKodikViewState::handlePageMessage(const QString& text) {
    // The frame's own load comes before the page's: its word reaches the room
    // before the handshake, and a failed page's last words still count.
    if (!mounted()) return;
    const std::optional<WatchRoomPageMessage> message = WatchRoomPageMessage::fromPageText(text);
    if (!message) return;
    if (message->key == u"watch_room_user_gesture") {
        // The page's word alone is no gesture: only one the view itself saw.
        if (host_ && host_->takeUserActivation()) lastUserGestureAt_ = clock::steadyNow();
    } else if (message->key == u"watch_room_external_url" && message->value.is_object()) {
        const auto url = message->value.find("url");
        if (url != message->value.end() && url->is_string()) openExternalLink(jsonToQString(*url));
    }
    forward(*message);
}

void WatchRoomKodikViewState::forward(const WatchRoomPageMessage& message) {
    QPointer<WatchRoomKodikViewState> self(this);
    emit pageMessage(message);
    if (self && controller_ && controller_->attached() == this) controller_->deliverPageMessage(message);
}

bool WatchRoomKodikViewState::takeRealGesture() {
    const auto now = clock::steadyNow();
    if (lastUserGestureAt_ && now - *lastUserGestureAt_ <= kGestureWindow) {
        lastUserGestureAt_.reset();
        return true;
    }
    return host_ && host_->takeUserActivation();
}

void WatchRoomKodikViewState::openExternalLink(const QString& text) {
    if (!mounted() || openingExternalUrl_) return;
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") return;
    // One link per real input event of the user's, ad click-through or not.
    if (!takeRealGesture()) return;
    openingExternalUrl_ = true;
    launch([self = QPointer<WatchRoomKodikViewState>(this), url]() -> Task<void> {
        try {
            co_await quorvinel::openExternalUrl(url);
        } catch (...) {
        }
        if (self) self->openingExternalUrl_ = false;
    });
}

}  // namespace quorvinel

#include "moc_watch_room_kodik_view_state.cpp"
