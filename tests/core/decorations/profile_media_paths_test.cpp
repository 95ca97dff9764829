#include "core/decorations/profile_decor_catalog.h"
#include "core/decorations/profile_media_paths.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

class ProfileMediaPathsTest : public ::testing::Test {
protected:
    void SetUp() override { ProfileDecorCatalog::resetForTesting(); }
    void TearDown() override { ProfileDecorCatalog::resetForTesting(); }
};

TEST_F(ProfileMediaPathsTest, HeaderKeysResolveByTheRulesInOrder) {
    struct Row {
        const char* key;
        const char* path;  // "" for none
    } rows[] = {
        {"", ""},
        {"none", ""},
        {"  header_3 ", "assets/profile_headers/header_3.webp"},  // built-in list while no catalogue
        {"header_14", "assets/profile_headers/header_14pp.webm"},
        {"header_25", "assets/profile_headers/header_25.webm"},
        {"header_9", "assets/profile_headers/header_9.webp"},
        {"wheel_header_sakura", "assets/profile_headers/wheel_header_sakura.webm"},
        {"MyHeader.PNG", "assets/profile_headers/MyHeader.PNG"},
        {"random_key", ""},
        {"None", ""},
        // A key that would climb out of the folder, or that the key rule
        // rewrites, gives no path.
        {"../x", ""},
        {"header_../../etc/passwd", ""},
        {"header_a b", ""},
    };
    for (const Row& row : rows) {
        const auto path = resolveProfileHeaderPath(QString::fromUtf8(row.key));
        EXPECT_EQ(path.value_or(QString()), QString::fromUtf8(row.path)) << row.key;
    }
}

TEST_F(ProfileMediaPathsTest, CatalogueEntriesWinOverTheBuiltInRules) {
    ProfileDecorCatalog::apply(Json::parse(R"({
        "headers": [{"key": "header_14", "path": "assets/profile_headers/custom14.webp"}],
        "backgrounds": [{"key": "sky", "path": "assets/profile_backgrounds/sky.webp",
                         "light": "assets/profile_backgrounds/sky_light.webp"}]})"));
    EXPECT_EQ(resolveProfileHeaderPath("header_14").value_or(""), "assets/profile_headers/custom14.webp");
    // With a catalogue, the six built-in headers are no longer assumed.
    EXPECT_EQ(resolveProfileHeaderPath("header_3").value_or(""), "assets/profile_headers/header_3.webp");
    EXPECT_EQ(resolveProfileBackgroundPath("sky", DecorBrightness::Light).value_or(""),
              "assets/profile_backgrounds/sky_light.webp");
    EXPECT_TRUE(isDecorationBackdropKey("sky"));
}

TEST_F(ProfileMediaPathsTest, BackgroundKeysAndTheDefaults) {
    struct Row {
        const char* key;
        std::optional<DecorBrightness> brightness;
        const char* path;
    } rows[] = {
        {"standard", DecorBrightness::Light, "assets/default_backgrounds/gintama_light_2560x1440.webp"},
        {"default", DecorBrightness::Dark, "assets/default_backgrounds/gintama_dark_2560x1440.webp"},
        {"free_default", std::nullopt, "assets/default_backgrounds/gintama_dark_2560x1440.webp"},
        {"wheel_bg_night", std::nullopt, "assets/profile_backgrounds/wheel_bg_night.webm"},
        {"bg_forest", std::nullopt, "assets/profile_backgrounds/bg_forest.webp"},
        {"background_sea", std::nullopt, "assets/profile_backgrounds/background_sea.webp"},
        {"bg_../../x", std::nullopt, ""},
        {"none", std::nullopt, ""},
        {"forest", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(resolveProfileBackgroundPath(QString::fromUtf8(row.key), row.brightness).value_or(QString()),
                  QString::fromUtf8(row.path))
            << row.key;
    }
}

TEST_F(ProfileMediaPathsTest, DecorationBackdropKeys) {
    EXPECT_TRUE(isDecorationBackdropKey(" wheel_bg_night "));
    EXPECT_TRUE(isDecorationBackdropKey("exclusive_background_gold"));
    EXPECT_FALSE(isDecorationBackdropKey("bg_forest"));
    EXPECT_FALSE(isDecorationBackdropKey("none"));
    EXPECT_FALSE(isDecorationBackdropKey(""));
}

}  // namespace
}  // namespace quorvinel
