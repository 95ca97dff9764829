#include "core/net/system_proxy_cache.h"

#include "core/net/server_mirrors.h"

#include <QThreadPool>
#include <QUrl>

namespace quorvinel {

struct SystemProxyCache::State {
    QMutex mutex;
    QWaitCondition startAnswered;
    QHash<QString, QList<QNetworkProxy>> byHost;
    QHash<QString, QList<QNetworkProxy>> byScheme;  // what a new host starts with
    QSet<QString> reading;
    int startReads = 0;
};

namespace {

// Web sockets go the way of their web scheme; other sockets the secure way.
QString schemeOf(const QNetworkProxyQuery& query) {
    const QString tag = query.protocolTag().toLower();
    if (tag == u"http" || tag == u"ws") return QStringLiteral("http");
    return QStringLiteral("https");
}

// Threads of their own: the shared pool may be busy decoding pictures while
// the first requests wait for the start answers.
QThreadPool& lookups() {
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(2);
        return threads;
    }();
    return *pool;
}

}  // namespace

SystemProxyCache::SystemProxyCache(Lookup lookup, Worker worker)
    : lookup_(lookup ? std::move(lookup)
                     : Lookup([](const QNetworkProxyQuery& query) { return systemProxyForQuery(query); })),
      worker_(worker ? std::move(worker) : Worker([](std::function<void()> job) { lookups().start(std::move(job)); })),
      state_(std::make_shared<State>()) {}

SystemProxyCache::~SystemProxyCache() = default;

void SystemProxyCache::install() {
    auto* cache = new SystemProxyCache;
    // Qt owns the factory from here on.
    setApplicationProxyFactory(cache);
    cache->readStartAnswers();
}

QString SystemProxyCache::keyOf(const QNetworkProxyQuery& query) {
    return query.protocolTag().toLower() + u'|' + query.peerHostName().toLower() + u'|' +
           QString::number(query.peerPort());
}

void SystemProxyCache::readStartAnswers() {
    // The first requests go to the primary API host: its answers are the
    // ones every new host starts with.
    QUrl primary(ServerMirrors::primaryApiBase());
    if (!primary.isValid() || primary.host().isEmpty()) primary = QUrl(QStringLiteral("https://localhost/"));
    for (const QString& scheme : {QStringLiteral("https"), QStringLiteral("http")}) {
        QUrl url = primary;
        url.setScheme(scheme);
        url.setPort(-1);
        const QNetworkProxyQuery query(url);
        {
            QMutexLocker lock(&state_->mutex);
            ++state_->startReads;
            state_->reading.insert(keyOf(query));
        }
        worker_([state = state_, lookup = lookup_, query, scheme, key = keyOf(query)] {
            const QList<QNetworkProxy> answer = lookup(query);
            QMutexLocker lock(&state->mutex);
            state->byScheme.insert(scheme, answer);
            state->byHost.insert(key, answer);
            state->reading.remove(key);
            --state->startReads;
            state->startAnswered.wakeAll();
        });
    }
}

void SystemProxyCache::readHost(const QString& key, const QNetworkProxyQuery& query) {
    worker_([state = state_, lookup = lookup_, query, key] {
        const QList<QNetworkProxy> answer = lookup(query);
        QMutexLocker lock(&state->mutex);
        state->byHost.insert(key, answer);
        state->reading.remove(key);
    });
}

QList<QNetworkProxy> SystemProxyCache::queryProxy(const QNetworkProxyQuery& query) {
    const QString key = keyOf(query);
    const QString scheme = schemeOf(query);
    bool startRead = false;
    QList<QNetworkProxy> answer;
    {
        QMutexLocker lock(&state_->mutex);
        const auto known = state_->byHost.constFind(key);
        if (known != state_->byHost.cend()) return *known;
        if (!state_->reading.contains(key)) {
            state_->reading.insert(key);
            startRead = true;
        }
        // Only the first requests of a process can come before the start
        // answers; going direct then would skip a proxy the user needs.
        while (!state_->byScheme.contains(scheme) && state_->startReads > 0) state_->startAnswered.wait(&state_->mutex);
        answer = state_->byScheme.value(scheme, {QNetworkProxy(QNetworkProxy::NoProxy)});
    }
    if (startRead) readHost(key, query);
    return answer;
}

}  // namespace quorvinel
