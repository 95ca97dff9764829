#include "support/fake_kodik_web_host.h"

#include "core/async/clock.h"

#include <QPointer>

namespace quorvinel::test {

QStringList FakeKodikWebHost::scripts() const {
    QStringList out;
    for (const Call& call : calls) out << call.script;
    return out;
}

QStringList FakeKodikWebHost::scriptsWith(const QString& fragment) const {
    QStringList out;
    for (const Call& call : calls) {
        if (call.script.contains(fragment)) out << call.script;
    }
    return out;
}

void FakeKodikWebHost::crash() {
    abandonPendingScripts();
    emit loading(LoadState::Failed, QStringLiteral("RenderProcessGone"));
}

void FakeKodikWebHost::evaluateScript(ScriptId id, const QString& script) {
    calls.append({script, clock::steadyNow()});
    Reply reply = defaultReply;
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
        if (!script.contains(it->fragment)) continue;
        reply = it->reply;
        if (it->once) rules_.erase(it);
        break;
    }
    if (reply.kind == Reply::Kind::Never) return;
    if (reply.delay.count() <= 0) {
        answer(id, reply);
        return;
    }
    QPointer<FakeKodikWebHost> self(this);
    Clock::current().startTimer(reply.delay, false, [self, id, reply] {
        if (self) self->answer(id, reply);
    });
}

void FakeKodikWebHost::answer(ScriptId id, const Reply& reply) {
    if (reply.kind == Reply::Kind::Error) {
        failScript(id, reply.error);
    } else {
        finishScript(id, reply.value);
    }
}

Task<void> FakeKodikWebHost::startLoadHtml(const QString& html, const QUrl& baseUrl) {
    loads.append({html, baseUrl});
    if (!silentLoads) emit loading(LoadState::Completed, QString());
    return Task<void>::ready();
}

Task<void> FakeKodikWebHost::startNavigate(const QUrl& url) {
    loads.append({QString(), url});
    emit loading(LoadState::Completed, QString());
    return Task<void>::ready();
}

Task<void> FakeKodikWebHost::addDocumentScript(const QString& script) {
    documentScripts << script;
    return Task<void>::ready();
}

Task<void> FakeKodikWebHost::addFrameScript(const QString& script, const QStringList& domains) {
    frameScripts.append({script, domains});
    return Task<void>::ready();
}

}  // namespace quorvinel::test
