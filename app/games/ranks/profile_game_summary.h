#pragma once

// A user's daily-wheel summary as profiles show it, its server call, and the
// process-wide cache in front of that call.

#include "core/async/task.h"
#include "core/json.h"
#include "games/ranks/tournament_activity.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace quorvinel {

// One recent prize.
struct ProfileGamePrize {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(qint64 value MEMBER value CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString rarity MEMBER rarity CONSTANT)
    Q_PROPERTY(QString asset MEMBER asset CONSTANT)
    Q_PROPERTY(QString lightAsset MEMBER lightAsset CONSTANT)
    Q_PROPERTY(QString darkAsset MEMBER darkAsset CONSTANT)
    Q_PROPERTY(qint64 stars MEMBER stars CONSTANT)
    Q_PROPERTY(qint64 maxStars MEMBER maxStars CONSTANT)
    Q_PROPERTY(double chancePercent MEMBER chancePercent CONSTANT)

public:
    qint64 id = 0;
    QString type;
    QString key;
    qint64 value = 0;
    QString title = QStringLiteral("Приз");
    QString subtitle;
    QString rarity = QStringLiteral("common");
    QString asset;
    QString lightAsset;
    QString darkAsset;
    qint64 stars = 0;
    qint64 maxStars = 5;
    double chancePercent = 0;

    static ProfileGamePrize fromJson(const Json& map);
    bool operator==(const ProfileGamePrize&) const = default;
};

struct ProfileGameSummary {
    Q_GADGET
    Q_PROPERTY(qint64 level MEMBER level CONSTANT)
    Q_PROPERTY(qint64 totalSpins MEMBER totalSpins CONSTANT)
    Q_PROPERTY(qint64 prizesWon MEMBER prizesWon CONSTANT)
    Q_PROPERTY(qint64 valuablePrizes MEMBER valuablePrizes CONSTANT)
    Q_PROPERTY(qint64 bonusSpinsBalance MEMBER bonusSpinsBalance CONSTANT)
    Q_PROPERTY(qint64 streakDays MEMBER streakDays CONSTANT)
    Q_PROPERTY(qint64 xpTotal MEMBER xpTotal CONSTANT)
    Q_PROPERTY(qint64 spinProgress MEMBER spinProgress CONSTANT)
    Q_PROPERTY(qint64 spinLevelNeed MEMBER spinLevelNeed CONSTANT)
    Q_PROPERTY(double luckBonusPercent MEMBER luckBonusPercent CONSTANT)
    Q_PROPERTY(qint64 lastSpinMultiplier MEMBER lastSpinMultiplier CONSTANT)
    Q_PROPERTY(QVariantList recentPrizes READ qmlRecentPrizes CONSTANT)

public:
    qint64 level = 0;
    qint64 totalSpins = 0;
    qint64 prizesWon = 0;
    qint64 valuablePrizes = 0;
    qint64 bonusSpinsBalance = 0;
    qint64 streakDays = 0;
    qint64 xpTotal = 0;
    qint64 spinProgress = 0;
    qint64 spinLevelNeed = 50;
    double luckBonusPercent = 0;
    qint64 lastSpinMultiplier = 0;
    QList<ProfileGamePrize> recentPrizes;

    static ProfileGameSummary fromJson(const Json& map);
    // Every count 0, 50 spins a level, no prizes.
    static ProfileGameSummary empty() { return {}; }
    QVariantList qmlRecentPrizes() const;
    bool operator==(const ProfileGameSummary&) const = default;
};

namespace profile_game_requests {

// The summary request of a target; the account's id and hash follow when
// the id is above 0 and the hash is not empty.
Json summaryRequest(qint64 targetUserId, qint64 accountId, const QString& accountHash);
// The summary of a reply; fails unless the status is exactly "success".
ProfileGameSummary summaryOfReply(const Json& reply);
// The signed-in account's id and hash to send; 0 and empty for a guest or
// when the hash cannot be had.
Task<std::pair<qint64, QString>> requestAccount();

}  // namespace profile_game_requests

class ProfileGameApi {
public:
    // A target below 1 gives the empty summary without a request.
    static Task<ProfileGameSummary> getUserProfileGameSummary(qint64 targetUserId);
    // A target below 1 gives the empty page without a request.
    static Task<UserTournamentActivityPage> getUserTournamentActivity(qint64 targetUserId, qint64 offset = 0,
                                                                      qint64 limit = 5);
};

// The summaries fetched in this process, by user id. A value is fresh for
// 300 s after it arrived; stale values stay for display.
class ProfileGameSummaryCache {
public:
    static constexpr std::chrono::seconds kFreshFor{300};
    using Fetch = std::function<Task<ProfileGameSummary>(qint64 userId)>;

    static ProfileGameSummaryCache& instance();

    // A fresh value unless forced; else the user's load in flight (a forced
    // load joins it too); else a new request. A failed request answers the
    // value cached when it began, when there was one.
    static Task<ProfileGameSummary> load(qint64 userId, bool force = false);
    static std::optional<ProfileGameSummary> peek(qint64 userId);
    // The next load goes to the server; the value stays for peek.
    static void invalidate(qint64 userId);

    static bool isFresh(qint64 userId);
    static void resetForTesting();
    // Instead of the server call; unset: ProfileGameApi.
    static void setFetchForTesting(Fetch fetch);

private:
    struct InFlight {
        quint64 token = 0;
        Task<ProfileGameSummary> task;
    };
    static Task<ProfileGameSummary> fetchAndStore(qint64 userId, quint64 token,
                                                  std::optional<ProfileGameSummary> cachedAtStart);

    QHash<qint64, ProfileGameSummary> values_;
    QHash<qint64, std::chrono::system_clock::time_point> fetchedAt_;
    std::map<qint64, InFlight> inFlight_;
    quint64 nextToken_ = 0;
    Fetch fetch_;
};

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::ProfileGamePrize)
Q_DECLARE_METATYPE(quorvinel::ProfileGameSummary)
