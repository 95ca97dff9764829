// The home section tabs: which are shown, their keys and labels, and the
// headings of a section's load error.

#include "core/texts/translate.h"
#include "shell/home/home_section_tabs.h"

#include <gtest/gtest.h>

namespace quorvinel::home {
namespace {

QStringList keysOf(const QList<AnimeHomeSectionTab>& tabs) {
    QStringList keys;
    for (const AnimeHomeSectionTab& tab : tabs) keys << tab.storageKey();
    return keys;
}

class HomeSectionTabsTest : public ::testing::Test {
protected:
    void SetUp() override { setAppLanguageSource([] { return QStringLiteral("ru"); }); }
    void TearDown() override { setAppLanguageSource({}); }
};

TEST_F(HomeSectionTabsTest, VisibleTabsFollowTheSwitchesAndSkipCoveredIds) {
    SectionTabSwitches allOff{false, false, false, false, false, false, {}};
    SectionTabSwitches onlyNewsAndExtras{false, false, false, true, false, false, {0, -3, 4, 84, 277, 338, 17, 999}};
    SectionTabSwitches tooMany{true, true, true, true, true, true, {1, 2, 3, 5, 6, 7, 8}};
    SectionTabSwitches offWithBadExtras{false, false, false, false, false, false, {0, 4, 338}};
    struct Case {
        const char* name;
        SectionTabSwitches switches;
        QStringList keys;
    };
    const Case cases[] = {
        {"defaults", SectionTabSwitches{},
         {"home", "china", "user_feed", "news", "announcements", "preview"}},
        {"all six off", allOff, {"home"}},
        {"covered ids skipped", onlyNewsAndExtras, {"news", "category:17", "category:999"}},
        {"at most five extras", tooMany,
         {"home", "china", "user_feed", "news", "announcements", "preview", "category:1", "category:2", "category:3",
          "category:5", "category:6"}},
        {"nothing usable left", offWithBadExtras, {"home"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<AnimeHomeSectionTab> tabs = visibleSectionTabs(c.switches);
        EXPECT_EQ(keysOf(tabs), c.keys);
        EXPECT_LE(tabs.size(), 11);
    }
}

TEST_F(HomeSectionTabsTest, TabsAreEqualByTheirKey) {
    EXPECT_EQ((AnimeHomeSectionTab{AnimeHomeSectionKind::Category, 17}),
              (AnimeHomeSectionTab{AnimeHomeSectionKind::Category, 17}));
    EXPECT_NE((AnimeHomeSectionTab{AnimeHomeSectionKind::Category, 17}),
              (AnimeHomeSectionTab{AnimeHomeSectionKind::Category, 9}));
    // The id of a built-in tab plays no part.
    EXPECT_EQ((AnimeHomeSectionTab{AnimeHomeSectionKind::China, 5}), (AnimeHomeSectionTab{AnimeHomeSectionKind::China, 0}));

    const QList<AnimeHomeSectionTab> visible = visibleSectionTabs({false, true, false, true, false, false, {}});
    EXPECT_EQ(currentSectionTab(visible, AnimeHomeSectionTab{AnimeHomeSectionKind::News, 0}).storageKey(), "news");
    EXPECT_EQ(currentSectionTab(visible, AnimeHomeSectionTab{}).storageKey(), "china") << "the first visible one";
}

TEST_F(HomeSectionTabsTest, LabelsAndLoadErrorTitles) {
    const QHash<qint64, QString> names{{17, QStringLiteral("  Сериалы сайта ")}, {40, QStringLiteral("   ")}};
    struct Case {
        AnimeHomeSectionTab tab;
        QHash<qint64, QString> names;
        const char* label;
        const char* errorTitle;
    };
    using K = AnimeHomeSectionKind;
    const Case cases[] = {
        {{K::Home, 0}, {}, "Главная", "Не удалось загрузить Главную"},
        {{K::China, 0}, {}, "Китай", "Не удалось загрузить Китай"},
        {{K::UserFeed, 0}, {}, "Лента", "Не удалось загрузить ленту"},
        {{K::News, 0}, {}, "Новости", "Не удалось загрузить новости"},
        {{K::Announcements, 0}, {}, "Анонсы", "Не удалось загрузить анонсы"},
        {{K::Preview, 0}, {}, "Предпоказ", "Не удалось загрузить предпоказ"},
        {{K::Category, 17}, names, "Сериалы сайта", "Не удалось загрузить Сериалы сайта"},
        {{K::Category, 17}, {}, "Сериалы", "Не удалось загрузить Сериалы"},
        {{K::Category, 200}, {}, "3D", "Не удалось загрузить 3D"},
        {{K::Category, 40}, names, "Категория 40", "Не удалось загрузить Категория 40"},
        {{K::Category, 999}, {}, "Категория 999", "Не удалось загрузить Категория 999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab.storageKey().toStdString());
        EXPECT_EQ(sectionTabLabel(c.tab, c.names), QString::fromUtf8(c.label));
        EXPECT_EQ(sectionLoadErrorTitle(c.tab, c.names), QString::fromUtf8(c.errorTitle));
    }
    setAppLanguageSource([] { return QStringLiteral("en"); });
    EXPECT_EQ(sectionLoadErrorTitle({K::Home, 0}, {}), "Couldn't load Home");
}

}  // namespace
}  // namespace quorvinel::home
