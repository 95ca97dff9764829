#pragma once

#include "player/kodik/web/kodik_web_host.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <vector>

namespace quorvinel::test {

// A web host without a web engine: it records every script, load and
// document script, and answers scripts as the test says: with a value (as a
// web engine hands it over, then turned into JSON text by the host), after
// a delay on the app clock, with an error, or never. Messages and loading
// states are sent from the test.
//
// Make the FakeClock before the host, so the clock outlives its timers.
class FakeKodikWebHost final : public KodikWebHost {
    Q_OBJECT

public:
    // A page that never reports its navigation (the view falls back on its timer).
    bool silentLoads = false;

    struct Reply {
        enum class Kind { Value, Error, Never };
        Kind kind = Kind::Value;
        QVariant value;  // invalid: the script gave undefined
        std::chrono::milliseconds delay{0};
        QString error;

        static Reply of(QVariant value, std::chrono::milliseconds delay = {}) {
            return {Kind::Value, std::move(value), delay, {}};
        }
        static Reply failing(QString error = QStringLiteral("ReferenceError"),
                             std::chrono::milliseconds delay = {}) {
            return {Kind::Error, {}, delay, std::move(error)};
        }
        static Reply never() { return {Kind::Never, {}, {}, {}}; }
    };

    struct Call {
        QString script;
        std::chrono::steady_clock::time_point at;  // app clock time it was sent
    };

    struct Load {
        QString html;  // empty for a navigation
        QUrl url;      // the base URL of an HTML load, or the navigation's target
    };

    explicit FakeKodikWebHost(QObject* parent = nullptr) : KodikWebHost(parent) {}

    // Scripts containing `fragment` get `reply`: every time, or only the next
    // time. Rules given once win over lasting ones; the first match counts.
    void reply(const QString& fragment, Reply reply) { rules_.push_back({fragment, std::move(reply), false}); }
    void replyOnce(const QString& fragment, Reply reply) {
        rules_.insert(rules_.begin(), {fragment, std::move(reply), true});
    }
    // Drops the rules given for `fragment`.
    void forgetReplies(const QString& fragment) {
        std::erase_if(rules_, [&](const Rule& rule) { return rule.fragment == fragment; });
    }
    // What a script without a matching rule gets.
    Reply defaultReply = Reply::of(QVariant());

    QList<Call> calls;
    QList<Load> loads;
    QStringList documentScripts;
    struct FrameScript {
        QString script;
        QStringList domains;
    };
    QList<FrameScript> frameScripts;
    QList<QObject*> surfaces;
    int nudges = 0;
    // What takeUserActivation answers, each taken once.
    int userActivations = 0;

    QStringList scripts() const;
    // Scripts containing `fragment`, in order.
    QStringList scriptsWith(const QString& fragment) const;

    // The page posts `text`.
    void postFromPage(const QString& text) { emit message(text); }
    // The page's renderer dies: waiting scripts give none.
    void crash();
    // The view reports a load state.
    void reportLoading(LoadState state, const QString& errorName = {}) { emit loading(state, errorName); }
    // The view refused a navigation towards `url`.
    void refuse(const QUrl& url) { emit outsideUrl(url); }

    Task<void> addFrameScript(const QString& script, const QStringList& domains) override;
    void attachSurface(QObject* surface) override { surfaces.append(surface); }
    void nudgeGeometry() override { ++nudges; }
    bool takeUserActivation() override {
        if (userActivations <= 0) return false;
        --userActivations;
        return true;
    }

protected:
    void evaluateScript(ScriptId id, const QString& script) override;
    Task<void> startLoadHtml(const QString& html, const QUrl& baseUrl) override;
    Task<void> startNavigate(const QUrl& url) override;
    Task<void> addDocumentScript(const QString& script) override;

private:
    struct Rule {
        QString fragment;
        Reply reply;
        bool once;
    };
    void answer(ScriptId id, const Reply& reply);

    std::vector<Rule> rules_;
};

}  // namespace quorvinel::test
