#include "update_replies.h"

#include "desktop/updater/manifest_signing.h"

#include <QCryptographicHash>

namespace standin {

using quorvinel::Json;
using quorvinel::test::TestHttpReply;
using quorvinel::test::TestHttpRequest;
using quorvinel::test::TlsFileReply;

struct UpdateStandIn::Key {
    quorvinel::ManifestSigningKey signing = quorvinel::ManifestSigningKey::generate();
};

namespace {

QByteArray makeInstaller() {
    // An "MZ" file of 256 KiB with a fixed pattern: enough for several chunks.
    QByteArray bytes("MZ");
    bytes.resize(256 * 1024);
    for (qsizetype i = 2; i < bytes.size(); ++i) bytes[i] = char((i * 7 + i / 251) % 256);
    return bytes;
}

TlsFileReply fileReply(int status, QByteArray body) {
    TlsFileReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

}  // namespace

UpdateStandIn::UpdateStandIn() : key_(std::make_unique<Key>()), installer_(makeInstaller()) {}
UpdateStandIn::~UpdateStandIn() = default;

bool UpdateStandIn::start() {
    if (installerHost_) return true;
    if (!folder_.isValid()) return false;
    identity_ = quorvinel::test::makeLoopbackTlsIdentity(folder_.path());
    if (!identity_) return false;
    auto host = std::make_unique<quorvinel::test::TlsFileServer>(*identity_);
    if (!host->listen()) return false;
    installerHost_ = std::move(host);
    routeInstallers();
    return true;
}

QString UpdateStandIn::publicKeyBase64() const { return key_->signing.publicKeyBase64(); }

std::optional<QSslCertificate> UpdateStandIn::installerCertificate() const {
    if (!identity_) return std::nullopt;
    return identity_->certificate;
}

QString UpdateStandIn::installerBase() const { return installerHost_ ? installerHost_->baseUrl() : QString(); }

void UpdateStandIn::setRelease(QString versionName, qint64 versionCode, bool force) {
    versionName_ = std::move(versionName);
    versionCode_ = versionCode;
    force_ = force;
}

void UpdateStandIn::setInstallerFault(const QString& fault) {
    fault_ = fault;
    routeInstallers();
}

int UpdateStandIn::installerRequests(const QByteArray& path) const {
    return installerHost_ ? installerHost_->requestCount(path) : 0;
}

void UpdateStandIn::routeInstallers() {
    if (!installerHost_) return;
    const QByteArray name = "/QuorvinelSetup_" + QByteArray::number(versionCode_) + ".exe";
    TlsFileReply first = fileReply(200, installer_);
    TlsFileReply second = fileReply(200, installer_);
    if (fault_ == u"404") first = fileReply(404, "not on this mirror");
    if (fault_ == u"no-length") first.announceLength = false;
    if (fault_ == u"stall") first.stallAfter = installer_.size() / 4;
    if (fault_ == u"wrong-hash") {
        QByteArray other = installer_;
        other[other.size() - 1] = char(other.back() ^ 0x5a);
        first = fileReply(200, other);
        second = fileReply(200, other);
    }
    installerHost_->route("/mirror-a" + name, first);
    installerHost_->route("/mirror-b" + name, second);
}

QByteArray UpdateStandIn::manifestDocument(bool listed) const {
    const QString name = QStringLiteral("/QuorvinelSetup_%1.exe").arg(versionCode_);
    Json urls = Json::array();
    if (installerHost_) {
        urls.push_back((installerBase() + QStringLiteral("/mirror-a") + name).toStdString());
        urls.push_back((installerBase() + QStringLiteral("/mirror-b") + name).toStdString());
    }
    const Json release{
        {"version", versionName_.toStdString()},
        {"versionCode", versionCode_},
        {"force", force_},
        {"description", "Обновление стенда."},
        {"changes", Json::array({"Новый экран обновления", "Проверка подписи установщика"})},
        {"windowsInstallerUrls", urls},
        {"windowsSha256", QCryptographicHash::hash(installer_, QCryptographicHash::Sha256).toHex().toStdString()},
    };
    const Json envelope = quorvinel::signManifestPayload(release, key_->signing);
    if (!listed) return QByteArray::fromStdString(Json{{"windows", envelope}}.dump());
    // The version list also carries an older release; the newest one counts.
    Json older = release;
    older["version"] = "1.0.0";
    older["versionCode"] = 1;
    return QByteArray::fromStdString(
        Json{{"data", Json::array({quorvinel::signManifestPayload(older, key_->signing), envelope})}}.dump());
}

std::optional<TestHttpReply> UpdateStandIn::answer(const TestHttpRequest& request) const {
    if (request.method != "GET") return std::nullopt;
    const QByteArray& path = request.path;
    if (path == "/app_update.json" || path == "/cloud/app_update.json") return TestHttpReply::json(manifestDocument(false));
    if (path == "/versions.json" || path == "/cloud/versions.json") return TestHttpReply::json(manifestDocument(true));
    return std::nullopt;
}

}  // namespace standin
