#include "kodik_page_script_fixture.h"

#include <algorithm>

using namespace kodik_page_test;

// The page's restore of the saved voice-over and position: the initial
// resume the screen asks for, the rule that keeps the player's first
// voice-over reports out, and the resume after a voice-over switch inside
// the player.
namespace {

class KodikPageRestore : public KodikPageScriptTest {
protected:
    // The page of a saved position: the player opens at it, and plays only
    // once it stands there.
    KodikPlayerPageInputs resumeInputs() const {
        KodikPlayerPageInputs made = inputs("&start_from=40");
        made.disableTranslationUrlFallback = true;
        made.windowsNeedsResumeSeek = true;
        made.windowsNeedsAutoplayHold = true;
        return made;
    }

    void reportVoice(int id) {
        post(QStringLiteral("{key: 'kodik_player_current_episode', value: {episode: 1, season: 1,"
                            " translation: {id: %1, title: 'voice %1'}}}")
                 .arg(id));
    }
    void reportTime(int seconds) {
        post(QStringLiteral("{key: 'kodik_player_time_update', value: %1}").arg(seconds));
    }
    void gesture(const QString& value) { post("{key: 'quorvinel_kodik_user_gesture', value: " + value + "}"); }

    // The manual seeks the frame was sent, as "generation:seconds:play".
    QStringList manualSeeks() {
        QStringList out;
        for (const FrameMessage& message : frameMessages()) {
            const QJsonObject data = message.data.toObject();
            if (data["key"].toString() != "quorvinel_kodik_manual_seek") continue;
            const QJsonObject value = data["value"].toObject();
            out << QStringLiteral("%1:%2:%3")
                       .arg(value["generation"].toInt())
                       .arg(value["seconds"].toInt())
                       .arg(value["play"].toBool() ? "play" : "pause");
        }
        return out;
    }
};

TEST_F(KodikPageRestore, ASavedPositionHoldsPlayUntilThePlayerStandsThere) {
    struct Case {
        const char* name;
        int reachedAtMs;  // when the player reports 40 s; 0: never
        int playAtMs;     // the first step in which "play" goes out
        bool reportsStart = true;  // the player says it stands at 0:00
    };
    // A player that says nothing is not taken to stand at the saved second:
    // it is sent there, and plays only once it says so or the wait is over.
    const Case cases[] = {
        {"the player gets there", 6000, 6400},
        {"the player never gets there", 0, 23400},
        {"the player says nothing", 0, 23400, false},
    };
    // Steps of the clock, in ms after the call: the hold pauses and the
    // moments the cases look at.
    const QList<int> holdPauses{160, 420, 820, 1400, 2300, 3400, 4700, 6100, 8000, 10000, 12500, 15000, 18000, 21500};
    QList<int> steps = holdPauses;
    steps << 6000 << 6400 << 22900 << 23400;
    std::sort(steps.begin(), steps.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(resumeInputs());
        commands();
        ASSERT_TRUE(page.run("window.__kodikApplyInitialResume({seconds: 40.4, episode: 1, translationId: 610})").toBool());
        EXPECT_TRUE(state()["restorePending"].toBool());
        // The player starts on the saved voice-over, at 0:00.
        reportVoice(610);
        if (c.reportsStart) reportTime(0);
        int at = 0;
        bool played = false;
        bool seeked = false;
        for (const int step : steps) {
            page.advance(std::chrono::milliseconds(step - at));
            at = step;
            if (at == c.reachedAtMs) reportTime(40);
            const QStringList sent = commands();
            if (at <= 2000) EXPECT_FALSE(sent.contains("seek:40")) << at;
            seeked = seeked || sent.contains("seek:40");
            if (!played && sent.contains("play")) {
                EXPECT_EQ(at, c.playAtMs);
                played = true;
            }
            if (!played && holdPauses.contains(at)) {
                EXPECT_TRUE(sent.contains("pause")) << at << " " << sent.join(',').toStdString();
            }
        }
        EXPECT_TRUE(seeked);
        EXPECT_TRUE(played);
        EXPECT_FALSE(state()["restorePending"].toBool());
        page.scriptErrors.clear();
    }
}

TEST_F(KodikPageRestore, TheTargetAndItsMatch) {
    struct Case {
        const char* payload;
        double reported;  // the player's time after the call
        bool pending;     // still restoring right after the first seek
    };
    const Case cases[] = {
        {"{reset: 'true', seconds: 300, translationId: 610}", 3, false},
        {"{reset: true, seconds: 300, translationId: 610}", 4, true},
        {"{seconds: 2, translationId: 610}", 200, false},
        {"{seconds: 100, translationId: 610}", 108, false},
        {"{seconds: 100, translationId: 610}", 109.6, true},
        {"{seconds: 100, translationId: 610}", 96, false},
        {"{seconds: 100, translationId: 610}", 95, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.payload << " at " << c.reported);
        KodikPlayerPageInputs made = inputs();
        made.disableTranslationUrlFallback = true;
        open(made);
        ASSERT_TRUE(page.run(QStringLiteral("window.__kodikApplyInitialResume(%1)").arg(c.payload)).toBool());
        reportVoice(610);
        post(QStringLiteral("{key: 'kodik_player_time_update', value: %1}").arg(c.reported));
        // Between the tick that seeks (at 250 ms) and the next one.
        page.advance(300ms);
        EXPECT_EQ(state()["restorePending"].toBool(), c.pending);
    }
}

TEST_F(KodikPageRestore, EarlyReportsOfAnotherVoiceOverAreKeptOut) {
    struct Case {
        const char* name;
        bool fallbackDisabled;
        bool target;
        int reportAtMs;
        bool gestureFirst;
        int expected;
    };
    const Case cases[] = {
        {"3 s after the start", true, true, 3000, false, 610},
        {"15 s after the start", true, true, 15000, false, 611},
        {"after a gesture and an earlier report", true, true, 3000, true, 611},
        {"a locked voice-over", false, true, 3000, false, 611},
        {"no target", true, false, 3000, false, 611},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KodikPlayerPageInputs made = inputs();
        made.disableTranslationUrlFallback = c.fallbackDisabled;
        open(made);
        page.run(c.target ? "window.__kodikApplyInitialResume({translationId: 610, translationTitle: 'voice 610'})"
                          : "window.__kodikApplyInitialResume({})");
        page.advance(std::chrono::milliseconds(c.reportAtMs - 500));
        if (c.gestureFirst) {
            gesture("{x: 900, y: 500, type: 'click', text: ''}");
            reportVoice(612);
        }
        page.advance(500ms);
        reportVoice(611);
        EXPECT_EQ(state()["translationId"].toInt(), c.expected);
    }
}

TEST_F(KodikPageRestore, AVoiceOverSwitchInThePlayerComesBackToThePosition) {
    struct Case {
        const char* name;
        const char* gesture;
        bool byVoiceReport;  // else the player's time drops to 0
        bool resumes;
    };
    const Case cases[] = {
        {"a click by the selector, then 0:00", "{x: 300, y: 100, type: 'click', text: ''}", false, true},
        {"a click on a voice-over's name", "{x: 200, y: 180, type: 'click', text: 'Субтитры Стенд'}", false, true},
        {"a click on the episode list", "{x: 200, y: 180, type: 'click', text: 'Серия 2'}", false, false},
        {"a click far right", "{x: 700, y: 100, type: 'click', text: ''}", false, false},
        {"a click low on the picture", "{x: 300, y: 400, type: 'click', text: ''}", false, false},
        {"any gesture, then another voice-over", "{x: 900, y: 500, type: 'click', text: ''}", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KodikPlayerPageInputs made = inputs();
        made.disableTranslationUrlFallback = true;
        open(made);
        reportVoice(610);
        post("{key: 'kodik_player_duration_update', value: 1400}");
        reportTime(600);
        page.advance(1000ms);
        gesture(c.gesture);
        page.advance(1000ms);
        commands();
        // The player starts the episode again, or first says so by its new
        // voice-over.
        if (c.byVoiceReport) reportVoice(611);
        reportTime(0);
        EXPECT_EQ(state()["restorePending"].toBool(), c.resumes);
        page.advance(1500ms);
        const QStringList sent = commands();
        EXPECT_EQ(sent.contains("seek:600"), c.resumes) << sent.join(',').toStdString();
        if (!c.resumes) continue;
        // The player gets there: it plays on, as it did, and the frame's
        // own seek lands it.
        reportTime(600);
        page.advance(500ms);
        EXPECT_FALSE(state()["restorePending"].toBool());
        EXPECT_TRUE(commands().contains("play"));
        EXPECT_TRUE(manualSeeks().contains("1:600:play")) << manualSeeks().join(',').toStdString();
    }
}

TEST_F(KodikPageRestore, ANearbySecondResumeKeepsTheRunningOne) {
    struct Case {
        int secondTarget;
        QString lastSeek;  // the generation and target of the last manual seek
    };
    const Case cases[] = {{602, "1:600"}, {610, "2:610"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondTarget);
        KodikPlayerPageInputs made = inputs();
        made.disableTranslationUrlFallback = true;
        open(made);
        // A saved voice-over: a gesture in the player then ends the
        // restore's hold on new gestures.
        page.run("window.__kodikApplyInitialResume({translationId: 610})");
        reportVoice(610);
        page.advance(15000ms);
        reportTime(600);
        gesture("{x: 300, y: 100, type: 'click', text: ''}");
        reportTime(0);
        page.advance(1000ms);
        ASSERT_TRUE(state()["restorePending"].toBool());
        // Still running: two gestures (the first clears the pending flag),
        // at the second target, then the time drops again.
        gesture("{x: 300, y: 100, type: 'click', text: ''}");
        reportTime(c.secondTarget);
        gesture("{x: 300, y: 100, type: 'click', text: ''}");
        reportTime(0);
        page.advance(1500ms);
        const QStringList seeks = manualSeeks();
        ASSERT_FALSE(seeks.isEmpty());
        EXPECT_EQ(seeks.last().section(':', 0, 1), c.lastSeek) << seeks.join(',').toStdString();
    }
}

}  // namespace
