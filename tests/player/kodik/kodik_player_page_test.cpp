#include "kodik_test_support.h"

#include "player/kodik/kodik_player_url_rules.h"
#include "player/kodik/page/kodik_frame_bridge.h"
#include "player/kodik/page/kodik_player_page.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using quorvinel::isAllowedKodikFrameUrl;
using quorvinel::Json;
using quorvinel::KodikPlayerPageInputs;
using quorvinel::KodikPlayerScreenArguments;
using quorvinel::kodikPlayerPageHtml;
using quorvinel::kodikScriptJson;
using quorvinel::parseJson;

namespace {

class KodikPlayerPageTest : public ::testing::Test {
protected:
    void SetUp() override { quorvinel::test::useTestKodikSettings(); }
};

// The literal `name` of the page script, as written.
QString literal(const QString& html, const QString& name) {
    const QRegularExpression pattern("\\nvar " + name + " = ([^\\n]*);\\n");
    const auto match = pattern.match(html);
    return match.hasMatch() ? match.captured(1) : QString("<missing>");
}

QString frameTag(const QString& html) {
    const QRegularExpression pattern("<iframe [^>]*></iframe>");
    return pattern.match(html).captured(0);
}

QString scriptText(const QString& html) {
    const qsizetype start = html.indexOf("<script>");
    const qsizetype end = html.lastIndexOf("</script>");
    return start < 0 || end < 0 ? QString() : html.mid(start + 8, end - start - 8);
}

using KodikPlayerPageLiterals = KodikPlayerPageTest;

TEST_F(KodikPlayerPageLiterals, FromTheScreenArguments) {
    struct Case {
        bool lock;
        bool restart;
        std::optional<qint64> start, episode, translationId;
        const char* translationTitle;
        // disableTranslationUrlFallback, windowsEpisodeHandledByUrl,
        // windowsNeedsResumeSeek, windowsNeedsAutoplayHold
        const char* expected;
    };
    const Case cases[] = {
        {true, false, {}, {}, {}, "", "false false false false"},
        {true, false, 40, 3, 610, "Studio", "false true true true"},
        {true, true, 40, 3, 610, "", "false true false false"},
        {false, false, 2, 1, {}, "", "true true false false"},   // 2 s is no position
        {false, false, {}, 0, 610, "", "true false false true"},  // a preferred voice-over holds autoplay
        {false, false, {}, {}, {}, "  Studio ", "true false false true"},
        {false, false, {}, {}, {}, "   ", "true false false false"},
    };
    for (const Case& c : cases) {
        KodikPlayerScreenArguments arguments;
        arguments.lockTranslation = c.lock;
        arguments.startFromBeginning = c.restart;
        arguments.startPositionSeconds = c.start;
        arguments.episode = c.episode;
        arguments.translationId = c.translationId;
        arguments.translationTitle = c.translationTitle;
        const QString html =
            kodikPlayerPageHtml(KodikPlayerPageInputs::of(arguments, "https://kodik-player.invalid/p", 1.0));
        const QString got = QStringList{literal(html, "disableTranslationUrlFallback"),
                                        literal(html, "windowsEpisodeHandledByUrl"),
                                        literal(html, "windowsNeedsResumeSeek"),
                                        literal(html, "windowsNeedsAutoplayHold")}
                                .join(' ');
        EXPECT_EQ(got, c.expected) << c.lock << c.restart << c.start.value_or(-1);
        EXPECT_EQ(literal(html, "hostControlsKodikHotkeys"), "true");
        EXPECT_EQ(literal(html, "hideNativeKodikControls"), "true");
    }
}

TEST_F(KodikPlayerPageLiterals, VolumeWithThreeDecimalsEverywhere) {
    struct Case {
        double volume;
        const char* text;
    };
    const Case cases[] = {{0.35, "0.350"}, {1.0, "1.000"}, {0.0, "0.000"}, {1.7, "1.000"}, {-2, "0.000"},
                          {0.0004, "0.000"}, {std::nan(""), "1.000"}};
    for (const Case& c : cases) {
        KodikPlayerPageInputs inputs;
        inputs.playerUrl = "https://kodik-player.invalid/p";
        inputs.initialVolume = c.volume;
        const QString script = scriptText(kodikPlayerPageHtml(inputs));
        EXPECT_FALSE(script.contains(quorvinel::kKodikVolumeToken));
        EXPECT_GE(script.count(c.text), 3) << c.volume;
        EXPECT_TRUE(script.contains(QString("volume: %1,").arg(c.text))) << c.volume;
    }
}

TEST_F(KodikPlayerPageLiterals, AllowedPlayerDomains) {
    KodikPlayerPageInputs inputs;
    inputs.playerUrl = "https://kodik-player.invalid/p";
    EXPECT_EQ(literal(kodikPlayerPageHtml(inputs), "allowedPlayerDomains"),
              R"(["kodik-player.invalid","kodik-standin.localhost"])");
    // A domain cannot end the script element.
    inputs.allowedPlayerDomains = {" Kodik.Example ", "", "</script><b>"};
    EXPECT_EQ(literal(kodikPlayerPageHtml(inputs), "allowedPlayerDomains"),
              R"(["kodik.example","\u003c/script\u003e\u003cb\u003e"])");
}

TEST_F(KodikPlayerPageLiterals, PlayerUrlCannotLeaveItsLiteral) {
    KodikPlayerPageInputs inputs;
    inputs.playerUrl = QString("https://kodik-player.invalid/p?a=\"</script><b>&x=1") + QChar(0x2028) +
                       QChar(0x2029) + "'/";
    const QString html = kodikPlayerPageHtml(inputs);
    const QString written = literal(html, "playerUrl");
    for (const char* raw : {"<", ">", "&"}) EXPECT_FALSE(written.contains(raw)) << raw;
    EXPECT_FALSE(written.contains(QChar(0x2028)));
    EXPECT_FALSE(written.contains(QChar(0x2029)));
    // Still the same text once read as a JSON literal.
    EXPECT_EQ(parseJson(written), Json(inputs.playerUrl.toStdString()));
    EXPECT_EQ(html.count("</script>"), 1);
    EXPECT_EQ(kodikScriptJson(Json("a<b>&")), R"("a\u003cb\u003e\u0026")");
}

using KodikPlayerPageDocument = KodikPlayerPageTest;

TEST_F(KodikPlayerPageDocument, TheFrameAndItsAttributes) {
    KodikPlayerPageInputs inputs;
    inputs.playerUrl = "https://kodik-player.invalid/p?a=1&b=\"x\"<y>'/";
    const QString html = kodikPlayerPageHtml(inputs);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains(
        "content=\"width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no\""));
    EXPECT_TRUE(html.contains("<body tabindex=\"0\">"));
    EXPECT_EQ(frameTag(html),
              "<iframe id=\"kodik\" tabindex=\"0\" "
              "src=\"https://kodik-player.invalid/p?a=1&amp;b=&quot;x&quot;&lt;y&gt;'/\" "
              "allowfullscreen allow=\"autoplay *; fullscreen *\"></iframe>");
    // The script follows the frame, inside one self-invoking function.
    const QString script = scriptText(html);
    EXPECT_GT(html.indexOf("<script>"), html.indexOf("</iframe>"));
    EXPECT_TRUE(script.startsWith("\n(function () {\nvar playerUrl = "));
    EXPECT_TRUE(script.endsWith("})();\n"));
    EXPECT_TRUE(script.contains("var progressState = {"));
}

