#include "core/build_settings.h"

#include "build_settings_generated.h"

#include <QByteArray>

#include <map>
#include <mutex>
#include <string>

namespace quorvinel {
namespace {

QString envOr(const char* name, const char* fallback) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(value);
}

// An override names fewer origins than the table holds: the rest keep their
// built-in value, so a test can replace only the primary mirror.
template <std::size_t N>
QStringList mirrorList(const char* envName, const char* const (&builtIn)[N]) {
    // Every link a page brings asks for the mirrors: the table is built
    // again only when the override changes.
    struct Built {
        QByteArray env;
        QStringList table;
    };
    static std::mutex lock;
    static std::map<std::string, Built> built;
    const QByteArray env = qgetenv(envName);
    const std::lock_guard<std::mutex> guard(lock);
    const auto held = built.find(envName);
    if (held != built.end() && held->second.env == env) return held->second.table;
    QStringList result;
    for (const char* entry : builtIn) result << QString::fromLatin1(entry);
    const QList<QByteArray> parts = env.split(',');
    for (qsizetype i = 0; !env.isEmpty() && i < parts.size() && i < qsizetype(N); ++i) {
        const QByteArray origin = parts[i].trimmed();
        if (!origin.isEmpty()) result[i] = QString::fromLatin1(origin.toBase64());
    }
    built[envName] = Built{env, result};
    return result;
}

QStringList nullTerminated(const char* const* entries) {
    QStringList result;
    for (; *entries; ++entries) result << QString::fromUtf8(*entries);
    return result;
}

}  // namespace

QStringList BuildSettings::apiMirrorsBase64() { return mirrorList("QUORVINEL_API_MIRRORS", build::kApiMirrorsBase64); }
QStringList BuildSettings::playerMirrorsBase64() { return mirrorList("QUORVINEL_PLAYER_MIRRORS", build::kPlayerMirrorsBase64); }
QString BuildSettings::signingKey() { return envOr("QUORVINEL_SIGNING_KEY", build::kSigningKey); }
QStringList BuildSettings::signingKeyPieces() {
    if (!qgetenv("QUORVINEL_SIGNING_KEY").isEmpty()) return {};
    return nullTerminated(build::kSigningKeyPieces);
}
QStringList BuildSettings::siteDomains() {
    const QByteArray env = qgetenv("QUORVINEL_SITE_DOMAINS");
    if (env.isEmpty()) return nullTerminated(build::kSiteDomains);
    QStringList result;
    for (const QByteArray& part : env.split(',')) {
        if (!part.trimmed().isEmpty()) result << QString::fromUtf8(part.trimmed());
    }
    return result;
}
QString BuildSettings::apiDomain() { return envOr("QUORVINEL_API_DOMAIN", build::kApiDomain); }
QString BuildSettings::kodikPartnerId() { return envOr("QUORVINEL_KODIK_PARTNER_ID", build::kKodikPartnerId); }
QString BuildSettings::communityNewsLink() { return QString::fromUtf8(build::kCommunityNewsLink); }
QString BuildSettings::communityWindowsLink() { return QString::fromUtf8(build::kCommunityWindowsLink); }
QString BuildSettings::communityAndroidLink() { return QString::fromUtf8(build::kCommunityAndroidLink); }
QString BuildSettings::communityShortVideosLink() { return QString::fromUtf8(build::kCommunityShortVideosLink); }
QString BuildSettings::appInfoPageLink() { return QString::fromUtf8(build::kAppInfoPageLink); }
QString BuildSettings::supportTelegramLink() { return envOr("QUORVINEL_SUPPORT_TELEGRAM_LINK", build::kSupportTelegramLink); }
QString BuildSettings::donateVkLink() { return envOr("QUORVINEL_DONATE_VK_LINK", build::kDonateVkLink); }
QString BuildSettings::donateBoostyLink() { return envOr("QUORVINEL_DONATE_BOOSTY_LINK", build::kDonateBoostyLink); }
QString BuildSettings::donatePatreonLink() { return envOr("QUORVINEL_DONATE_PATREON_LINK", build::kDonatePatreonLink); }
QString BuildSettings::donateWebLink() { return envOr("QUORVINEL_DONATE_WEB_LINK", build::kDonateWebLink); }
QString BuildSettings::supportEmail() { return envOr("QUORVINEL_SUPPORT_EMAIL", build::kSupportEmail).trimmed(); }
qint64 BuildSettings::supportAccountId() {
    bool ok = false;
    const qint64 id = envOr("QUORVINEL_SUPPORT_ACCOUNT_ID", build::kSupportAccountId).trimmed().toLongLong(&ok);
    return ok && id >= 1 ? id : 0;
}
QString BuildSettings::webMailComposePage() {
    return envOr("QUORVINEL_WEB_MAIL_COMPOSE_PAGE", build::kWebMailComposePage).trimmed();
}
QString BuildSettings::documentViewerHost() {
    return envOr("QUORVINEL_DOCUMENT_VIEWER_HOST", build::kDocumentViewerHost).trimmed();
}
QString BuildSettings::updatePublicKeyBase64() { return envOr("QUORVINEL_UPDATE_PUBLIC_KEY", build::kUpdatePublicKeyBase64); }
QStringList BuildSettings::kodikHostFragments() {
    const QByteArray env = qgetenv("QUORVINEL_KODIK_HOST_FRAGMENTS");
    const QStringList raw = env.isEmpty() ? nullTerminated(build::kKodikHostFragments)
                                          : QString::fromUtf8(env).split(QLatin1Char(','));
    QStringList result;
    for (const QString& part : raw) {
        const QString fragment = part.trimmed().toLower();
        if (!fragment.isEmpty()) result << fragment;
    }
    return result;
}
QString BuildSettings::kodikServiceDefaultDomain() {
    return envOr("QUORVINEL_KODIK_DEFAULT_DOMAIN", build::kKodikDefaultDomain);
}
QString BuildSettings::kodikWrapperHostLabel() { return envOr("QUORVINEL_KODIK_WRAPPER_LABEL", build::kKodikWrapperLabel); }
QString BuildSettings::version() { return QString::fromLatin1(build::kVersion); }
QString BuildSettings::buildNumber() { return QString::fromLatin1(build::kBuildNumber); }

}  // namespace quorvinel
