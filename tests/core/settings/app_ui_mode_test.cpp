#include "core/settings/app_settings.h"
#include "core/settings/app_ui_mode.h"

#include <gtest/gtest.h>

using quorvinel::AppUiMode;

namespace {

TEST(SettingsUiModeParsers, PreferenceTexts) {
    const std::pair<QString, AppUiMode> rows[] = {
        {"mobile", AppUiMode::Mobile}, {" Phone ", AppUiMode::Mobile}, {"tablet", AppUiMode::Tablet},
        {"PAD", AppUiMode::Tablet},    {"desktop", AppUiMode::Desktop}, {"pc", AppUiMode::Desktop},
        {"tv", AppUiMode::Tv},         {"android_tv", AppUiMode::Tv},   {"Android-TV", AppUiMode::Tv},
        {"auto", AppUiMode::Auto},     {"", AppUiMode::Auto},           {QString(), AppUiMode::Auto},
        {"windows", AppUiMode::Auto},
    };
    for (const auto& [text, mode] : rows) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(quorvinel::parseUiModePreference(text), mode);
        EXPECT_EQ(quorvinel::pinnedUiMode(text),
                  mode == AppUiMode::Auto ? std::nullopt : std::optional<AppUiMode>(mode));
    }
    EXPECT_EQ(quorvinel::appUiModeName(AppUiMode::Auto), "auto");
    EXPECT_EQ(quorvinel::appUiModeName(AppUiMode::Tv), "tv");
}

TEST(SettingsUiModeParsers, BuildCodes) {
    struct Row {
        QString code;
        std::optional<QString> name;
        std::optional<AppUiMode> mode;
    };
    const Row rows[] = {
        {"", std::nullopt, std::nullopt},          {"  ", std::nullopt, std::nullopt},
        {"1", "update", std::nullopt},             {"Update", "update", std::nullopt},
        {"2", "mobile", AppUiMode::Mobile},        {"phone", "mobile", AppUiMode::Mobile},
        {"mobile", "mobile", AppUiMode::Mobile},   {"3", "desktop", AppUiMode::Desktop},
        {"pc", "desktop", AppUiMode::Desktop},     {" Windows ", "desktop", AppUiMode::Desktop},
        {"desktop", "desktop", AppUiMode::Desktop}, {"4", "tv", AppUiMode::Tv},
        {"tv", "tv", AppUiMode::Tv},               {"5", "tablet", AppUiMode::Tablet},
        {"tablet", "tablet", AppUiMode::Tablet},   {"pad", std::nullopt, std::nullopt},
        {"6", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code.toStdString());
        EXPECT_EQ(quorvinel::parseBuildUiModeCode(row.code), row.name);
        EXPECT_EQ(quorvinel::uiModeFromBuildCode(row.code), row.mode);
    }
}

TEST(SettingsUiModeParsers, ExtraCategoryTabs) {
    const std::pair<QString, QList<int>> rows[] = {
        {" 12 , x, 12 ,-4, 338 , 7,9 , 11, 15 ", {12, 338, 7, 9, 11}},
        {"", {}},
        {"0,-1,abc,,", {}},
        {"5,4,3,2,1,0,6", {5, 4, 3, 2, 1}},
        {"99999999999,3", {3}},
        {"+8", {8}},
    };
    for (const auto& [text, ids] : rows) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(quorvinel::parseExtraCategoryTabs(text), ids);
    }
}

}  // namespace
