#pragma once

// The platform's proxy settings, asked off the sending thread and kept per
// host. Debian's Qt asks libproxy for every request to a host that is not
// the loopback, on the thread that sends it (the interface thread), and
// libproxy may read the desktop's settings over D-Bus or fetch a PAC file
// while the interface waits.
//
// A host asked for the first time gets the answer read at start for its
// scheme while its own answer is read on a worker; from then on it gets its
// own. Only the very first requests of a process wait, for the start-up
// answer, and only while it is still being read.

#include <QList>
#include <QMutex>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QHash>
#include <QSet>
#include <QString>
#include <QWaitCondition>

#include <functional>

namespace quorvinel {

class SystemProxyCache final : public QNetworkProxyFactory {
public:
    using Lookup = std::function<QList<QNetworkProxy>(const QNetworkProxyQuery&)>;
    // Runs a job off the calling thread.
    using Worker = std::function<void(std::function<void()>)>;

    // By default the platform's own lookup on Qt's shared thread pool.
    explicit SystemProxyCache(Lookup lookup = {}, Worker worker = {});
    ~SystemProxyCache() override;

    // Makes a cache the application's proxy factory and starts reading the
    // start-up answers (https and http).
    static void install();

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

    // Starts reading the answers every new host starts with.
    void readStartAnswers();

private:
    struct State;
    static QString keyOf(const QNetworkProxyQuery& query);
    void readHost(const QString& key, const QNetworkProxyQuery& query);

    Lookup lookup_;
    Worker worker_;
    std::shared_ptr<State> state_;
};

}  // namespace quorvinel
