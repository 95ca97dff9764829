#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace quorvinel::runner {

// The first instance's end of the hand-over: a local socket that a second
// start sends the show message to. It listens before the window exists; a
// request that comes before the window is there waits for it.
class ShowRequestServer : public QObject {
    Q_OBJECT
public:
    explicit ShowRequestServer(QObject* parent = nullptr);
    ~ShowRequestServer() override;

    // Listens on `socketPath`, removing a socket left by an instance that
    // died first: the caller holds the single-instance lock, or found no
    // instance answering there, so no living instance owns it.
    bool listen(const QString& socketPath);
    bool isListening() const;
    // Stops listening; closing removes the socket file at the path.
    void close();

    // What a show request does; a request already waiting runs it at once.
    void setTarget(std::function<void()> show);

signals:
    void showRequested();

private:
    void accept();
    void read(QLocalSocket* socket);
    void deliver();

    QLocalServer* server_ = nullptr;
    std::function<void()> target_;
    bool pending_ = false;
};

class SingleInstanceLock;

// The end of the first instance: stops listening, then lets go of the lock.
// The other way round, a start that takes the freed lock and listens in
// between would lose its socket file to this instance's closing server and
// be unreachable for every later start.
void endSingleInstance(ShowRequestServer& showRequests, SingleInstanceLock& lock);

}  // namespace quorvinel::runner
