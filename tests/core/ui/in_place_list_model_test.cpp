#include "core/ui/in_place_list_model.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstring>

namespace quorvinel {
namespace {

QVariantList letters(const QString& text) {
    QVariantList out;
    for (QChar c : text) out << QString(c);
    return out;
}

// The model's signals as text: "changed 1-2", "inserted 3-3", "removed 0-1", "reset".
QStringList record(InPlaceListModel& model, const QVariantList& next) {
    QStringList events;
    const auto range = [&](const char* what, int first, int last) {
        events << QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
    };
    QObject scope;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &scope,
                     [&](const QModelIndex& a, const QModelIndex& b) { range("changed", a.row(), b.row()); });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &scope,
                     [&](const QModelIndex&, int a, int b) { range("inserted", a, b); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &scope,
                     [&](const QModelIndex&, int a, int b) { range("removed", a, b); });
    QObject::connect(&model, &QAbstractItemModel::modelReset, &scope, [&] { events << QStringLiteral("reset"); });
    model.setValues(next);
    return events;
}

TEST(InPlaceListModelTest, ANewListChangesOnlyTheRowsThatDiffer) {
    struct Case {
        const char* from;
        const char* to;
        QStringList events;
    };
    const Case cases[] = {
        {"abcde", "abcde", {}},
        {"abcde", "abXde", {"changed 2-2"}},
        {"abcde", "aXcYe", {"changed 1-3"}},
        {"abcde", "abcdefg", {"inserted 5-6"}},
        {"abcde", "Xabcde", {"inserted 0-0"}},
        {"abcde", "abXYcde", {"inserted 2-3"}},
        {"abcde", "acde", {"removed 1-1"}},
        {"abcde", "ab", {"removed 2-4"}},
        {"abcde", "", {"removed 0-4"}},
        {"", "abc", {"inserted 0-2"}},
        // Another list of another length: the rows both have change in place.
        {"abcde", "XYZ", {"changed 0-2", "removed 3-4"}},
        {"abc", "VWXYZ", {"changed 0-2", "inserted 3-4"}},
        // Repeated values: the shared ends never overlap.
        {"aaa", "aa", {"removed 2-2"}},
        {"aa", "aaaa", {"inserted 2-3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        InPlaceListModel model;
        model.setValues(letters(QString::fromUtf8(c.from)));
        EXPECT_EQ(record(model, letters(QString::fromUtf8(c.to))), c.events);
        ASSERT_EQ(model.rowCount(), int(std::strlen(c.to)));
        EXPECT_EQ(model.values(), letters(QString::fromUtf8(c.to)));
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(model.data(model.index(row), InPlaceListModel::ValueRole), letters(QString::fromUtf8(c.to))[row]);
        }
    }
}

}  // namespace
}  // namespace quorvinel
