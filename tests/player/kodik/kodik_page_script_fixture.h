#pragma once

// The voice-over player page on the real web engine with its clock in the
// test's hands, framing the stand-in player with its own events kept back:
// the tables read what the page sends the player and what it posts to the
// app.

#include "kodik_test_support.h"

#include "player/kodik/page/kodik_player_page.h"
#include "player_stand_in.h"
#include "support/kodik_page_harness.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <gtest/gtest.h>

namespace kodik_page_test {

using namespace std::chrono_literals;
using quorvinel::KodikPlayerPageInputs;
using quorvinel::kodikPlayerPageHtml;
using quorvinel::test::KodikPageHarness;
using quorvinel::test::spinUntil;

inline const QUrl kScriptWrapperUrl = quorvinel::test::kKodikWrapperUrl;

// Counts the frame's loads in the page: the listener runs before the page
// script's own one on the frame element.
inline constexpr char kFrameLoadCounter[] = R"JS(window.__qvFrameLoads = 0;
document.addEventListener("load", function (e) {
  if (e.target && e.target.id === "kodik") window.__qvFrameLoads++;
}, true);)JS";

struct FrameMessage {
    QString origin;
    QJsonValue data;
};

class KodikPageScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::test::useTestKodikSettings();
        // The stand-in player keeps its own events back: the tables read only
        // what the page sends it and what the page posts to the app.
        player.setSwitch("quiet");
        ASSERT_TRUE(player.listen());
        page.installVirtualClock();
        page.installRecorder();
        QWebEngineScript counter;
        counter.setName("quorvinel-frame-load-counter");
        counter.setSourceCode(kFrameLoadCounter);
        counter.setInjectionPoint(QWebEngineScript::DocumentCreation);
        counter.setWorldId(QWebEngineScript::MainWorld);
        counter.setRunsOnSubFrames(false);
        page.scripts().insert(counter);
    }

    void TearDown() override {
        EXPECT_TRUE(page.scriptErrors.isEmpty()) << page.scriptErrors.join('\n').toStdString();
    }

    QString playerUrl(const QString& extra = {}) const {
        return player.playerUrl(QStringLiteral("/serial/1/h/720p?uid=qv0001") + extra);
    }

    KodikPlayerPageInputs inputs(const QString& extra = {}) const {
        KodikPlayerPageInputs made;
        made.playerUrl = playerUrl(extra);
        made.initialVolume = 0.35;
        return made;
    }

    // Loads the page and waits for the frame's first load.
    void open(const KodikPlayerPageInputs& made, const QUrl& base = kScriptWrapperUrl) {
        ASSERT_TRUE(page.loadPage(kodikPlayerPageHtml(made), base));
        ASSERT_TRUE(waitForFrameLoads(1));
    }

    bool waitForFrameLoads(int count) {
        return spinUntil([&] { return page.run("window.__qvFrameLoads").toInt() >= count; }, 20s);
    }
    int frameLoads() { return page.run("window.__qvFrameLoads").toInt(); }

    // Messages the player frame received, in order; a marker sent last makes
    // sure every earlier one has arrived.
    QList<FrameMessage> frameMessages() {
        const int marker = ++markers_;
        page.run(QStringLiteral("document.getElementById('kodik').contentWindow.postMessage("
                                "{key: 'qv_marker', value: %1}, '*')")
                     .arg(marker));
        QList<FrameMessage> messages;
        spinUntil(
            [&] {
                messages.clear();
                bool seen = false;
                for (const standin::PlayerMessage& received : player.messages()) {
                    const QJsonObject data = received.data.toObject();
                    if (data["key"].toString() == "qv_marker") {
                        if (data["value"].toInt() == marker) seen = true;
                        continue;
                    }
                    messages.append({received.origin, received.data});
                }
                return seen;
            },
            20s);
        return messages;
    }

    // The player commands received since the last call, as "method" or
    // "method:seconds/volume".
    QStringList commands() {
        const QList<FrameMessage> all = frameMessages();
        QStringList out;
        for (qsizetype i = commandsSeen_; i < all.size(); ++i) {
            const QJsonObject message = all[i].data.toObject();
            if (message["key"].toString() != "kodik_player_api") continue;
            const QJsonObject value = message["value"].toObject();
            QString text = value["method"].toString();
            if (value.contains("seconds")) text += ":" + QString::number(value["seconds"].toDouble());
            if (value.contains("volume")) text += ":" + QString::number(value["volume"].toDouble());
            out << text;
        }
        commandsSeen_ = all.size();
        return out;
    }

    QJsonObject state() {
        return QJsonDocument::fromJson(page.run("window.__kodikGetProgressState()").toString().toUtf8()).object();
    }

    QString frameSrc() { return page.run("document.getElementById('kodik').getAttribute('src')").toString(); }

    // Posts a message to the page as a player frame on an allowed host would.
    void post(const QString& jsValue) {
        page.run(QStringLiteral("window.postMessage(%1, '*')").arg(jsValue));
        page.run("0");  // lets the message task run
    }

    QList<QJsonObject> recordedMessages() {
        QList<QJsonObject> out;
        for (const QString& text : page.recorded()) out << QJsonDocument::fromJson(text.toUtf8()).object();
        return out;
    }

    QStringList recordedKeys() {
        QStringList keys;
        for (const QJsonObject& message : recordedMessages()) keys << message["key"].toString();
        return keys;
    }

    QList<QUrlQuery> frameRequests() {
        QList<QUrlQuery> out;
        for (const standin::PlayerPageRequest& request : player.pageRequests()) out << request.query;
        return out;
    }

    standin::PlayerStandIn player;
    KodikPageHarness page;

private:
    int markers_ = 0;
    qsizetype commandsSeen_ = 0;
};

inline int countOf(const QStringList& list, const QString& item) { return static_cast<int>(list.count(item)); }

}  // namespace kodik_page_test
