#include "core/decorations/decor_asset_item.h"
#include "core/decorations/decor_asset_names.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quorvinel {
namespace {

QString orNone(const std::optional<QString>& value) { return value.value_or(QStringLiteral("<none>")); }

QStringList keysOf(const QList<DecorAssetItem>& items) {
    QStringList keys;
    for (const DecorAssetItem& item : items) keys << item.key;
    return keys;
}

TEST(DecorAssetNamesTest, FileNamesOfTheAnimatedFamiliesAreClips) {
    const struct {
        const char* key;
        const char* kind;
        const char* file;
    } cases[] = {
        {"wheel_header_5", "header", "wheel_header_5.webm"},
        {"exclusive_header_1", "header", "exclusive_header_1.webm"},
        {"wheel_header_5", "frame", "wheel_header_5.webp"},
        {"daily_bg_2", "background", "daily_bg_2.webm"},
        {"carousel_background_3", "background", "carousel_background_3.webm"},
        {"daily_bg_2", "header", "daily_bg_2.webp"},
        {"header_5", "header", "header_5.webp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decorAssetFileName(QString::fromLatin1(c.key), QString::fromLatin1(c.kind)), c.file) << c.key;
    }
}

TEST(DecorAssetNamesTest, AssetPathsStayBelowTheAssetsFolder) {
    const struct {
        const char* value;
        const char* path;
    } cases[] = {
        {"/assets/profile_frames/name.webp", "assets/profile_frames/name.webp"},
        {"profile_frames/name.webp", "assets/profile_frames/name.webp"},
        {"/media/name.webp", "assets/media/name.webp"},
        {"name.webp", "assets/profile_frames/name.webp"},
        {" assets/profile_frames/r1.webp ", "assets/profile_frames/r1.webp"},
        {"https://cdn.example/a/../b.webp", "https://cdn.example/a/../b.webp"},
        {"wheel/prize.webp", "assets/wheel/prize.webp"},
        // Outside input never climbs out of "assets/".
        {"assets/../../engine/x", "assets/engine/x"},
        {"../../x.webp", "assets/profile_frames/x.webp"},
        {"/assets/./a/../b.webp", "assets/a/b.webp"},
        {"", "<none>"},
        {"   ", "<none>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orNone(normalizeDecorAssetPath(QString::fromLatin1(c.value), QStringLiteral("profile_frames"))),
                  c.path)
            << c.value;
    }
    EXPECT_EQ(withoutDotSegments(QStringLiteral("a/./b/../c")), "a/b/c");
}

TEST(DecorAssetNamesTest, DirectReferencesAndBareNames) {
    const struct {
        const char* value;
        bool direct;
        bool bare;
    } cases[] = {
        {"https://cdn.example/x.webp", true, false},
        {"assets/x", true, false},
        {"/assets/x", true, false},
        {"profile_frames/x.webp", true, false},
        {"Media/X.WEBP?v=1", true, false},
        {"media\\x.png", true, false},
        {"x.webp", false, false},
        {"frame_1", false, true},
        {"media/readme.txt", false, false},
        {"", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isDirectDecorAssetRef(QString::fromLatin1(c.value)), c.direct) << c.value;
        EXPECT_EQ(isBareDecorName(QString::fromLatin1(c.value)), c.bare) << c.value;
    }
}

TEST(DecorAssetNamesTest, KeysAreReadFromNamesAndFiles) {
    const struct {
        const char* value;
        const char* key;
    } cases[] = {
        {"frame_1", "frame_1"},
        {" rank-2 ", "rank-2"},
        {"frame 7", "frame7"},
        {"/media/bg-one.webp", "bg-one"},
        {"https://cdn.example/a/frame%207.PNG?x=1", "frame7"},
        {"a\\b\\c.webm", "c"},
        {"frame_8.webp", "frame_8"},
        {".webp", "<none>"},
        {"///", "<none>"},
        {"", "<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(orNone(normalizeDecorKey(QString::fromLatin1(c.value))), c.key) << c.value;
    EXPECT_EQ(orNone(decorKeyFromFileName(QStringLiteral("clip.tar.gz"))), "cliptargz");
}

TEST(DecorAssetNamesTest, NaturalOrder) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"frame_1", "frame_2", -1},
        {"frame_2", "frame_10", -1},
        {"1", "01", -1},
        {"01", "1", 1},
        {"abc", "ABD", -1},
        {"x", "x1", -1},
        {" a ", "a", 0},
        // Digit runs longer than a 64-bit integer compare by value.
        {"k_0000000000000000000123", "k_99999999999999999999", -1},
        {"k_18446744073709551617", "k_18446744073709551616", 1},
        {"k_100000000000000000000000000000", "k_99999999999999999999999999999", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(naturalCompare(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order) << c.a << " " << c.b;
        EXPECT_EQ(naturalCompare(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.order) << c.b << " " << c.a;
    }
    EXPECT_NE(naturalCompare(u"a", u"A"), 0) << "a fixed order for letter case only";
}

TEST(DecorAssetNamesTest, Flags) {
    const struct {
        Json value;
        bool flag;
    } cases[] = {
        {nullptr, false}, {true, true}, {false, false}, {"yes", true}, {" TRUE ", true},
        {"1", true},      {1, true},    {0, false},     {"no", false}, {"abc", false},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDecorFlag(c.value), c.flag) << c.value.dump();
}

TEST(DecorAssetItemTest, FromJson) {
    const auto item = [](const char* json, const char* kind = "header", const char* folder = "profile_headers") {
        return DecorAssetItem::fromJson(Json::parse(json), QString::fromLatin1(folder), QString::fromLatin1(kind));
    };
    const auto header = item(R"({"key":"wheel_header_5"})");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->path, "assets/profile_headers/wheel_header_5.webm");
    EXPECT_EQ(item(R"({"key":"wheel_header_5"})", "frame", "profile_frames")->path,
              "assets/profile_frames/wheel_header_5.webp");

    const auto fromFile = item(R"({"file":"/media/bg-one.webp","title":" Sky ","sort":"5"})", "background",
                               "profile_backgrounds");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->key, "bg-one");
    EXPECT_EQ(fromFile->path, "assets/media/bg-one.webp");
    EXPECT_EQ(fromFile->title, "Sky");
    EXPECT_EQ(fromFile->sortOrder, 5);

    EXPECT_FALSE(item(R"({"title":"no key, no file"})"));
    EXPECT_FALSE(item(R"({"key":"a","hidden":"yes"})"));
    EXPECT_FALSE(item(R"("not an object")"));
    EXPECT_TRUE(item(R"({"key":"a","hidden":"no"})"));
    EXPECT_EQ(item(R"({"key":"a","sort":"abc"})")->sortOrder, 0);
    EXPECT_EQ(item(R"({"key":"a","order":-1})")->sortOrder, -1);
    EXPECT_EQ(item(R"({"key":"a","label":"L"})")->title, "L");
    EXPECT_EQ(item(R"({"id":"frame 9","path":"frame_9"})", "frame", "profile_frames")->path,
              "assets/profile_frames/frame_9.webp")
        << "a bare file name is completed";

    const auto dark = item(R"({"key":"d","path":"d.webp","dark":"d_dark.webp","light":""})");
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->pathFor(DecorBrightness::Dark), "assets/profile_headers/d_dark.webp");
    EXPECT_EQ(dark->pathFor(DecorBrightness::Light), "assets/profile_headers/d_dark.webp");
    EXPECT_EQ(dark->pathFor(), "assets/profile_headers/d.webp");
    const auto nested = item(R"({"key":"n","variants":{"light":{"src":"n_light.webp"}}})");
    EXPECT_EQ(nested->lightPath, "assets/profile_headers/n_light.webp");
    EXPECT_EQ(nested->path, "assets/profile_headers/n_light.webp") << "no default: the light variant";
    const auto nullDecides = item(R"({"key":"z","light":null,"theme":{"light":"z.webp"}})");
    EXPECT_FALSE(nullDecides->lightPath) << "a key present with null decides";

    for (const auto* keys : {&decorLightVariantKeys(), &decorDarkVariantKeys()}) {
        EXPECT_EQ(keys->size(), 17u);
        for (std::string_view key : *keys) {
            Json json = {{"key", "v"}};
            json[std::string(key)] = "variant.webp";
            const auto variant = DecorAssetItem::fromJson(json, QStringLiteral("profile_frames"), QStringLiteral("frame"));
            const bool dark = keys == &decorDarkVariantKeys();
            EXPECT_EQ(dark ? variant->darkPath : variant->lightPath, "assets/profile_frames/variant.webp") << key;
        }
    }
}

TEST(DecorAssetItemTest, SectionValues) {
    const auto frames = parseDecorSectionValue(Json::parse(R"(["frame_7", "frame_8.webp", " ", 5, null])"),
                                               QStringLiteral("profile_frames"), QStringLiteral("frame"));
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].key, "frame_7");
    EXPECT_EQ(frames[0].path, "assets/profile_frames/frame_7.webp");
    EXPECT_EQ(frames[1].key, "frame_8");
    EXPECT_EQ(frames[1].path, "assets/profile_frames/frame_8.webp");
    EXPECT_EQ(frames[2].key, "5");

    const auto mapped = parseDecorSectionValue(
        Json::parse(R"({"rank_1":"assets/profile_frames/r1.webp","  ":"x.webp","k":{"path":"k.webp"},"bad key!":"b.webp"})"),
        QStringLiteral("profile_frames"), QStringLiteral("rank_frame"));
    ASSERT_EQ(mapped.size(), 3);
    EXPECT_EQ(mapped[0].path, "assets/profile_frames/r1.webp");
    EXPECT_EQ(mapped[1].key, "k");
    EXPECT_EQ(mapped[1].path, "assets/profile_frames/k.webp");
    EXPECT_EQ(mapped[2].key, "badkey");
    EXPECT_TRUE(parseDecorSectionValue(Json("frames"), QStringLiteral("f"), QStringLiteral("frame")).isEmpty());
}

