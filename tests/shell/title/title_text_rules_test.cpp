#include "core/messages/message_plain_text.h"
#include "core/titles/playable_link.h"
#include "core/messages/title_description.h"
#include "shell/title/title_page_loads.h"
#include "shell/title/title_page_rules.h"
#include "shell/title/title_start.h"

#include <gtest/gtest.h>
#include "support/qt_printers.h"

namespace quorvinel {

namespace {

QString repeatWords(int count, const QString& word = QStringLiteral("слово")) {
    QStringList words;
    for (int i = 0; i < count; ++i) words << word;
    return words.join(u' ');
}

// Sentences of `size` words each, ended by a full stop.
QString sentences(int count, int size) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << repeatWords(size) + u'.';
    return out.join(u' ');
}

TEST(StripHtmlToTextTest, Cases) {
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"<p class=\"a\">Один</p><p>Два</p>", "Один\nДва"},
        {"Один<br/>Два<BR>Три", "Один\nДва\nТри"},
        {"До <img src=\"x.png\" alt=\"  улыбка \"> после", "До улыбка после"},
        {"До <img src=\"x.png\"> после", "До  после"},
        {"&lt;b&gt;жирный&lt;/b&gt; &amp; текст", "жирный & текст"},
        {"<b></b><i></i>", ""},
        {"а\t\tб\r\nв", "а б\nв"},
        {"один\n\n\nдва", "один\nдва"},
        {"один\n \n \n \nдва", "один\n\nдва"},
    };
    for (const Case& c : cases) EXPECT_EQ(stripHtmlToText(c.in), c.out) << c.in.toStdString();
}

TEST(StripHtmlToTextTest, LinesOfBlanksKeepAtMostOneEmptyLine) {
    // Step 9 joins each blank-framed run, step 10 caps three breaks at two.
    EXPECT_EQ(stripHtmlToText("а\n \n\n \nб"), "а\n\nб");
}

