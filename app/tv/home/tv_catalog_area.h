#pragma once

// The TV home's paged catalog: reloads carry a generation, so a stale
// answer stores nothing (not even its flags); "Показать ещё" keeps the
// generation it started with and is refused while anything loads.

#include "core/async/task.h"
#include "core/titles/anime_details.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorvinel::tv {

class TvCatalogArea : public QObject {
    Q_OBJECT

public:
    using LoadPage = std::function<Task<QList<AnimeDetails>>(int page)>;

    // `isHomeMode`: whether the home shows its carousels (no request then).
    TvCatalogArea(LoadPage loadPage, std::function<bool()> isHomeMode, QObject* parent = nullptr);

    const QList<AnimeDetails>& items() const { return items_; }
    int page() const { return page_; }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    const std::optional<QString>& errorText() const { return errorText_; }
    const std::optional<QString>& statusText() const { return statusText_; }
    quint64 generation() const { return generation_; }

    // `status`: the overlay's text while the first page loads (outside home
    // mode); `clear`: drop the old titles at once.
    Task<void> reload(std::optional<QString> status = std::nullopt, bool clear = false);
    Task<void> loadMore();

signals:
    void changed();
    // A further page failed; the titles stay. The home tells it in a toast:
    // the error is not shown while titles are, and a press on "Показать ещё"
    // that ended in silence would look like a button that does nothing.
    void loadMoreFailed(const QString& message);

private:
    LoadPage loadPage_;
    std::function<bool()> isHomeMode_;
    QList<AnimeDetails> items_;
    int page_ = 1;
    bool loading_ = true;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    std::optional<QString> errorText_;
    std::optional<QString> statusText_;
    quint64 generation_ = 0;
};

// The text a failed catalog page shows.
QString tvCatalogErrorText(std::exception_ptr failure);

}  // namespace quorvinel::tv