TEST(DecorAssetItemTest, SectionsDeduplicateAndSort) {
    const Json document = Json::parse(R"({
        "frames": ["frame_10", "frame_2", {"key": "frame_1", "title": "first"}],
        "profile_frames": {"frame_1": {"path": "one.webp", "title": "second"}},
        "items": [{"type": " Frames ", "key": "early", "sort": -1}, {"type": "header", "key": "h"}, "x"],
        "frame": "not a section"
    })");
    const auto frames = parseDecorSection(document, {"frames", "profile_frames", "frame"},
                                          QStringLiteral("profile_frames"), QStringLiteral("frame"));
    EXPECT_EQ(keysOf(frames), (QStringList{"early", "frame_1", "frame_2", "frame_10"}));
    EXPECT_EQ(frames[1].title, "second") << "the later duplicate wins";
    EXPECT_TRUE(parseDecorSection(Json::array(), {"frames"}, QStringLiteral("f"), QStringLiteral("frame")).isEmpty());
    EXPECT_TRUE(parseDecorSection(Json::object(), {"frames"}, QStringLiteral("f"), QStringLiteral("frame")).isEmpty());
}

TEST(DecorAssetItemTest, PrizeSections) {
    const Json document = Json::parse(R"({
        "wheel": {"avatars": ["wheel_avatar_1"]},
        "exclusive_photos": ["exclusive_avatar_2"],
        "wheel_items": [{"category": "photo", "key": "wheel_avatar_3"}, {"type": "frame", "key": "f"}],
        "daily_wheel": "not an object"
    })");
    const auto avatars = parseDecorPrizeSection(document, {"avatars", "profile_avatars", "avatar", "profile_avatar", "photos", "photo"},
                                                QStringLiteral("profile_avatars"), QStringLiteral("avatar"));
    EXPECT_EQ(keysOf(avatars), (QStringList{"exclusive_avatar_2", "wheel_avatar_1", "wheel_avatar_3"}));
    EXPECT_EQ(avatars[1].path, "assets/profile_avatars/wheel_avatar_1.webp");
}