TEST(PlayableVideoLinkTest, Cases) {
    struct Case {
        QString link;
        bool playable;
    };
    const Case cases[] = {
        {"", false},
        {"   ", false},
        {"null", false},
        {"FALSE", false},
        {"#", false},
        {"javascript:alert(1)", false},
        {"https://cdn.example.invalid/e1.mp4", true},
        {"//kodik.example.invalid/serial/1", true},
        {"/uploads/v.mp4", true},
        {"[video=//cdn.example.invalid/e.mp4||Серия 1]", true},
        {"[video=null]", false},
        {"cdn.example.invalid/e.mp4", true},
        {"cdn.example.invalid:8080", true},
        {"10.0.0.1:8080/v", true},
        {"localhost/v", false},
        {"\"]\"", false},
        {"просто текст", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlayableVideoLink(c.link), c.playable) << c.link.toStdString();
}

TEST(AnimeDescriptionTest, LeadingTitleIsRemoved) {
    struct Case {
        QString text, title, out;
    };
    const Case cases[] = {
        {"Ветер над равниной — история о ветре.", "Ветер над равниной", "история о ветре."},
        {"ВЕТЕР   над\nравниной. Дальше.", "Ветер над равниной", "Дальше."},
        {"Ветер над равниной", "Ветер над равниной", ""},
        {"Ветер (ТВ): текст", "Ветер (ТВ)", "текст"},
        {"Другое начало. Ветер", "Ветер", "Другое начало. Ветер"},
        {"текст", "   ", "текст"},
    };
    for (const Case& c : cases) EXPECT_EQ(stripLeadingTitle(c.text, c.title), c.out) << c.text.toStdString();
    EXPECT_EQ(formatAnimeDescription("<p>Ветер над равниной</p>", "Ветер над равниной"), "");
}

TEST(AnimeDescriptionTest, ParagraphCounts) {
    // 399 words: one paragraph; 400 and 601 words of 20-word sentences: two and three.
    EXPECT_FALSE(splitDescriptionParagraphs(sentences(19, 21)).contains("\n\n"));  // 399 words
    EXPECT_EQ(splitDescriptionParagraphs(sentences(20, 20)).count("\n\n"), 1);
    EXPECT_EQ(splitDescriptionParagraphs(sentences(31, 20) + " a").count("\n\n"), 2);
    // An existing blank line keeps the text as it is.
    const QString withBreak = sentences(10, 20) + "\n \n" + sentences(10, 20);
    EXPECT_EQ(splitDescriptionParagraphs("  " + withBreak + " "), withBreak);
}

TEST(AnimeDescriptionTest, OneLongSentenceIsSplitByWords) {
    const QString text = repeatWords(450);
    const QStringList parts = splitDescriptionParagraphs(text).split("\n\n");
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(countDescriptionWords(parts[0]), 225);
    EXPECT_EQ(countDescriptionWords(parts[1]), 225);
}

TEST(AnimeDescriptionTest, NoParagraphBelowTheMinimum) {
    // A 10-word sentence, then one of 400: no sentence break leaves both
    // paragraphs 67 words or more, so the split falls back to words.
    const QString text = repeatWords(10) + ". " + repeatWords(400) + ".";
    const QStringList parts = splitDescriptionParagraphs(text).split("\n\n");
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(countDescriptionWords(parts[0]), 205);
}

TEST(AnimeDescriptionTest, ClosingMarksStayWithTheirSentence) {
    EXPECT_EQ(descriptionSentences("«Он ушёл.» Она   осталась"), QStringList({"«Он ушёл.»", "Она осталась"}));
    EXPECT_EQ(descriptionSentences("   "), QStringList());
    EXPECT_EQ(joinDescriptionSentences({"а", "б"}, 1, 1), "");
    EXPECT_EQ(joinDescriptionSentences({"а", "б"}, 0, 3), "");
    EXPECT_EQ(chooseFirstParagraphBreak({10, 20, 30}, 2, 5, 5, 15.0), 1);  // tie: the smaller j
}

TEST(TitlePageRulesTest, CopyableTitle) {
    EXPECT_EQ(copyableTitle("Ветер над равниной  (ТВ-1)"), "Ветер над равниной");
    EXPECT_EQ(copyableTitle("  Без имени "), "Без имени");
    EXPECT_EQ(copyableTitle("(TV) x"), "");
}

AnimeDetails completeTitle() {
    AnimeDetails::Fields f;
    f.id = 7;
    f.title = "Тайтл";
    f.fullStory = "Описание";
    f.episodes = {{"1 серия", "https://cdn.example.invalid/1.mp4"}};
    f.screenshots = {"https://img.example.invalid/1.jpg"};
    f.views = 10;
    f.comments = 0;
    f.characters = {{"Мира", std::nullopt}};
    return AnimeDetails(f);
}

TEST(TitlePageRulesTest, RefreshModes) {
    using Edit = std::function<void(AnimeDetails::Fields&)>;
    struct Case {
        const char* name;
        Edit edit;
        TitleRefreshMode mode;
    };
    const Case cases[] = {
        {"complete", [](auto&) {}, TitleRefreshMode::Skip},
        {"no episodes, no kodik", [](auto& f) { f.episodes.clear(); }, TitleRefreshMode::Blocking},
        {"no episodes, kodik", [](auto& f) { f.episodes.clear(); f.kodikUrl = " //kodik.example.invalid/s "; },
         TitleRefreshMode::Background},
        {"unplayable links", [](auto& f) { f.episodes = {{"1", "null"}}; }, TitleRefreshMode::Blocking},
        {"blank story", [](auto& f) { f.fullStory = "  "; }, TitleRefreshMode::Background},
        {"no screenshots", [](auto& f) { f.screenshots.clear(); }, TitleRefreshMode::Background},
        {"no views", [](auto& f) { f.views.reset(); }, TitleRefreshMode::Background},
        {"no comments", [](auto& f) { f.comments.reset(); }, TitleRefreshMode::Background},
        {"unnamed", [](auto& f) { f.characters << AnimeCharacter{"  БЕЗ имени ", std::nullopt}; },
         TitleRefreshMode::Background},
        {"blank name", [](auto& f) { f.characters << AnimeCharacter{" ", std::nullopt}; }, TitleRefreshMode::Background},
    };
    for (const Case& c : cases) {
        AnimeDetails::Fields f = completeTitle().fields();
        c.edit(f);
        EXPECT_EQ(titleRefreshModeFor(AnimeDetails(f)), c.mode) << c.name;
    }
}

TEST(TitlePageRulesTest, TabsAndTheInitialTab) {
    struct Case {
        bool info, offline;
        int initialTab;
        int count, episodes, stats, initial;
    };
    const Case cases[] = {
        {true, false, 0, 4, 1, 3, 0},  {true, false, 9, 4, 1, 3, 3},  {true, false, -1, 4, 1, 3, 0},
        {false, false, 2, 3, 0, 2, 0}, {true, true, 9, 2, 1, -1, 1},  {false, true, 1, 1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        const TitleTabs tabs = titleTabsFor(c.info, c.offline, c.initialTab);
        EXPECT_EQ(tabs.count(), c.count);
        EXPECT_EQ(tabs.episodesIndex, c.episodes);
        EXPECT_EQ(tabs.statsIndex, c.stats);
        EXPECT_EQ(tabs.initialIndex, c.initial) << c.info << c.offline << c.initialTab;
    }
}

TEST(TitlePageRulesTest, InfoTabRule) {
    AnimeDetails::Fields empty;
    empty.id = 3;
    const AnimeDetails bare(empty);
    EXPECT_FALSE(titleInfoTabShown(bare, false, false));
    EXPECT_TRUE(titleInfoTabShown(bare, false, true));
    EXPECT_TRUE(titleInfoTabShown(bare, std::nullopt, false));
    EXPECT_TRUE(titleInfoTabShown(completeTitle(), false, false));
    AnimeDetails::Fields onlyTitle = empty;
    onlyTitle.title = "Ветер";
    onlyTitle.fullStory = "<p>Ветер</p>";  // only the title: no description
    EXPECT_FALSE(titleInfoTabShown(AnimeDetails(onlyTitle), false, false));
}

TEST(TitlePageRulesTest, BarHeights) {
    EXPECT_DOUBLE_EQ(titleTopBarHeight(1.0, false), 56);
    EXPECT_DOUBLE_EQ(titleTopBarHeight(1.0, true), 55);
    EXPECT_DOUBLE_EQ(titleTopBarHeight(3.0, false), 56 * (1 + 0.18 * 0.8));
    EXPECT_DOUBLE_EQ(titleTopBarHeight(0.5, false), 56);
    EXPECT_DOUBLE_EQ(titleTabBarHeight(1.0, false, false), 48);
    EXPECT_DOUBLE_EQ(titleTabBarHeight(1.0, true, false), 34);
    EXPECT_DOUBLE_EQ(titleTabBarHeight(1.0, false, true), 30);
    EXPECT_DOUBLE_EQ(titleTabBarHeight(1.8, false, false), 48 * 1.32);
}

TEST(TitlePageRulesTest, LayoutPredicates) {
    EXPECT_TRUE(titleLayoutFor({1500, 900}, TitleFormFactor::Desktop).wide);
    EXPECT_FALSE(titleLayoutFor({1000, 900}, TitleFormFactor::Desktop).wide);
    const TitleLayout landscape = titleLayoutFor({800, 400}, TitleFormFactor::Phone);
    EXPECT_TRUE(landscape.phoneLandscape);
    EXPECT_FALSE(landscape.compact);
    EXPECT_TRUE(titleLayoutFor({400, 800}, TitleFormFactor::Phone).compact);
    EXPECT_TRUE(titleLayoutFor({400, 800}, TitleFormFactor::Tablet).wide);
    EXPECT_FALSE(titleLayoutFor({1000, 1200}, TitleFormFactor::Desktop).compact);
}

TEST(TitlePageRulesTest, EpisodesTabKey) {
    AnimeDetails::Fields f = completeTitle().fields();
    f.episodes = {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}, {"5", "e"}};
    const AnimeDetails title(f);
    EXPECT_EQ(episodesTabKey(title, true, 2, std::nullopt, false), "7::5::::1|a||2|b||3|c||4|d::1::2::-1::ready");
    EXPECT_EQ(episodesTabKey(title, false, std::nullopt, 30, true), "7::5::::1|a||2|b||3|c||4|d::0::-1::30::hydrating");
    f.episodes << AnimeEpisodeLink{"6", "f"};
    EXPECT_NE(episodesTabKey(AnimeDetails(f), true, 2, std::nullopt, false),
              episodesTabKey(title, true, 2, std::nullopt, false));
}

TEST(TitlePageRulesTest, ListStatusLabelsAndCodes) {
    EXPECT_EQ(listStatusLabelFor(6), "Смотрю");
    EXPECT_EQ(listStatusLabelFor(1), "Просмотрено");
    EXPECT_EQ(listStatusLabelFor(0), "Не в списке");
    EXPECT_EQ(listStatusLabelFor(9), "Не в списке");
    struct Case {
        const char* reply;
        int code;
    };
    const Case cases[] = {
        {R"({"result":{"list_type":6}})", 6},     {R"({"result":{"list_type":"3"}})", 3},
        {R"({"result":{"list_type":"abc"}})", 0}, {R"({"result":[{"list_type":6}]})", 0},
        {R"({"result":{}})", 0},                  {R"({"status":"success"})", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(listStatusCodeFromReply(parseJson(QByteArray(c.reply))), c.code) << c.reply;
}

TEST(TitlePageRulesTest, RatingText) {
    EXPECT_EQ(titleRatingText(std::nullopt, std::nullopt, 7.26), "7.3");
    EXPECT_EQ(titleRatingText(8.04, 0, 7.26), "7.3");
    EXPECT_EQ(titleRatingText(8.04, 2, 7.26), "8.0");
    EXPECT_EQ(titleRatingText(std::nullopt, std::nullopt, std::nullopt), "—");
}

TEST(TitleStartTest, TestOpenTitleSwitch) {
    EXPECT_FALSE(parseTestOpenTitleSwitch({"--other"}));
    EXPECT_FALSE(parseTestOpenTitleSwitch({"--quorvinel-test-open-title=abc"}));
    EXPECT_FALSE(parseTestOpenTitleSwitch({"--quorvinel-test-open-title=0"}));
    const auto plain = parseTestOpenTitleSwitch({"x", "--quorvinel-test-open-title=9101"});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->id, 9101);
    EXPECT_EQ(plain->tab, 0);
    const auto tab = parseTestOpenTitleSwitch({"--quorvinel-test-open-title=9101:1"});
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->tab, 1);
    EXPECT_FALSE(tab->startWatching);
    const auto play = parseTestOpenTitleSwitch({"--quorvinel-test-open-title=9101:1:play"});
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->startWatching);
}

}  // namespace
}  // namespace quorvinel
