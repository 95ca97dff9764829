// The home screen's title rows: which model changes each new list makes,
// so the cards of rows that stay are kept.

#include "shell/home/catalog_title_rows.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quorvinel::home {
namespace {

AnimeDetails rowTitle(qint64 id, const QString& name = {}) {
    AnimeDetails::Fields fields;
    fields.id = id;
    fields.title = name.isEmpty() ? QStringLiteral("Тайтл %1").arg(id) : name;
    return AnimeDetails(fields);
}

QList<AnimeDetails> rowTitles(std::initializer_list<qint64> ids) {
    QList<AnimeDetails> out;
    for (qint64 id : ids) out << rowTitle(id);
    return out;
}

// The model's signals as text while it is watched: "reset", "insert 2-3",
// "remove 0-1", "change 0-0".
class Changes {
public:
    explicit Changes(CatalogTitleRows& rows) {
        connections_ << QObject::connect(&rows, &QAbstractItemModel::modelReset, [this] { seen << QStringLiteral("reset"); })
                     << QObject::connect(&rows, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
                            seen << QStringLiteral("insert %1-%2").arg(first).arg(last);
                        })
                     << QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
                            seen << QStringLiteral("remove %1-%2").arg(first).arg(last);
                        })
                     << QObject::connect(&rows, &QAbstractItemModel::dataChanged,
                                         [this](const QModelIndex& from, const QModelIndex& to) {
                                             seen << QStringLiteral("change %1-%2").arg(from.row()).arg(to.row());
                                         });
    }
    ~Changes() {
        for (const auto& connection : std::as_const(connections_)) QObject::disconnect(connection);
    }
    QStringList seen;

private:
    QList<QMetaObject::Connection> connections_;
};

QStringList changesOf(CatalogTitleRows& rows, const QList<AnimeDetails>& next) {
    Changes changes(rows);
    rows.setItems(next);
    return changes.seen;
}

TEST(CatalogTitleRowsTest, NewListsInsertChangeOrResetRows) {
    QList<AnimeDetails> renamed = rowTitles({1, 2, 3});
    renamed[1] = rowTitle(2, QStringLiteral("Новое имя"));
    struct Case {
        const char* name;
        QList<AnimeDetails> before, after;
        QStringList changes;
    };
    const Case cases[] = {
        {"the same list", rowTitles({1, 2, 3}), rowTitles({1, 2, 3}), {}},
        {"a page below", rowTitles({1, 2, 3}), rowTitles({1, 2, 3, 4, 5}), {"insert 3-4"}},
        {"the first page", {}, rowTitles({1, 2}), {"insert 0-1"}},
        {"a record refreshed in place", rowTitles({1, 2, 3}), renamed, {"change 1-1"}},
        {"refreshed and a page below", rowTitles({1, 2}), QList<AnimeDetails>{rowTitle(1), rowTitle(2, "Б"), rowTitle(3)},
         {"change 1-1", "insert 2-2"}},
        {"another section", rowTitles({1, 2, 3}), rowTitles({7, 8}), {"reset"}},
        {"a shorter list", rowTitles({1, 2, 3}), rowTitles({1, 2}), {"reset"}},
        {"the same titles reordered", rowTitles({1, 2, 3}), rowTitles({2, 1, 3}), {"reset"}},
        {"emptied", rowTitles({1, 2}), {}, {"remove 0-1"}},
        {"emptied at one slice", rowTitles({1, 2, 3, 4}), {}, {"remove 0-3"}},
        {"emptied while empty", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogTitleRows rows;
        rows.setItems(c.before);
        EXPECT_EQ(changesOf(rows, c.after), c.changes);
        ASSERT_EQ(rows.rowCount(), c.after.size());
        for (int row = 0; row < rows.rowCount(); ++row) {
            EXPECT_EQ(rows.data(rows.index(row), CatalogTitleRows::AnimeRole).value<AnimeDetails>(), c.after[row]);
        }
    }
}

// A longer list emptied (its next one loads) drops its rows from the end, a
// slice per turn of the event loop, not all in the call; a list set
// meanwhile comes after the last slice, so no row of the old list shows
// with it, and the last list set wins.
TEST(CatalogTitleRowsTest, AnEmptiedListDropsItsRowsInSlices) {
    const QList<AnimeDetails> ten = rowTitles({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    struct Case {
        const char* name;
        // Set one after the other after the first slice.
        QList<QList<AnimeDetails>> next;
        QList<AnimeDetails> last;
        QStringList afterFirstSlice;
    };
    const Case cases[] = {
        {"emptied", {}, {}, {"remove 2-5", "remove 0-1"}},
        {"the next list arrives", {rowTitles({21, 22, 23})}, rowTitles({21, 22, 23}),
         {"remove 2-5", "remove 0-1", "insert 0-2"}},
        {"the same list again", {ten}, ten, {"remove 2-5", "remove 0-1", "insert 0-9"}},
        {"a list, then emptied again", {rowTitles({21, 22}), {}}, {}, {"remove 2-5", "remove 0-1"}},
        {"two lists", {rowTitles({21, 22}), rowTitles({31})}, rowTitles({31}),
         {"remove 2-5", "remove 0-1", "insert 0-0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogTitleRows rows;
        rows.setItems(ten);
        Changes changes(rows);
        rows.setItems({});
        EXPECT_TRUE(changes.seen.isEmpty()) << "nothing dropped in the call";
        EXPECT_TRUE(rows.isDropping());
        EXPECT_EQ(rows.rowCount(), 10);
        ASSERT_TRUE(test::spinUntil([&] { return rows.rowCount() < 10; }));
        EXPECT_EQ(changes.seen, QStringList{"remove 6-9"});
        changes.seen.clear();
        for (const QList<AnimeDetails>& list : c.next) rows.setItems(list);
        EXPECT_TRUE(changes.seen.isEmpty()) << "the old rows go first";
        ASSERT_TRUE(test::spinUntil([&] { return !rows.isDropping(); }));
        EXPECT_EQ(changes.seen, c.afterFirstSlice);
        ASSERT_EQ(rows.rowCount(), c.last.size());
        for (int row = 0; row < rows.rowCount(); ++row) {
            EXPECT_EQ(rows.data(rows.index(row), CatalogTitleRows::AnimeRole).value<AnimeDetails>(), c.last[row]);
        }
    }
}

}  // namespace
}  // namespace quorvinel::home
