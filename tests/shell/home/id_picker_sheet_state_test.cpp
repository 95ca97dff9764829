#include "shell/home/id_picker_sheet_state.h"

#include <gtest/gtest.h>

namespace quorvinel::home {
namespace {

QVariantList options() {
    QVariantList out;
    const std::pair<qint64, const char*> rows[] = {{19, "Тёмное фэнтези"}, {20, "Комедия"}, {21, "Ёлки  и  палки"}};
    for (const auto& [id, name] : rows) out << QVariantMap{{"id", id}, {"name", QString::fromUtf8(name)}};
    return out;
}

TEST(IdPickerSheetStateTest, SearchesTrimmedLowerCasedQueriesAndKeepsTheMaximum) {
    IdPickerSheetState picker;
    picker.setOptions(options());
    picker.setProperty("maxSelected", 2);
    picker.begin({20, 20, "x"});
    EXPECT_EQ(picker.selected(), QList<qint64>({20}));

    // The query is trimmed and lower-cased, nothing more: "ё" stays "ё" and
    // blanks inside stay as typed; the rows that match keep name order.
    const struct {
        const char* query;
        QList<qint64> ids;
    } rows[] = {
        {"  ТЁМНОЕ ", {19}},
        {"ТЕМНОЕ", {}},
        {"ёлки  и", {21}},
        {"ёлки и", {}},
        {"еди", {20}},
        {"   ", {21, 20, 19}},
        {"", {21, 20, 19}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        picker.setQuery(QString::fromUtf8(row.query));
        QList<qint64> shown;
        for (const QVariant& option : picker.shownOptions()) shown << option.toMap()["id"].toLongLong();
        EXPECT_EQ(shown, row.ids);
    }
    EXPECT_TRUE(picker.shownOptions()[1].toMap()["checked"].toBool());

    EXPECT_TRUE(picker.toggle(19));
    EXPECT_FALSE(picker.toggle(21)) << "a third id passes the maximum";
    EXPECT_EQ(picker.selected(), QList<qint64>({20, 19}));
    EXPECT_TRUE(picker.toggle(20));
    EXPECT_EQ(picker.selected(), QList<qint64>({19}));

    // A new opening starts from its own selection and an empty search.
    picker.setQuery("ком");
    picker.begin({});
    EXPECT_TRUE(picker.selected().isEmpty());
    EXPECT_EQ(picker.query(), "");
}

}  // namespace
}  // namespace quorvinel::home
