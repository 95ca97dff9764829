#include "core/api/download_cancellations.h"
#include "core/apiclient/api_exception.h"
#include "core/net/mirror_exceptions.h"
#include "core/texts/translate.h"
#include "core/users/profile_stats.h"

#include <gtest/gtest.h>

#include <exception>

namespace quorvinel {
namespace {

class TextFormsTest : public ::testing::Test {
protected:
    void TearDown() override { setAppLanguageSource({}); }
};

TEST_F(TextFormsTest, CancelledDownloadsSpeakTheAppLanguage) {
    EXPECT_EQ(UpdateDownloadCancelled().textForm(), QStringLiteral("Загрузка обновления отменена"));
    EXPECT_EQ(errorTextForm(std::make_exception_ptr(EpisodeDownloadCancelled())), QStringLiteral("Загрузка отменена"));
    setAppLanguageSource([] { return QStringLiteral("en"); });
    EXPECT_EQ(UpdateDownloadCancelled().textForm(), QStringLiteral("Update download cancelled"));
    EXPECT_STREQ(EpisodeDownloadCancelled().what(), "Download cancelled");
}

TEST_F(TextFormsTest, ProfileStatsListsItsTwelveFieldsInOrder) {
    EXPECT_EQ(ProfileStats().textForm(),
              QStringLiteral("{profileViews: 0, profileViewsMonth: 0, commentsTotal: 0, listsTotal: 0, rankByViews: 0, "
                             "rankByViewsAllTime: 0, rankByViewsMonth: 0, previousMonthRankByViews: 0, "
                             "previousMonthProfileViews: 0, previousMonthYm: , rankMode: all, ym: }"));
    ProfileStats s;
    s.profileViews = 1;
    s.profileViewsMonth = 2;
    s.commentsTotal = 3;
    s.listsTotal = 4;
    s.rankByViews = 5;
    s.rankByViewsAllTime = 6;
    s.rankByViewsMonth = 7;
    s.previousMonthRankByViews = 8;
    s.previousMonthProfileViews = 9;
    s.previousMonthYm = QStringLiteral("2024-02");
    s.rankMode = QStringLiteral("month");
    s.ym = QStringLiteral("2024-03");
    EXPECT_EQ(s.textForm(),
              QStringLiteral("{profileViews: 1, profileViewsMonth: 2, commentsTotal: 3, listsTotal: 4, rankByViews: 5, "
                             "rankByViewsAllTime: 6, rankByViewsMonth: 7, previousMonthRankByViews: 8, "
                             "previousMonthProfileViews: 9, previousMonthYm: 2024-02, rankMode: month, ym: 2024-03}"));
}

TEST_F(TextFormsTest, ApiExceptionDetailsOnlyThosePresent) {
    struct Case {
        std::optional<int> status;
        const char* host;
        const char* method;
        const char* text;
    };
    const Case cases[] = {
        {500, " m.test ", "  ", "Сбой (HTTP 500, m.test)"},
        {std::nullopt, "", "", "Сбой"},
        {std::nullopt, " ", "getPmDialogs", "Сбой (getPmDialogs)"},
        {404, "", "", "Сбой (HTTP 404)"},
    };
    for (const Case& c : cases) {
        const ApiException e(QStringLiteral("Сбой"), c.status, QString::fromUtf8(c.host), QString::fromUtf8(c.method));
        EXPECT_EQ(errorTextForm(std::make_exception_ptr(e)), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(MirrorProbeStatusException(403, QStringLiteral("https://p.test/a.m3u8")).textForm(),
              QStringLiteral("HTTP 403 (https://p.test/a.m3u8)"));
}

}  // namespace
}  // namespace quorvinel
