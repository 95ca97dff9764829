#include "support/tls_file_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>

namespace quorvinel::test {

std::optional<TlsIdentity> makeLoopbackTlsIdentity(const QString& folder) {
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) return std::nullopt;
    const QString keyPath = QDir(folder).filePath(QStringLiteral("loopback.key"));
    const QString certPath = QDir(folder).filePath(QStringLiteral("loopback.crt"));
    QProcess process;
    process.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                            QStringLiteral("ec"), QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                            QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                            QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                            QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return std::nullopt;
    QFile keyFile(keyPath);
    QFile certFile(certPath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly)) return std::nullopt;
    TlsIdentity identity{QSslCertificate(certFile.readAll(), QSsl::Pem), QSslKey(keyFile.readAll(), QSsl::Ec)};
    if (identity.certificate.isNull() || identity.key.isNull()) return std::nullopt;
    return identity;
}

TlsFileServer::TlsFileServer(TlsIdentity identity, QObject* parent) : QObject(parent) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity.certificate);
    tls.setPrivateKey(identity.key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(tls);
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, &TlsFileServer::onConnection);
}

TlsFileServer::~TlsFileServer() = default;

bool TlsFileServer::listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

QString TlsFileServer::baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(port()); }

void TlsFileServer::onConnection() {
    while (server_.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
        if (!socket) continue;
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0) serve(socket);
    }
}

void TlsFileServer::serve(QSslSocket* socket) {
    if (socket->property("served").toBool()) return;
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n")) return;
    socket->setProperty("served", true);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    QByteArray path = requestLine.value(1);
    if (const qsizetype query = path.indexOf('?'); query >= 0) path.truncate(query);
    ++counts_[path];
    TlsFileReply reply{404, "not found"};
    if (auto it = routes_.find(path); it != routes_.end() && !it->empty()) {
        reply = it->front();
        if (it->size() > 1) it->pop_front();
    }
    if (reply.silent) return;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: application/octet-stream\r\n";
    if (reply.announceLength) answer += "Content-Length: " + QByteArray::number(reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) answer += name + ": " + value + "\r\n";
    answer += "Connection: close\r\n\r\n";
    const bool stall = reply.stallAfter >= 0 && reply.stallAfter < reply.body.size();
    answer += stall ? reply.body.left(reply.stallAfter) : reply.body;
    socket->write(answer);
    if (!stall) socket->disconnectFromHost();
}

}  // namespace quorvinel::test
