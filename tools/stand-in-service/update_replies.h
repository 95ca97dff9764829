#pragma once

// The stand-in's updates: "/app_update.json", "/versions.json" and their two
// cloud copies ("/cloud/…") as envelopes signed with a key made for this run
// (its public half goes to the client as QUORVINEL_UPDATE_PUBLIC_KEY), and
// the installer on an HTTPS host of its own on loopback, whose certificate is
// made at start with openssl and trusted by nobody unless handed over.

#include "support/test_http_server.h"
#include "support/tls_file_server.h"

#include <QByteArray>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace standin {

class UpdateStandIn {
public:
    UpdateStandIn();
    ~UpdateStandIn();

    // Starts the installer host; false when it cannot (no openssl): the
    // manifests are still served.
    bool start();
    bool installerHostRunning() const { return bool(installerHost_); }
    QString publicKeyBase64() const;
    std::optional<QSslCertificate> installerCertificate() const;
    QString installerBase() const;

    // The offered release (default "9.9.0", code 990).
    void setRelease(QString versionName, qint64 versionCode, bool force = false);
    const QByteArray& installerBytes() const { return installer_; }
    // The first installer address's fault: "" (none), "404" (the second
    // address serves it), "no-length", "stall", "wrong-hash" (both).
    void setInstallerFault(const QString& fault);

    std::optional<quorvinel::test::TestHttpReply> answer(const quorvinel::test::TestHttpRequest& request) const;
    int installerRequests(const QByteArray& path) const;

private:
    void routeInstallers();
    QByteArray manifestDocument(bool listed) const;

    struct Key;
    std::unique_ptr<Key> key_;
    QTemporaryDir folder_;
    std::optional<quorvinel::test::TlsIdentity> identity_;
    std::unique_ptr<quorvinel::test::TlsFileServer> installerHost_;
    QByteArray installer_;
    QString versionName_ = QStringLiteral("9.9.0");
    qint64 versionCode_ = 990;
    bool force_ = false;
    QString fault_;
};

}  // namespace standin
