#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace standin {

// The accounts' lists of titles and their pinned favourites, kept in memory:
// "getListFromUser" pages a user's list (filtered by "list_type" and
// "query", sorted by "list_date" or "title" in "order"), each title with its
// "list_date" and the user's own score ("user_rate_avg", "user_rate_count");
// "setListElement" puts a title into a list (0 takes it off) and
// "checkListElement" reads it back; "togglePinnedFavorite" pins or unpins
// ("limit_reached" past 5 pins) and "getPinnedFavoriteIds" lists the pins.
//
// The demo account (1) starts with 24 catalogue titles, 1001–1024, four in
// each status, 1007 without a list date, 1001 pinned; "demo2" (3) with
// 64 titles, 1001–1064, over the six statuses, whose unfiltered list shows
// its newest title a second time after the first 30 rows, as a list that
// changed between two pages does (65 rows: pages of 30, 30 and 5); the
// others start empty. Writes need the account's "user_hash". A title the lists never
// held is left to the "checkListElement" fixture. Pinning 1048 answers
// "limit_reached" without a status, as the fixture always did.
class UserListStandIn {
public:
    explicit UserListStandIn(QString fixturesFolder);

    void reset();
    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);

    static constexpr int kPinLimit = 5;

private:
    struct Item {
        int status = 0;  // 0: taken off the list
        std::string listDate;
        std::optional<double> ownScore;
        qint64 ownScoreCount = 0;
        qint64 order = 0;  // when it entered the list, for equal dates
        bool withoutPostId = false;  // the record comes without its "id"
    };
    struct Account {
        std::map<qint64, Item> items;  // by title id
        std::set<qint64> pins;
        bool repeatsNewest = false;
    };

    Json page(const Json& request);
    Json titleRecord(qint64 id, const Item& item) const;

    QString folder_;
    std::map<qint64, Json> titles_;  // the filled-out catalogue by id
    std::map<qint64, Account> accounts_;
    qint64 nextOrder_ = 0;
};

}  // namespace standin
