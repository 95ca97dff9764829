#include "social/news/site_post_by_id_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/texts/translate.h"
#include "social/news/site_news_services.h"

#include <QPointer>

#include <cmath>

namespace quorvinel {

SitePostByIdScreenState::SitePostByIdScreenState(QObject* parent) : QObject(parent) {}

void SitePostByIdScreenState::componentComplete() { start(); }

void SitePostByIdScreenState::setPostIdNumber(double id) {
    // Ids come from QML as numbers; one that is no whole number in range names no post.
    const qint64 whole = std::isfinite(id) && std::fabs(id) < 9.0e15 ? qint64(id) : 0;
    if (whole == postId_) return;
    postId_ = whole;
    emit changed();
}

QString SitePostByIdScreenState::errorTitle() const {
    if (phase_ == u"failed") return translateText(QStringLiteral("Не удалось открыть материал"));
    if (phase_ == u"missing") return translateText(QStringLiteral("Материал не найден"));
    return {};
}

QString SitePostByIdScreenState::errorMessage() const {
    if (phase_ == u"failed") return translateText(failure_);
    if (phase_ == u"missing")
        return translateText(QStringLiteral("Новость могла быть скрыта, удалена или ещё не опубликована."));
    return {};
}

QVariant SitePostByIdScreenState::animeValue() const { return anime_ ? QVariant::fromValue(*anime_) : QVariant(); }

void SitePostByIdScreenState::start() {
    if (started_) return;
    started_ = true;
    QPointer<SitePostByIdScreenState> self(this);
    launch([self]() -> Task<void> {
        if (!self) co_return;
        std::optional<AnimeDetails> found;
        std::exception_ptr failure;
        try {
            found = co_await self->_load();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        if (failure) {
            self->failure_ = apiErrorMessage(failure, QStringLiteral("открыть новость"));
            self->phase_ = QStringLiteral("failed");
        } else if (found) {
            self->anime_ = std::move(found);
            self->phase_ = QStringLiteral("loaded");
        } else {
            self->phase_ = QStringLiteral("missing");
        }
        emit self->changed();
    });
}

Task<std::optional<AnimeDetails>> SitePostByIdScreenState::_load() {
    QPointer<SitePostByIdScreenState> self(this);
    co_await clock::delay(kDelay);
    if (!self) co_return std::nullopt;
    co_return co_await SiteNewsServices::instance().fetchAnimeById(postId_);
}

}  // namespace quorvinel

#include "moc_site_post_by_id_screen_state.cpp"