TEST(DecorAssetItemTest, ItemsMatchTheirKind) {
    const struct {
        const char* json;
        const char* kind;
        bool matches;
    } cases[] = {
        {R"({"type":"Headers"})", "header", true},
        {R"({"kind":"profile_frame"})", "frame", true},
        {R"({"section":"photos"})", "avatar", true},
        {R"({"category":"bg"})", "background", true},
        {R"({"type":"frame"})", "header", false},
        {R"({"type":""})", "frame", false},
        {R"({"type":"rank_frame"})", "rank_frame", false},
        {R"({})", "frame", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decorItemMatchesKind(Json::parse(c.json), QString::fromLatin1(c.kind)), c.matches) << c.json;
    }
}

TEST(DecorAssetItemTest, PathMapsLetTheLaterKeyWin) {
    QList<DecorAssetItem> items;
    items << DecorAssetItem{"a", "assets/x/a.webp", "frame", std::nullopt, QStringLiteral("assets/x/a_dark.webp"), {}, 0};
    items << DecorAssetItem{"a", "assets/x/a2.webp", "frame", std::nullopt, std::nullopt, {}, 0};
    const QHash<QString, QString> map = decorAssetPathMap(items);
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map.value("a"), "assets/x/a2.webp");
}

}  // namespace
}  // namespace quorvinel
