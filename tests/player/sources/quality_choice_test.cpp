#include "player/sources/quality_choice.h"

#include "core/texts/translate.h"

#include <gtest/gtest.h>

using quorvinel::player::QualityChoice;
using quorvinel::player::QualityVariant;

namespace {

QList<QualityVariant> optionsOf(std::initializer_list<const char*> labels) {
    QList<QualityVariant> options;
    for (const char* label : labels) {
        const QString text = QString::fromUtf8(label);
        options << QualityVariant{text, QStringLiteral("https://h/") + text + QStringLiteral(".m3u8")};
    }
    return options;
}

class QualityChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::setAppLanguageSource([this] { return language; });
    }
    void TearDown() override { quorvinel::setAppLanguageSource({}); }
    QString language = QStringLiteral("ru");
};

}  // namespace

TEST_F(QualityChoiceTest, DefaultQualityChainsAndFallbacks) {
    struct Case {
        const char* setting;
        QList<QualityVariant> options;
        const char* expected;  // null: none
    };
    const Case cases[] = {
        {"720", optionsOf({"Авто", "1080p", "480p"}), "480p"},
        {"720", optionsOf({"Авто", "1080p"}), "Авто"},
        {"1080", optionsOf({"Авто", "480p", "720p"}), "720p"},
        {"480", optionsOf({"Авто", "1080p", "360p"}), "360p"},
        {"360", optionsOf({"Авто", "Низкое", "720p"}), "Низкое"},
        {"360", optionsOf({"1080p", "720p"}), "1080p"},
        {"auto", optionsOf({"720p", "Авто"}), "Авто"},
        {"auto", optionsOf({"720p", "480p"}), "720p"},
        {"540", optionsOf({"Авто", "540p", "360p"}), "540p"},
        {"540", optionsOf({"Авто", "720p", "360p"}), "360p"},
        {"720", {}, nullptr},
    };
    for (const Case& c : cases) {
        const auto picked = QualityChoice::pickDefaultQuality(c.options, QString::fromUtf8(c.setting));
        if (!c.expected) {
            EXPECT_EQ(picked, std::nullopt) << c.setting;
            continue;
        }
        ASSERT_TRUE(picked) << c.setting;
        EXPECT_EQ(picked->label, QString::fromUtf8(c.expected)) << c.setting;
    }
}

TEST_F(QualityChoiceTest, TranslatedLabelsInEnglish) {
    language = QStringLiteral("en");
    const auto picked = QualityChoice::pickDefaultQuality(
        {{QStringLiteral("Auto"), QStringLiteral("a")}, {QStringLiteral("Low"), QStringLiteral("l")}},
        QStringLiteral("360"));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->label, QStringLiteral("Low"));
    EXPECT_TRUE(QualityChoice::isAutoQualityLabel(QStringLiteral(" AUTO ")));
    EXPECT_FALSE(QualityChoice::isAutoQualityLabel(QStringLiteral("Авто")));
}

TEST_F(QualityChoiceTest, FindByLabelTrimsAndIgnoresCase) {
    const auto options = optionsOf({"Авто", "1080p", "480p"});
    EXPECT_EQ(QualityChoice::findQualityByLabel(options, QStringLiteral(" Авто "))->label, QStringLiteral("Авто"));
    EXPECT_EQ(QualityChoice::findQualityByLabel(options, QStringLiteral("1080P"))->label, QStringLiteral("1080p"));
    EXPECT_EQ(QualityChoice::findQualityByLabel(options, QStringLiteral("1080")), std::nullopt);
    EXPECT_EQ(QualityChoice::findQualityByLabel({}, QStringLiteral("Авто")), std::nullopt);
}

TEST_F(QualityChoiceTest, AutoRequests) {
    const QualityVariant explicitWithUrl{QStringLiteral("720p"), QStringLiteral("https://h/720.m3u8")};
    const QualityVariant explicitWithoutUrl{QStringLiteral("Авто"), QStringLiteral("  ")};
    struct Case {
        const char* wanted;
        std::optional<QualityVariant> explicitOption;
        const char* setting;
        bool autoRequest;
    };
    const Case cases[] = {
        {"", std::nullopt, "auto", true},
        {" Авто ", std::nullopt, "auto", true},
        {"авто", explicitWithoutUrl, "auto", true},
        {"720p", std::nullopt, "auto", false},
        {"", std::nullopt, "720", false},
        {"Авто", explicitWithUrl, "auto", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QualityChoice::isAutoQualityRequest(QString::fromUtf8(c.wanted), c.explicitOption,
                                                      QString::fromUtf8(c.setting)),
                  c.autoRequest)
            << c.wanted << " " << c.setting;
    }
}

TEST_F(QualityChoiceTest, WantedLabelAndTheOptionAStartPlays) {
    const QualityVariant current{QStringLiteral("480p"), QStringLiteral("c")};
    const QualityVariant explicitOption{QStringLiteral("1080p"), QStringLiteral("e")};
    EXPECT_EQ(QualityChoice::wantedQualityLabel(explicitOption, QStringLiteral("720p"), current),
              QStringLiteral("1080p"));
    EXPECT_EQ(QualityChoice::wantedQualityLabel(std::nullopt, QStringLiteral("720p"), current), QStringLiteral("720p"));
    EXPECT_EQ(QualityChoice::wantedQualityLabel(std::nullopt, QString(), current), QStringLiteral("480p"));
    EXPECT_EQ(QualityChoice::wantedQualityLabel(std::nullopt, QString(), std::nullopt), QString());

    // With the setting "auto" an explicit option still wins.
    const auto options = optionsOf({"Авто", "1080p", "480p"});
    const QString wanted = QualityChoice::wantedQualityLabel(explicitOption, QString(), std::nullopt);
    EXPECT_FALSE(QualityChoice::isAutoQualityRequest(wanted, explicitOption, QStringLiteral("auto")));
    EXPECT_EQ(QualityChoice::chooseQuality(options, wanted, QStringLiteral("auto"))->label, QStringLiteral("1080p"));
    // An unknown wanted label falls back to the setting's choice.
    EXPECT_EQ(QualityChoice::chooseQuality(options, QStringLiteral("2160p"), QStringLiteral("720"))->label,
              QStringLiteral("480p"));

    EXPECT_EQ(QualityChoice::playUrlFor(QualityVariant{QStringLiteral("x"), QStringLiteral("q")}, QStringLiteral("s")),
              QStringLiteral("q"));
    EXPECT_EQ(QualityChoice::playUrlFor(QualityVariant{QStringLiteral("x"), QStringLiteral(" ")}, QStringLiteral("s")),
              QStringLiteral("s"));
    EXPECT_EQ(QualityChoice::playUrlFor(std::nullopt, QStringLiteral("s")), QStringLiteral("s"));
}
