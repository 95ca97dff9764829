#include "core/backdrop/app_backdrop_frame_state.h"

#include "core/async/async.h"
#include "core/backdrop/backdrop_sound_registry.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/decorations/profile_media_paths.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/session/user_session.h"
#include "core/startup/first_frame_gate.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

std::function<Task<void>()>& catalogRefreshOverride() {
    static std::function<Task<void>()> refresh;
    return refresh;
}

}  // namespace

void AppBackdropFrameState::setCatalogRefreshForTesting(std::function<Task<void>()> refresh) {
    catalogRefreshOverride() = std::move(refresh);
}

int backdropDecodeHeight(std::optional<QSizeF> screenSize, std::optional<double> devicePixelRatio) {
    const QSizeF size = screenSize && std::isfinite(screenSize->height()) && screenSize->height() > 0
                            ? *screenSize
                            : QSizeF(1920, 1080);
    double ratio = devicePixelRatio && std::isfinite(*devicePixelRatio) ? *devicePixelRatio : 1.0;
    ratio = std::clamp(ratio, 1.0, 2.0);
    const double height = std::round(size.height() * ratio);
    return int(std::clamp(height, 720.0, 1800.0));
}

AppBackdropFrameState::AppBackdropFrameState(QObject* parent) : QObject(parent) {
    sessionConnection_ = connect(&UserSession::instance(), &UserSession::revisionChanged, this, [this] {
        if (!started_) return;
        refreshDecorCatalogIfStale();
        update();
    });
    connect(&BackdropSoundRegistry::instance(), &BackdropSoundRegistry::enabledChanged, this,
            &AppBackdropFrameState::soundChanged);
    connect(&MediaFullscreenRegistry::instance(), &MediaFullscreenRegistry::changed, this,
            &AppBackdropFrameState::clipMayPlayChanged);
    // The backdrop lies under the boot screen: its picture and the
    // catalogue's request (the first one loads the TLS libraries) wait for
    // the first frame, which shows neither.
    FirstFrameGate::whenOpen(this, [this] {
        started_ = true;
        refreshDecorCatalogIfStale();
        update();
    });
}

AppBackdropFrameState::~AppBackdropFrameState() { disconnect(sessionConnection_); }

void AppBackdropFrameState::setDark(bool dark) {
    if (dark_ == dark && computed_) return;
    dark_ = dark;
    update();
}

void AppBackdropFrameState::setScreenWidth(double width) {
    if (width_ == width) return;
    width_ = width;
    emit changed();
}

void AppBackdropFrameState::setScreenHeight(double height) {
    if (height_ == height) return;
    height_ = height;
    emit changed();
}

void AppBackdropFrameState::setDevicePixelRatio(double ratio) {
    if (ratio_ == ratio) return;
    ratio_ = ratio;
    emit changed();
}

bool AppBackdropFrameState::soundEnabled() const { return backdropSoundEnabled(); }

bool AppBackdropFrameState::clipMayPlay() const { return !MediaFullscreenRegistry::instance().isActive(); }

int AppBackdropFrameState::decodeHeight() const {
    const std::optional<QSizeF> size =
        width_ > 0 && height_ > 0 ? std::optional<QSizeF>(QSizeF(width_, height_)) : std::nullopt;
    return backdropDecodeHeight(size, ratio_ > 0 ? std::optional<double>(ratio_) : std::nullopt);
}

bool AppBackdropFrameState::isDefaultPicture(const QString& path) const { return isDefaultBackgroundPath(path); }

void AppBackdropFrameState::refreshDecorCatalogIfStale() {
    if (ProfileDecorCatalog::isFresh() || refreshing_) return;
    refreshing_ = true;
    const QPointer<AppBackdropFrameState> self(this);
    const auto override = catalogRefreshOverride();
    launch([self, override]() -> Task<void> {
        try {
            Task<void> refreshing = override ? override() : ProfileDecorCatalog::refresh(false);
            co_await refreshing;
        } catch (...) {
            // A failed refresh keeps the previous catalogue.
        }
        if (!self) co_return;
        self->refreshing_ = false;
        self->update();
        emit self->changed();
    });
}

void AppBackdropFrameState::update() {
    if (!started_) return;
    const auto& account = UserSession::instance().current();
    std::optional<QString> key;
    if (account && account->profileBackgroundKey) {
        const QString k = account->profileBackgroundKey->trimmed();
        if (!k.isEmpty() && k != u"none") key = k;
    }
    const QString resolved =
        key ? resolveProfileBackgroundPath(*key, dark_ ? DecorBrightness::Dark : DecorBrightness::Light)
                  .value_or(QString())
                  .trimmed()
            : QString();
    const QString picture = resolved.isEmpty() ? defaultBackgroundPath(dark_) : resolved;
    const bool decoration = !resolved.isEmpty() && isDecorationBackdropKey(*key);
    const bool first = !computed_;
    computed_ = true;
    if (picture == picture_ && decoration == decoration_ && !first) return;
    if (!first && picture != picture_) {
        previous_ = picture_;
        fade_ = 0;
        fadeStart_ = clock::steadyNow();
        fadeTimer_.start(kFadeTick, [this] { tickFade(); });
    }
    picture_ = picture;
    decoration_ = decoration;
    emit changed();
}

void AppBackdropFrameState::tickFade() {
    const double t = std::clamp(
        std::chrono::duration<double, std::milli>(clock::steadyNow() - fadeStart_).count() / kFadeDuration.count(), 0.0,
        1.0);
    fade_ = 1 - std::pow(1 - t, 3);  // ease-out cubic
    if (t >= 1) {
        fadeTimer_.stop();
        fade_ = 1;
        previous_.clear();
    }
    emit changed();
}

}  // namespace quorvinel

#include "moc_app_backdrop_frame_state.cpp"
