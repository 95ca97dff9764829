#pragma once

// The title picker for recommendations: its start (list scroll listener,
// the quota or the evening chat's fixed allowance, the first page of titles)
// and how many titles one recommendation may hold.

#include "core/async/task.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariantMap>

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

struct RecommendAnimeSheetLoads {
    std::function<Task<AnimeRecommendationQuota>()> quota;
    // A page of titles (as the list rows show them) from `offset`.
    std::function<Task<QList<QVariantMap>>(int offset, int limit)> candidates;
};

class RecommendAnimeSheetState : public QObject {
    Q_OBJECT

public:
    static constexpr int kPageSize = 30;
    // Near the end of the list the next page is asked for.
    static constexpr double kNextPageDistance = 360;

    RecommendAnimeSheetState(RecommendAnimeSheetLoads loads, bool forEveningChat, QObject* parent = nullptr);

    void onStart();
    Q_INVOKABLE void dispose() { mounted_ = false; }
    // The list's scroll controller moved.
    void onListScroll(double offset, double maxExtent);

    // The quota's maximum titles clamped to 1..5; 5 until it has loaded.
    int maxChoosable() const;
    bool quotaLoading() const { return quotaLoading_; }
    const std::optional<AnimeRecommendationQuota>& quota() const { return quota_; }
    const QList<QVariantMap>& candidates() const { return candidates_; }
    bool hasMore() const { return hasMore_; }
    bool loadingCandidates() const { return loadingCandidates_; }

signals:
    void changed();

private:
    Task<void> loadQuota();
    Task<void> loadCandidates(bool next);

    RecommendAnimeSheetLoads loads_;
    bool forEveningChat_ = false;
    bool started_ = false;
    bool mounted_ = true;
    bool quotaLoading_ = true;
    std::optional<AnimeRecommendationQuota> quota_;
    QList<QVariantMap> candidates_;
    bool hasMore_ = true;
    bool loadingCandidates_ = false;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
