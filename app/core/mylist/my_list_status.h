#pragma once

// The statuses a title can have in the user's list, as the server codes them
// ("list_type"), and the record of one change the my-list screen relays.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace quorvinel {

// 0 not in the list, 1 watched, 2 dropped, 3 on hold, 4 planned,
// 5 rewatching, 6 watching.
using AnimeListStatus = int;

struct MyListStatusTab {
    AnimeListStatus code = 0;
    QString label;
};

// The six statuses in display order (6, 4, 1, 3, 2, 5), labels translated
// when first asked for.
const QList<MyListStatusTab>& myListStatusTabs();
// The label of `code`, or "Не в списке".
QString animeListStatusLabel(AnimeListStatus code);

// The toast after a status change the server took: "Статус обновлён: …",
// or "Аниме удалено из вашего списка" for 0.
QString myListStatusChangeNotice(AnimeListStatus code);

struct MyListStatusChange {
    int sequence = 0;
    qint64 titleId = 0;
    AnimeListStatus fromStatus = 0;
    AnimeListStatus toStatus = 0;  // 0: removed from the list

    bool operator==(const MyListStatusChange&) const = default;
};

// Numbers the changes of one screen from 1, strictly increasing.
class MyListStatusChangeCounter {
public:
    MyListStatusChange next(qint64 titleId, AnimeListStatus from, AnimeListStatus to) {
        return {++last_, titleId, from, to};
    }

private:
    int last_ = 0;
};

}  // namespace quorvinel
