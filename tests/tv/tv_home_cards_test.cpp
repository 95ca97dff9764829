#include "core/service_reset.h"
#include "tv/home/tv_home_cards.h"

#include <gtest/gtest.h>

namespace quorvinel::tv {
namespace {

AnimeDetails titleWith(std::function<void(AnimeDetails::Fields&)> change) {
    AnimeDetails::Fields f;
    f.id = 1001;
    f.title = QStringLiteral("Ветер над равниной");
    change(f);
    return AnimeDetails(f);
}

TEST(TvHomeCardsTest, CarouselBadgeAndRating) {
    const struct {
        const char* why;
        AnimeDetails title;
        const char* badge;
    } rows[] = {
        {"episode label first", titleWith([](auto& f) { f.currentEpisodeLabel = " 5 серия "; f.badgeCode = "ova"; }), "5 серия"},
        {"anons in capitals", titleWith([](auto& f) { f.badgeCode = "ANONS"; }), "Анонс"},
        {"full", titleWith([](auto& f) { f.badgeCode = " full"; }), "Full"},
        {"movie code", titleWith([](auto& f) { f.badgeCode = "movie"; }), "Movie"},
        {"an unknown code falls to the type", titleWith([](auto& f) { f.badgeCode = "ongoing"; f.type = "ONA"; }), "ONA"},
        {"ova before ona", titleWith([](auto& f) { f.type = "OVA / ONA"; }), "OVA"},
        {"фильм in any case", titleWith([](auto& f) { f.type = "Полнометражный ФИЛЬМ"; }), "Movie"},
        {"a type of nothing known", titleWith([](auto& f) { f.type = "TV"; }), "Смотреть"},
        {"nothing at all", titleWith([](auto&) {}), "Смотреть"},
    };
    for (const auto& row : rows) EXPECT_EQ(tvCarouselCardBadge(row.title), row.badge) << row.why;
    EXPECT_EQ(tvRatingText(8.46), "8.5");
    EXPECT_EQ(tvRatingText(7), "7.0");
}

TEST(TvHomeCardsTest, ResumeTimesLabelsPicturesAndProgress) {
    EXPECT_EQ(tvResumeTimeText(425), "7:05");
    EXPECT_EQ(tvResumeTimeText(3599), "59:59");
    EXPECT_EQ(tvResumeTimeText(3723), "1:02:03");
    EXPECT_EQ(tvResumeTimeText(-5), "0:00");

    resetServicesForTesting();  // Russian texts
    const Json cachedWithShots = titleWith([](auto& f) { f.screenshots = {" ", " /screens/a.jpg "}; }).toMap();
    const Json cachedWithPoster = titleWith([](auto& f) { f.poster = " /posters/p.jpg "; f.title = " Клинок "; }).toMap();
    const struct {
        const char* why;
        RecentlyViewedEntry entry;
        const char* title;
        const char* picture;
        const char* episode;
        const char* resume;
        double progress;
    } rows[] = {
        {"the cached record's poster and title",
         {1001, "Старое", "/uploads/screenshots/1.jpg", 12, "", 0, 425, std::nullopt, cachedWithPoster},
         "Клинок", "/posters/p.jpg", "12 серия", "Продолжить с 7:05", 425.0 / 1500},
        {"a screenshot poster gives way to the record's screenshot",
         {1001, "Старое", "/uploads/screenshots/1.jpg", 0, "", 0, 0, std::nullopt, cachedWithShots},
         "Ветер над равниной", "/screens/a.jpg", "1 серия", "Начать с сохранённой серии", 0.035},
        {"without a record the screenshot poster still shows",
         {1001, "Старое", " /uploads/screenshots/1.jpg ", 1, " Финал ", 0, 60, std::nullopt, std::nullopt},
         "Старое", "/uploads/screenshots/1.jpg", "Финал", "Продолжить с 1:00", 0.06},
        {"progress is capped", {1001, "Старое", "", 3, "", 0, 4000, std::nullopt, std::nullopt},
         "Старое", nullptr, "3 серия", "Продолжить с 1:06:40", 0.96},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const TvHistoryCard card = tvHistoryCard(row.entry);
        EXPECT_EQ(card.title, row.title);
        EXPECT_EQ(card.picture, row.picture ? std::optional<QString>(row.picture) : std::nullopt);
        EXPECT_EQ(card.episodeLabel, row.episode);
        EXPECT_EQ(card.resumeLabel, row.resume);
        EXPECT_DOUBLE_EQ(card.progress, row.progress);
    }
}

TEST(TvHomeCardsTest, HistoryStageGeometry) {
    auto atScale = [](double scale) {
        return [scale](double v, double max, double min) { return std::clamp(v * scale, min, max); };
    };
    const struct {
        double width;
        double scale;
        double card;
        double side;
    } rows[] = {
        {1400, 1.0, 1064, 595.84},
        {500, 1.0, 500, 280},      // a narrow stage's card is as wide as it
        {560, 1.0, 560, 313.6},
        {600, 1.0, 520, 291.2},    // 0.76 × 600 = 456, up to 520
        {300, 1.0, 300, 220},      // the side card keeps its minimum
        {150, 1.0, 150, 150},      // ... unless the card is narrower
        {600, 0.72, 456, 255.36},  // at 0.72 the card's minimum is 420
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " at " << row.scale);
        const TvHistoryStage stage = tvHistoryStage(row.width, 1920, atScale(row.scale));
        EXPECT_NEAR(stage.cardWidth, row.card, 1e-9);
        EXPECT_NEAR(stage.sideWidth, row.side, 1e-9);
    }
    EXPECT_NEAR(tvHistoryStage(qInf(), 1400, atScale(1.0)).cardWidth, 1064, 1e-9) << "unbounded: the media width";
    EXPECT_NEAR(tvHistoryStage(qQNaN(), qQNaN(), atScale(1.0)).cardWidth, 0, 1e-9);
    EXPECT_DOUBLE_EQ(tvHistoryStage(800, 1920, atScale(1.0)).sideInset, 34);
}

}  // namespace
}  // namespace quorvinel::tv
