// The home screen's title rows: which model changes each new list makes,
// so the cards of rows that stay are kept.

#include "shell/home/catalog_title_rows.h"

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

// The model's signals as text: "reset", "insert 2-3", "change 0-0".
QStringList changesOf(CatalogTitleRows& rows, const QList<AnimeDetails>& next) {
    QStringList seen;
    const auto a = QObject::connect(&rows, &QAbstractItemModel::modelReset, [&] { seen << QStringLiteral("reset"); });
    const auto b = QObject::connect(&rows, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        seen << QStringLiteral("insert %1-%2").arg(first).arg(last);
    });
    const auto c = QObject::connect(&rows, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        seen << QStringLiteral("change %1-%2").arg(from.row()).arg(to.row());
    });
    rows.setItems(next);
    QObject::disconnect(a);
    QObject::disconnect(b);
    QObject::disconnect(c);
    return seen;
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
        {"emptied", rowTitles({1, 2}), {}, {"reset"}},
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

}  // namespace
}  // namespace quorvinel::home
