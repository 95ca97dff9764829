#include "core/catalog/anime_top_list.h"
#include "core/catalog/catalog_readers.h"
#include "core/catalog/catalog_requests.h"
#include "core/catalog/site_categories.h"
#include "core/errors.h"
#include "core/json.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

Json catalogJson(const char* text) { return parseJson(QByteArray(text)); }

QList<qint64> catalogIdsOf(const QList<AnimeDetails>& titles) {
    QList<qint64> ids;
    for (const AnimeDetails& title : titles) ids << title.id();
    return ids;
}

TEST(CatalogReplies, LenientReaders) {
    const std::pair<const char*, qint64> ints[] = {
        {"17", 17}, {"-4", -4}, {"2.9", 2}, {"-2.9", -2}, {"\" 17 \"", 17}, {"\"2.5\"", 3},
        {"\"abc\"", 7}, {"true", 7}, {"null", 7}, {"[1]", 7}, {"\"\"", 7}, {"1e30", 7},
    };
    for (const auto& [text, expected] : ints) EXPECT_EQ(parseIntRounded(catalogJson(text), 7), expected) << text;
    EXPECT_EQ(parseIntRounded(Json()), 0);
    EXPECT_EQ(trimmedOr(catalogJson(R"("  a b ")")), "a b");
    EXPECT_EQ(trimmedOr(catalogJson(R"("   ")"), "x"), "x");
    EXPECT_EQ(trimmedOr(Json(), "x"), "x");
    EXPECT_EQ(trimmedOr(catalogJson("12")), "12");
}

TEST(CatalogReplies, CatalogPageKeepsEveryTitleAndFailsOnAnElementThatIsNone) {
    const Json reply = catalogJson(R"({"status":"success","result":[{"id":5,"title":"A"},{"id":0,"title":"Zero"},
                               {"title":"No id"},{"id":"9","title":"B"},{"id":5,"title":"A again"}]})");
    EXPECT_EQ(catalogIdsOf(readAnimeCatalogReply(reply)), QList<qint64>({5, 0, 0, 9, 5}));
    EXPECT_THROW(readAnimeCatalogReply(catalogJson(R"({"status":"success","result":[{"id":5},7]})")), FormatException);
    for (const char* other : {R"({"status":"success","result":{"id":5}})", R"({"status":"success"})",
                              R"({"status":"success","result":"5"})"}) {
        EXPECT_TRUE(readAnimeCatalogReply(catalogJson(other)).isEmpty()) << other;
    }
}

TEST(CatalogReplies, GroupedSections) {
    const CatalogSearchSection bare = CatalogSearchSection::fromJson(
        catalogJson(R"({"category_id":17,"has_more":"2","items":[{"id":1},{"id":0},{"id":2}]})"));
    EXPECT_EQ(bare.label, "section_17");
    EXPECT_TRUE(bare.hasMore);
    EXPECT_EQ(catalogIdsOf(bare.items), QList<qint64>({1, 2}));

    struct Case {
        const char* map;
        const char* label;
        bool hasMore;
    };
    const Case cases[] = {
        {R"({"label":"  ","key":"  ","category_id":"17","has_more":"1"})", "section_17", true},
        {R"({"key":" ongoing ","has_more":"0"})", "ongoing", false},
        {R"({"label":" Фильмы ","key":"films","has_more":false})", "Фильмы", false},
        {R"({"has_more":true})", "section_0", true},
        {R"({"has_more":1.7,"category_id":"9.6"})", "section_10", true},
        {R"({"has_more":"true"})", "section_0", false},
    };
    for (const Case& c : cases) {
        const CatalogSearchSection section = CatalogSearchSection::fromJson(catalogJson(c.map));
        EXPECT_EQ(section.label, QString(c.label)) << c.map;
        EXPECT_EQ(section.hasMore, c.hasMore) << c.map;
    }
    // "result" stands in when "items" is absent or null, never beside a list of items.
    const std::pair<const char*, QList<qint64>> itemSources[] = {
        {R"({"result":[{"id":3}]})", {3}},
        {R"({"items":null,"result":[{"id":3}]})", {3}},
        {R"({"items":[{"id":4}],"result":[{"id":3}]})", {4}},
        {R"({"items":[],"result":[{"id":3}]})", {}},
        {R"({"items":"нет","result":[{"id":3}]})", {}},
    };
    for (const auto& [map, ids] : itemSources) {
        EXPECT_EQ(catalogIdsOf(CatalogSearchSection::fromJson(catalogJson(map)).items), ids) << map;
    }

    // Empty sections are dropped; a section or a title that is no object is
    // passed over, and the rest of the reply still counts.
    const QList<CatalogSearchSection> sections = readGroupedCatalogReply(catalogJson(
        R"({"status":"success","result":[{"label":"A","items":[{"id":1}]},{"label":"Empty","items":[]},
             {"label":"B","result":[{"id":2}]}]})"));
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].label, "A");
    EXPECT_EQ(sections[1].label, "B");
    EXPECT_TRUE(readGroupedCatalogReply(catalogJson(R"({"result":[{"label":"A","items":[]}]})")).isEmpty());
    EXPECT_TRUE(readGroupedCatalogReply(catalogJson(R"({"result":{"label":"A"}})")).isEmpty());
    struct Mixed {
        const char* reply;
        QList<qint64> ids;  // the titles of the one section left
    };
    const Mixed mixed[] = {
        {R"({"result":[5,"x",null,{"label":"A","items":[{"id":1}]},[{"id":9}]]})", {1}},
        {R"({"result":[{"label":"A","items":[{"id":1},"x",7,null,[{"id":8}],{"id":2}]}]})", {1, 2}},
        {R"({"result":[{"label":"A","result":[3,{"id":4}]}]})", {4}},
    };
    for (const Mixed& m : mixed) {
        const QList<CatalogSearchSection> read = readGroupedCatalogReply(catalogJson(m.reply));
        ASSERT_EQ(read.size(), 1) << m.reply;
        EXPECT_EQ(read[0].label, "A") << m.reply;
        EXPECT_EQ(catalogIdsOf(read[0].items), m.ids) << m.reply;
    }
    EXPECT_TRUE(readGroupedCatalogReply(catalogJson(R"({"result":[{"label":"A","items":["x",5]}]})")).isEmpty())
        << "a section of nothing but stray values has no items";
}