TEST_F(KodikPlayerPageDocument, FramedUrls) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://kodik-player.invalid/serial/1/h/720p?uid=a", true},
        {"https://aniqit.kodik-player.invalid/seria/1", true},
        {"HTTPS://KODIK-PLAYER.INVALID/p", true},
        {"http://player.kodik-standin.localhost:8123/serial/1", true},  // plain http only on *.localhost
        {"http://kodik-player.invalid/p", false},
        {"https://kodik-player.invalid.evil.example/p", false},
        {"https://evilkodik-player.invalid/p", false},
        {"https://127.0.0.1/p", false},
        {"javascript:alert(1)//", false},
        {"javascript:alert(1)//?uid=qv0001&hide_share=true", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>", false},
        {"//kodik-player.invalid/p", false},
        {"", false},
        {"not a link", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isAllowedKodikFrameUrl(c.url), c.allowed) << c.url;
}

// The frame bridge's head: the screen's values as literals that no value
// can break out of.
TEST(KodikFrameBridgeScript, WritesItsInputsAsLiterals) {
    struct Case {
        std::optional<qint64> id;
        QString title;
        bool tv;
        QStringList head;
    };
    const Case cases[] = {
        {611, "  Студия  ", true,
         {"var targetTranslationIdText = \"611\";", "var targetTranslationTitleText = \"Студия\";",
          "var hideNativeKodikControls = true;"}},
        {0, "", false, {"var targetTranslationIdText = \"\";", "var hideNativeKodikControls = false;"}},
        {std::nullopt, "</script>\u2028\"x", false,
         {"var targetTranslationIdText = \"\";",
          "var targetTranslationTitleText = \"\\u003c/script\\u003e\\u2028\\\"x\";"}},
    };
    for (const Case& c : cases) {
        quorvinel::KodikFrameBridgeInputs inputs;
        inputs.translationId = c.id;
        inputs.translationTitle = c.title;
        inputs.hideNativeControls = c.tv;
        inputs.savedSnapshot = "  {\"local\": {}}\n";
        inputs.restoreKey = " voice_restore_7_1 ";
        inputs.hostFragments = {" Kodik-Player.invalid ", ""};
        inputs.wrapperHostLabel = "kodik-wrapper";
        const QString script = quorvinel::kodikFrameBridgeScript(inputs);
        for (const QString& line : c.head) EXPECT_TRUE(script.contains(line + "\n")) << line.toStdString();
        EXPECT_TRUE(script.contains("var savedSnapshotText = \"{\\\"local\\\": {}}\";\n"));
        EXPECT_TRUE(script.contains("var restoreSessionKey = \"voice_restore_7_1\";\n"));
        EXPECT_TRUE(script.contains("var kodikHostFragments = [\"kodik-player.invalid\"];\n"));
        EXPECT_TRUE(script.contains("__quorvinelKodikStorageBridgeInstalled"));
        EXPECT_TRUE(script.endsWith("})();\n"));
    }
}

}  // namespace
