#include "kodik_test_support.h"

#include "player/kodik/page/kodik_player_page.h"
#include "support/kodik_page_harness.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvinel::KodikPlayerPageInputs;
using quorvinel::kodikPlayerPageHtml;
using quorvinel::test::KodikPageHarness;

namespace {

const QUrl kWrapperUrl = quorvinel::test::kKodikWrapperUrl;

class KodikPageHarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::test::useTestKodikSettings();
        page.installVirtualClock();
        page.installRecorder();
    }

    KodikPageHarness page;
};

TEST_F(KodikPageHarnessTest, TimersWaitForTheVirtualClock) {
    const QString html = R"(<!DOCTYPE html><html><body><script>
window.fired = [];
var start = Date.now();
var startPerf = performance.now();
setTimeout(function () { fired.push("hold:" + (Date.now() - start) + ":" + Math.round(performance.now() - startPerf)); }, 24000);
setTimeout(function (x) { fired.push("short:" + x); }, 100, "arg");
var every = setInterval(function () { fired.push("tick"); }, 1000);
setTimeout(function () { clearInterval(every); }, 3500);
var dropped = setTimeout(function () { fired.push("dropped"); }, 50);
clearTimeout(dropped);
window.QuorvinelKodik.postMessage(JSON.stringify({ key: "kodik_player_play", value: {} }));
</script></body></html>)";
    ASSERT_TRUE(page.loadPage(html, kWrapperUrl));
    EXPECT_EQ(page.run("fired.join(',')").toString(), "");
    page.advance(100ms);
    EXPECT_EQ(page.run("fired.join(',')").toString(), "short:arg");
    page.advance(24s);
    EXPECT_EQ(page.run("fired.join(',')").toString(), "short:arg,tick,tick,tick,hold:24000:24000");
    EXPECT_EQ(page.run("window.__qvClock.pending()").toInt(), 0);
    EXPECT_EQ(page.recorded(), QStringList{R"({"key":"kodik_player_play","value":{}})"});
    EXPECT_TRUE(page.scriptErrors.isEmpty()) << page.scriptErrors.join('\n').toStdString();
}

TEST_F(KodikPageHarnessTest, LoadsThePlayerPage) {
    KodikPlayerPageInputs inputs;
    inputs.playerUrl = "http://player.kodik-standin.localhost:9/serial/1/h/720p?uid=qv0001";
    inputs.initialVolume = 0.35;
    ASSERT_TRUE(page.loadPage(kodikPlayerPageHtml(inputs), kWrapperUrl));
    EXPECT_EQ(page.run("document.getElementById('kodik').getAttribute('allow')").toString(),
              "autoplay *; fullscreen *");
    EXPECT_EQ(page.run("document.getElementById('kodik').src").toString(), inputs.playerUrl);
    EXPECT_TRUE(page.run("document.getElementById('kodik').hasAttribute('allowfullscreen')").toBool());
    EXPECT_TRUE(page.scriptErrors.isEmpty()) << page.scriptErrors.join('\n').toStdString();
}

TEST_F(KodikPageHarnessTest, PageErrorsAreKept) {
    ASSERT_TRUE(page.loadPage("<html><body><script>setTimeout(function () { throw new Error('late'); }, 10);"
                              "throw new Error('boom');</script></body></html>",
                              kWrapperUrl));
    page.advance(20ms);
    ASSERT_EQ(page.scriptErrors.size(), 2) << page.consoleMessages.join('\n').toStdString();
    EXPECT_TRUE(page.scriptErrors[0].contains("boom"));
    EXPECT_TRUE(page.scriptErrors[1].contains("late"));
}

}  // namespace