QString namesOf(const QList<SiteCategory>& list) {
    QStringList parts;
    for (const SiteCategory& c : list) {
        parts << QStringLiteral("%1/%2/%3/%4").arg(c.id).arg(c.parentId).arg(c.position).arg(c.name);
    }
    return parts.join(QStringLiteral("; "));
}

TEST(CatalogReplies, SiteCategoryPayloads) {
    EXPECT_EQ(namesOf(readSiteCategoryReply(
                  catalogJson(R"({"status":"success","result":{"17":"Сериалы","9":{"title":"Фильмы"},"abc":"x","0":"Zero"}})"))),
              "17/0/0/Сериалы; 9/0/0/Фильмы");
    // Without "status" the reply is the payload; a list reads its objects.
    EXPECT_EQ(namesOf(readSiteCategoryReply(catalogJson(
                  R"([{"id":" 6 ","name":" Онгоинги ","parentid":"4","posi":"2"},3,{"id":10,"title":"Овы","parent_id":4,"position":1},
                      {"id":17,"name":"","alt_name":" serials ","parent":"4","sort":"1"},{"id":50,"name":""},{"id":"x","name":"Bad"},
                      {"id":6,"name":"Онгоинги 2","parentid":4,"posi":0}])"))),
              "50/0/0/Категория #50; 6/4/0/Онгоинги 2; 17/4/1/serials; 10/4/1/Овы");
    // A duplicate keeps the earlier place before the sort; equal keys stay in that order.
    EXPECT_EQ(namesOf(readSiteCategoryReply(catalogJson(R"([{"id":1,"name":"Б"},{"id":2,"name":"Б"},{"id":1,"name":"Б"}])"))),
              "1/0/0/Б; 2/0/0/Б");
    EXPECT_EQ(SiteCategory::fromJson(catalogJson(R"({"name":"X"})"), QString(" 12 ")).id, 12);
    EXPECT_EQ(SiteCategory::fromJson(catalogJson(R"({"id":null,"name":"X"})"), QString("12")).id, 0);
    EXPECT_EQ(SiteCategory::fromJson(catalogJson(R"({"id":7})")).name, "Категория #7");
    EXPECT_TRUE(readSiteCategoryReply(catalogJson(R"({"status":"success","result":"none"})")).isEmpty());

    const std::pair<const char*, const char*> failures[] = {
        {R"({"status":"error"})", "Ошибка API"},
        {R"({"status":"error","message":"Нет доступа"})", "Нет доступа"},
        {R"({"status":"ok","result":[]})", "Ошибка API"},
    };
    for (const auto& [reply, message] : failures) {
        try {
            readSiteCategoryReply(catalogJson(reply));
            ADD_FAILURE() << reply;
        } catch (const MessageException& e) {
            EXPECT_EQ(e.message(), QString(message)) << reply;
        }
    }
}

TEST(CatalogReplies, TopListReply) {
    EXPECT_EQ(readAnimeTopListReply(catalogJson(R"({"status":"success","result":{"items":[1]}})")), catalogJson(R"({"items":[1]})"));
    const Json flat = catalogJson(R"({"status":"success","items":[2],"result":[3]})");
    EXPECT_EQ(readAnimeTopListReply(flat), flat);
    const std::pair<const char*, const char*> failures[] = {
        {R"({"status":"ok","result":{}})", "Не удалось получить топ"},
        {R"({"status":"Success","result":{}})", "Не удалось получить топ"},
        {R"({"result":{}})", "Не удалось получить топ"},
        {R"({"status":"error","message":"Топ закрыт"})", "Топ закрыт"},
    };
    for (const auto& [reply, message] : failures) {
        try {
            readAnimeTopListReply(catalogJson(reply));
            ADD_FAILURE() << reply;
        } catch (const MessageException& e) {
            EXPECT_EQ(e.message(), QString(message)) << reply;
        }
    }
}

}  // namespace
}  // namespace quorvinel
