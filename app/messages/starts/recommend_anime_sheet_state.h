#pragma once

// The title picker for recommendations: the signed-in user's lists by
// status, searched on the server, paged 30 at a time, and a selection of up
// to 5 titles (fewer when the weekly quota says so) in the order picked.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/messages/message_body.h"
#include "core/widgets/screen_hooks.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace quorvinel {

struct AnimeRecommendationQuota {
    qint64 limit = 0;
    qint64 remaining = 0;
    std::optional<QDateTime> weekStart;
    std::optional<QDateTime> resetAt;
    // 5 when the server gives none or less than 1.
    int maxItems = 5;

    // The evening chat's allowance: one recommendation of up to 5 titles.
    static AnimeRecommendationQuota eveningAllowance() { return {1, 1, std::nullopt, std::nullopt, 5}; }
};

struct RecommendAnimePageRequest {
    std::optional<int> status;  // none: every list
    int start = 0;
    int limit = 30;
    QString query;  // trimmed; empty for no search
    bool operator==(const RecommendAnimePageRequest&) const = default;
};

struct RecommendAnimeSheetLoads {
    std::function<Task<AnimeRecommendationQuota>()> quota;
    // One page of the lists as the server sent it, unusable items included
    // (the sheet counts them, then leaves them out).
    std::function<Task<QList<AnimeRecommendationItem>>(RecommendAnimePageRequest)> page;
};

// The seven list filters in their order: none ("Все"), then the codes.
struct RecommendStatusChoice {
    std::optional<int> status;
    QString label;
    QString icon;
};
const QList<RecommendStatusChoice>& recommendStatusChoices();

// Items in order, each post id once at its first place with the last value
// seen for it; items without a positive id or a title are left out.
QList<AnimeRecommendationItem> dedupeRecommendationItems(const QList<AnimeRecommendationItem>& items);

class RecommendAnimeSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the recommendation picker")
    Q_PROPERTY(QVariantList items READ qmlItems NOTIFY changed)
    Q_PROPERTY(QVariantList selectedItems READ qmlSelected NOTIFY changed)
    Q_PROPERTY(QVariantList statusChoices READ qmlStatusChoices CONSTANT)
    // "loading", "error", "items" or "empty".
    Q_PROPERTY(QString listMode READ listMode NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(int statusCode READ statusCode NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY changed)
    Q_PROPERTY(QString selectedCountLabel READ selectedCountLabel NOTIFY changed)
    // The header's line under the title, with the cap in force.
    Q_PROPERTY(QString pickHint READ pickHint NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)

public:
    using Paging = RecommendAnimeSheetPaging<AnimeRecommendationItem, std::optional<int>>;
    static constexpr int kPageSize = Paging::kPageSize;
    // Near the end of the list the next page is asked for.
    static constexpr double kNextPageDistance = Paging::kNearEnd;
    static constexpr std::chrono::milliseconds kSearchDebounce{330};
    // After a failed next page, scrolls near the end wait this long (or
    // until the list is scrolled away from its end and back): the loading
    // entry's removal changes the content height, which the view reports as
    // a scroll at the end, so without the pause a failing server would be
    // asked again at once, over and over.
    static constexpr std::chrono::seconds kNextPageRetry{5};

    RecommendAnimeSheetState(RecommendAnimeSheetLoads loads, bool forEveningChat, QObject* parent = nullptr);
    ~RecommendAnimeSheetState() override;

    // Once, when the view is first shown: the quota (or the evening
    // allowance) and the first page.
    Q_INVOKABLE void onStart();
    // The dialog closed: loads still running change nothing.
    Q_INVOKABLE void dispose();

    Q_INVOKABLE void loadFirstPage();
    Q_INVOKABLE void loadNextPage();
    // The list's scroll position moved.
    Q_INVOKABLE void onListScrolled(double offset, double maxExtent);
    Q_INVOKABLE void toggleTitle(double postId);
    void toggleItem(AnimeRecommendationItem item);
    // 0 for every list.
    Q_INVOKABLE void selectStatusCode(int code);
    void selectStatus(std::optional<int> status);
    Q_INVOKABLE void onSearchChanged(const QString& text);
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void submitSelection();
    Q_INVOKABLE void cancel() { emit cancelled(); }

    bool canSubmit() const { return !selection_.isEmpty(); }
    // The quota's maximum titles clamped to 1..5; 5 until it has loaded.
    int maxChoosable() const;
    bool quotaLoading() const { return quotaLoading_; }
    const std::optional<AnimeRecommendationQuota>& quota() const { return quota_; }
    const QList<AnimeRecommendationItem>& items() const { return paging_->items(); }
    const QList<AnimeRecommendationItem>& selection() const { return selection_; }
    std::optional<int> status() const { return status_; }
    // Loading until the first page has come.
    bool loading() const { return !started_ || paging_->loading(); }
    bool loadingMore() const { return paging_->loadingMore(); }
    bool hasMore() const { return paging_->hasMore(); }
    bool hasError() const { return paging_->failure() != nullptr; }
    int loadedCount() const { return paging_->received(); }
    quint64 generation() const { return paging_->generation(); }
    QString searchText() const { return searchText_; }
    QString listMode() const;
    int statusCode() const { return status_.value_or(0); }
    QString submitLabel() const;
    // The selected count over the cap in force ("2/5", "2/3").
    QString selectedCountLabel() const;
    QString pickHint() const;
    QString emptyTitle() const;
    QString emptyMessage() const;

signals:
    void changed();
    // The selection in the order picked.
    void submitted(const QVariantList& items);
    void cancelled();
    // A short notice for the sheet's snack bar.
    void notice(const QString& text);

private:
    Task<void> loadQuota();
    void stopDebounce();
    bool isSelected(qint64 postId) const;
    QVariantList qmlItems() const;
    QVariantList qmlSelected() const;
    QVariantList qmlStatusChoices() const;

    RecommendAnimeSheetLoads loads_;
    bool forEveningChat_ = false;
    bool started_ = false;
    bool mounted_ = true;
    bool quotaLoading_ = true;
    std::optional<AnimeRecommendationQuota> quota_;
    QList<AnimeRecommendationItem> selection_;
    std::optional<int> status_;
    QString searchText_;
    Paging* paging_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> nextPageRetryAt_;
    Clock* debounceClock_ = nullptr;
    Clock::TimerId debounceTimer_ = 0;
};

}  // namespace quorvinel
