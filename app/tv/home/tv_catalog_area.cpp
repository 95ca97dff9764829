#include "tv/home/tv_catalog_area.h"

#include "core/api/api_failure_texts.h"
#include "tv/home/tv_catalog_query.h"

#include <QPointer>

namespace quorvinel::tv {

QString tvCatalogErrorText(std::exception_ptr failure) {
    return apiErrorMessage(failure, QStringLiteral("загрузить каталог"));
}

TvCatalogArea::TvCatalogArea(LoadPage loadPage, std::function<bool()> isHomeMode, QObject* parent)
    : QObject(parent), loadPage_(std::move(loadPage)), isHomeMode_(std::move(isHomeMode)) {}

Task<void> TvCatalogArea::reload(std::optional<QString> status, bool clear) {
    const quint64 gen = ++generation_;
    const bool home = isHomeMode_();
    loading_ = !home;
    errorText_.reset();
    page_ = 1;
    hasMore_ = !home;
    loadingMore_ = false;
    statusText_ = home ? std::nullopt : status;
    if (clear || home) items_.clear();
    emit changed();
    if (home) co_return;

    QPointer<TvCatalogArea> self(this);
    std::exception_ptr failure;
    QList<AnimeDetails> received;
    try {
        const LoadPage load = loadPage_;
        received = co_await load(1);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->generation_ != gen) co_return;
    if (failure) {
        self->errorText_ = tvCatalogErrorText(failure);
        self->items_.clear();
        self->hasMore_ = false;
    } else {
        self->hasMore_ = received.size() >= kTvCatalogPageSize;
        self->items_ = std::move(received);
    }
    self->loading_ = false;
    self->statusText_.reset();
    emit self->changed();
}

Task<void> TvCatalogArea::loadMore() {
    if (loading_ || loadingMore_ || !hasMore_) co_return;
    const quint64 gen = generation_;
    loadingMore_ = true;
    emit changed();
    const int next = page_ + 1;

    QPointer<TvCatalogArea> self(this);
    std::exception_ptr failure;
    QList<AnimeDetails> received;
    try {
        const LoadPage load = loadPage_;
        received = co_await load(next);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->generation_ != gen) co_return;
    if (failure) {
        // The titles stay on screen; the button stays for another try.
        self->errorText_ = tvCatalogErrorText(failure);
        self->loadingMore_ = false;
        emit self->changed();
        emit self->loadMoreFailed(*self->errorText_);
        co_return;
    }
    self->page_ = next;
    self->hasMore_ = received.size() >= kTvCatalogPageSize;
    self->items_.append(received);
    self->loadingMore_ = false;
    emit self->changed();
}

}  // namespace quorvinel::tv

#include "moc_tv_catalog_area.cpp"
