#include "list_replies.h"

#include "demo_titles.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace standin {

namespace {

long long listNumberOf(const Json& value, long long fallback = 0) {
    try {
        if (value.is_number_integer()) return value.get<long long>();
        const std::string text = FixtureReplies::textOf(value);
        return text.empty() ? fallback : std::stoll(text);
    } catch (...) {
        return fallback;
    }
}

bool listSignedIn(const Json& request) {
    const long long user = listNumberOf(request.value("user_id", Json()));
    const std::string hash = FixtureReplies::textOf(request.value("user_hash", Json()));
    return user >= 1 && user <= 3 && hash == "stand-in-session-" + std::to_string(user);
}

Json listFailure(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }

const std::set<std::string> kListMethods{"getListFromUser", "setListElement", "checkListElement",
                                         "togglePinnedFavorite", "getPinnedFavoriteIds"};

}  // namespace

UserListStandIn::UserListStandIn(QString fixturesFolder) : folder_(std::move(fixturesFolder)) {
    for (const Json& title : DemoTitles(folder_).titles()) {
        const long long id = listNumberOf(title.value("id", Json()));
        if (id > 0) titles_[id] = title;
    }
    reset();
}

void UserListStandIn::reset() {
    accounts_.clear();
    nextOrder_ = 0;
    Account& demo = accounts_[1];
    const int statuses[] = {6, 4, 1, 3, 2, 5};
    for (qint64 id = 1001; id <= 1024; ++id) {
        Item item;
        item.status = statuses[(id - 1001) % 6];
        // Later ids entered the list later; two titles share a day.
        const int dayOfYear = int(id - 1000);
        if (id != 1007) {
            item.listDate = QStringLiteral("2024-%1-%2 18:30:00")
                                .arg((dayOfYear - 1) / 28 + 3, 2, 10, QLatin1Char('0'))
                                .arg((dayOfYear == 12 ? 11 : dayOfYear - 1) % 28 + 1, 2, 10, QLatin1Char('0'))
                                .toStdString();
        }
        if (id % 3 == 0) {
            item.ownScore = 5.0 + double(id % 5) + (id % 2 ? 0.5 : 0.0);
            item.ownScoreCount = 1 + id % 3;
        }
        item.order = ++nextOrder_;
        demo.items[id] = item;
    }
    demo.pins = {1001};

    Account& third = accounts_[3];
    for (qint64 id = 1001; id <= 1064; ++id) {
        Item item;
        item.status = statuses[(id - 1001) % 6];
        item.listDate = QStringLiteral("2024-06-%1 10:%2:00")
                            .arg((id - 1001) / 60 + 1, 2, 10, QLatin1Char('0'))
                            .arg((id - 1001) % 60, 2, 10, QLatin1Char('0'))
                            .toStdString();
        item.order = ++nextOrder_;
        // One broken record on the first page: pickers must still page on.
        item.withoutPostId = id == 1050;
        third.items[id] = item;
    }
    third.repeatsNewest = true;
}

Json UserListStandIn::titleRecord(qint64 id, const Item& item) const {
    const auto found = titles_.find(id);
    Json record = found != titles_.end()
                      ? found->second
                      : Json{{"id", id},
                             {"title", "Тайтл " + std::to_string(id)},
                             {"poster", "/uploads/fotos/title-" + std::to_string(1001 + id % 48) + ".png"}};
    if (!item.listDate.empty()) record["list_date"] = item.listDate;
    if (item.ownScore) {
        record["user_rate_avg"] = *item.ownScore;
        record["user_rate_count"] = item.ownScoreCount;
    }
    if (item.withoutPostId) record.erase("id");
    return record;
}

