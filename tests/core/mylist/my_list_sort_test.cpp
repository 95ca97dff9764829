#include "core/mylist/my_list_sort.h"
#include "core/mylist/my_list_status.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

AnimeDetails titleOf(qint64 id, QString title, std::optional<QDateTime> listDate = std::nullopt,
                     std::optional<double> score = std::nullopt, std::optional<qint64> count = std::nullopt) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = std::move(title);
    f.listDate = listDate;
    f.userRatingAverage = score;
    f.userRatingCount = count;
    return AnimeDetails(f);
}

QList<qint64> titleIdsOf(const QList<AnimeDetails>& titles) {
    QList<qint64> ids;
    for (const AnimeDetails& t : titles) ids << t.id();
    return ids;
}

QDateTime day(int d) { return QDateTime(QDate(2024, 5, d), QTime(10, 0), Qt::UTC); }

// Loaded order: ids 1..6.
QList<AnimeDetails> fixture() {
    return {
        titleOf(1, " Бета", day(3), 7.0, 1),
        titleOf(2, "альфа", std::nullopt, std::nullopt, std::nullopt),
        titleOf(3, "Alpha", day(5), 9.5, 2),
        titleOf(4, "бета ", day(3), 9.5, 3),
        titleOf(5, "alpha", std::nullopt, 0.0, std::nullopt),
        titleOf(6, "Zeta", day(1), 7.0, 1),
    };
}

TEST(MyListSort, EveryModeOrdersTheFixture) {
    struct Row {
        MyListSortMode mode;
        QList<qint64> expected;
    };
    const Row rows[] = {
        // Equal dates by position; undated last, by position.
        {MyListSortMode::Newest, {3, 1, 4, 6, 2, 5}},
        {MyListSortMode::Oldest, {6, 1, 4, 3, 2, 5}},
        // Trimmed and lower-cased; Latin before Cyrillic by code unit; equal texts by position.
        {MyListSortMode::TitleAsc, {3, 5, 6, 2, 1, 4}},
        // The exact reverse, equal titles in reverse loaded order.
        {MyListSortMode::TitleDesc, {4, 1, 2, 6, 5, 3}},
        // Score, then count, then position; no score counts as -1, below a 0.
        {MyListSortMode::MyRatingDesc, {4, 3, 1, 6, 5, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.mode));
        EXPECT_EQ(titleIdsOf(sortMyListTitles(row.mode, fixture())), row.expected);
    }
    QList<qint64> asc = titleIdsOf(sortMyListTitles(MyListSortMode::TitleAsc, fixture()));
    std::reverse(asc.begin(), asc.end());
    EXPECT_EQ(titleIdsOf(sortMyListTitles(MyListSortMode::TitleDesc, fixture())), asc);
}

TEST(MyListSort, ServerMappingAndLabels) {
    struct Row {
        MyListSortMode mode;
        const char* sort;
        const char* order;
        const char* label;
    };
    const Row rows[] = {
        {MyListSortMode::Newest, "list_date", "DESC", "Сначала новые"},
        {MyListSortMode::Oldest, "list_date", "ASC", "Сначала старые"},
        {MyListSortMode::TitleAsc, "title", "ASC", "По алфавиту (А-Я)"},
        {MyListSortMode::TitleDesc, "title", "DESC", "По алфавиту (Я-А)"},
        {MyListSortMode::MyRatingDesc, "list_date", "DESC", "По моей оценке"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(myListSortServerSort(row.mode), row.sort);
        EXPECT_EQ(myListSortServerOrder(row.mode), row.order);
        EXPECT_EQ(myListSortModeLabel(row.mode), QString::fromUtf8(row.label));
    }
}

TEST(MyListStatus, TabsLabelsAndChangeSequence) {
    QList<int> codes;
    for (const MyListStatusTab& tab : myListStatusTabs()) codes << tab.code;
    EXPECT_EQ(codes, QList<int>({6, 4, 1, 3, 2, 5}));
    EXPECT_EQ(animeListStatusLabel(6), "Смотрю");
    EXPECT_EQ(animeListStatusLabel(5), "Пересматриваю");
    EXPECT_EQ(animeListStatusLabel(0), "Не в списке");
    EXPECT_EQ(animeListStatusLabel(9), "Не в списке");

    MyListStatusChangeCounter counter;
    EXPECT_EQ(counter.next(1001, 6, 1), (MyListStatusChange{1, 1001, 6, 1}));
    EXPECT_EQ(counter.next(1002, 6, 0), (MyListStatusChange{2, 1002, 6, 0}));
    EXPECT_EQ(MyListStatusChangeCounter().next(7, 1, 2).sequence, 1) << "each screen counts from 1";
}

}  // namespace
}  // namespace quorvinel
