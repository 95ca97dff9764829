#pragma once

// The titles of one catalog category, newest first, 20 a page as the user
// scrolls. CategoryAnimeListScreen.qml shows it.

#include "core/async/task.h"
#include "core/titles/anime_details.h"
#include "shell/home/title_list_services.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqml.h>

#include <chrono>
#include <optional>

namespace quorvinel::home {

class CategoryAnimeListScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY changed)
    Q_PROPERTY(int categoryId READ categoryIdValue WRITE setCategoryIdValue NOTIFY changed)
    Q_PROPERTY(QString title MEMBER title_ NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariantList titles READ titlesValue NOTIFY changed)

public:
    static constexpr int kPageSize = 20;
    static constexpr double kLoadMoreDistance = 200;
    // After a failed next page, scrolling asks again only after this pause
    // (every scroll event would otherwise send the same request).
    static constexpr std::chrono::seconds kNextPageRetryPause{3};

    explicit CategoryAnimeListScreenState(QObject* parent = nullptr);
    ~CategoryAnimeListScreenState() override;

    qint64 categoryId() const { return categoryId_; }
    void setCategoryId(qint64 id);
    int categoryIdValue() const { return int(categoryId_); }
    void setCategoryIdValue(int id) { setCategoryId(id); }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    int page() const { return page_; }
    QString errorText() const { return errorText_; }
    const QList<AnimeDetails>& titles() const { return titles_; }
    QVariantList titlesValue() const;

    // Runs the first page; the view calls it once it is complete.
    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();
    bool isShown() const { return started_ && !disposed_; }

    Task<void> loadPage();
    Task<void> loadMore();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void onScroll(double offset, double maxExtent);
    Q_INVOKABLE void openTitle(double animeId);

    // The list's side inset and the card form at the body's width.
    Q_INVOKABLE static double listInset(double width);
    Q_INVOKABLE static bool compactCards(double width);

signals:
    void changed();

private:
    void repaint() { emit changed(); }

    QPointer<QQuickItem> view_;
    TitleListServices services_;
    qint64 categoryId_ = 0;
    QString title_;
    bool started_ = false;
    bool disposed_ = false;
    quint64 generation_ = 0;
    int page_ = 1;
    bool loading_ = false;  // the start sets it with the first page
    bool loadingMore_ = false;
    bool hasMore_ = true;
    QString errorText_;
    QList<AnimeDetails> titles_;
    std::optional<std::chrono::steady_clock::time_point> nextPageRetryAt_;
};

}  // namespace quorvinel::home