Json UserListStandIn::page(const Json& request) {
    const qint64 user = listNumberOf(request.value("user_id", Json()));
    const long long listType = listNumberOf(request.value("list_type", Json()));
    const QString query = QString::fromStdString(FixtureReplies::textOf(request.value("query", Json()))).trimmed();
    const std::string sort = FixtureReplies::textOf(request.value("sort", Json()));
    const bool ascending = QString::fromStdString(FixtureReplies::textOf(request.value("order", Json())))
                               .compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0;
    const long long start = std::max(0LL, listNumberOf(request.value("start", Json())));
    const long long limit = std::clamp(listNumberOf(request.value("limit", Json()), 10), 1LL, 100LL);

    struct Row {
        qint64 id;
        const Item* item;
        QString title;
    };
    std::vector<Row> rows;
    for (const auto& [id, item] : accounts_[user].items) {
        if (item.status == 0 || (listType != 0 && item.status != listType)) continue;
        const Json record = titleRecord(id, item);
        const QString title = QString::fromStdString(FixtureReplies::textOf(record.value("title", Json())));
        if (!query.isEmpty() && !title.contains(query, Qt::CaseInsensitive)) continue;
        rows.push_back({id, &item, title});
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        if (sort == "title") {
            const int c = a.title.compare(b.title, Qt::CaseInsensitive);
            return ascending ? c < 0 : c > 0;
        }
        const auto key = [](const Row& r) { return std::make_pair(r.item->listDate, r.item->order); };
        return ascending ? key(a) < key(b) : key(b) < key(a);
    });
    const Account& account = accounts_[user];
    if (account.repeatsNewest && listType == 0 && query.isEmpty() && rows.size() > 30) {
        rows.insert(rows.begin() + 30, rows.front());
    }
    Json result = Json::array();
    for (long long i = start; i < (long long)rows.size() && i < start + limit; ++i) {
        result.push_back(titleRecord(rows[size_t(i)].id, *rows[size_t(i)].item));
    }
    return Json{{"status", "success"}, {"result", result}};
}

std::optional<Json> UserListStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (!kListMethods.count(method) || !switches.isEmpty()) return std::nullopt;
    const qint64 user = listNumberOf(request.value("user_id", Json()));
    const qint64 post = listNumberOf(request.value("post_id", Json()));

    if (method == "getListFromUser") return page(request);
    if (method == "checkListElement") {
        const auto account = accounts_.find(user);
        if (account == accounts_.end()) return std::nullopt;
        const auto item = account->second.items.find(post);
        if (item == account->second.items.end()) return std::nullopt;
        return Json{{"status", "success"}, {"result", {{"list_type", item->second.status}}}};
    }
    if (method == "togglePinnedFavorite" && post == 1048) return Json{{"message", "limit_reached"}};
    if (!listSignedIn(request)) return listFailure("Неверный user_hash");
    Account& account = accounts_[user];
    if (method == "setListElement") {
        if (post < 1) return listFailure("Некорректный тайтл");
        Item& item = account.items[post];
        const int status = int(listNumberOf(request.value("list_type", Json())));
        if (item.status == 0 && status != 0) {
            item.listDate = "2024-12-01 12:00:00";
            item.order = ++nextOrder_;
        }
        item.status = status;
        return Json{{"status", "success"}, {"result", true}};
    }
    if (method == "togglePinnedFavorite") {
        if (post < 1) return listFailure("Некорректный тайтл");
        const bool wanted = FixtureReplies::textOf(request.value("desired_pinned", Json())) == "1";
        if (wanted && !account.pins.count(post) && int(account.pins.size()) >= kPinLimit) {
            // As the service answers it: no status, so the transport hands the text on.
            return Json{{"message", "limit_reached"}};
        }
        if (wanted) account.pins.insert(post);
        else account.pins.erase(post);
        return Json{{"status", "success"}, {"result", {{"pinned", wanted}}}};
    }
    Json ids = Json::array();  // getPinnedFavoriteIds
    for (qint64 id : account.pins) ids.push_back(std::to_string(id));
    return Json{{"status", "success"}, {"result", ids}};
}

}  // namespace standin
