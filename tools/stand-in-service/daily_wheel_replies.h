#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The daily wheel of every stand-in account, kept in memory and fresh at
// each start: "getDailyWheel", "getDailyWheelHistory", "claimDailyWheelBonus",
// "claimDailyWheelAdBonus", "spinDailyWheel", "getDailyWheelTopWins" and
// "getDailyWheelActiveDecorGrants". Each account starts with 3 of 3 spins, a
// carousel of 12 prizes, two bonuses and the rewarded ad; the service alone
// picks prizes, from a sequence seeded by the user id. A spin lowers the
// spins left by its count and is refused when none are left; claims add
// spins. Switches besides the usual ones: "ok" and "SUCCESS" (the status so
// written), "list-result" (a list "result"), "http-500" and "held" (the
// reply comes after 20 s).
class DailyWheelStandIn {
public:
    using Clock = std::function<qint64()>;  // unix seconds

    DailyWheelStandIn();
    void setClock(Clock clock) { clock_ = std::move(clock); }
    void reset();

    struct Reply {
        Json body;
        int status = 200;
        int delayMs = 0;
    };
    // None for other methods and under the switches the service answers
    // itself ("error", "error-silent", "non-json", "auth-rejected", "no-rest").
    std::optional<Reply> replyFor(const Json& request, const QSet<QString>& switches);

    static bool isWheelMethod(const std::string& method);
    static const Json& carousel();

private:
    struct Win {
        qint64 spinId = 0;
        int prize = 0;  // index into the carousel
        qint64 createdAt = 0;
    };
    struct Wheel {
        qint64 maxSpins = 3;
        qint64 remaining = 3;
        qint64 spinsToday = 0;
        qint64 bonusBalance = 0;
        std::map<std::string, bool> bonusClaimed;
        bool adClaimed = false;
        quint64 seed = 1;
        std::vector<Win> history;  // newest first
    };

    qint64 now() const;
    Wheel& wheelOf(qint64 userId);
    Json state(qint64 userId, Wheel& wheel, const std::vector<Json>& wins) const;
    Json prizeJson(int index, qint64 spinId) const;
    Json topWins(const std::string& mode) const;
    Json answer(const std::string& method, const Json& request, qint64 userId);

    Clock clock_;
    std::map<qint64, Wheel> wheels_;
    qint64 nextSpinId_ = 5001;
    std::vector<std::pair<qint64, Win>> allWins_;  // user id, win; newest last
};

}  // namespace standin
