#include "core/build_settings.h"

#include "build_settings_generated.h"

#include <QByteArray>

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
    QStringList result;
    for (const char* entry : builtIn) result << QString::fromLatin1(entry);
    const QByteArray env = qgetenv(envName);
    if (env.isEmpty()) return result;
    const QList<QByteArray> parts = env.split(',');
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(N); ++i) {
        const QByteArray origin = parts[i].trimmed();
        if (!origin.isEmpty()) result[i] = QString::fromLatin1(origin.toBase64());
    }
    return result;
}

}  // namespace

QStringList BuildSettings::apiMirrorsBase64() { return mirrorList("QUORVINEL_API_MIRRORS", build::kApiMirrorsBase64); }
QStringList BuildSettings::playerMirrorsBase64() { return mirrorList("QUORVINEL_PLAYER_MIRRORS", build::kPlayerMirrorsBase64); }
QString BuildSettings::signingKey() { return envOr("QUORVINEL_SIGNING_KEY", build::kSigningKey); }
QString BuildSettings::signingKeyId() { return envOr("QUORVINEL_SIGNING_KEY_ID", build::kSigningKeyId); }
QString BuildSettings::kodikPartnerId() { return envOr("QUORVINEL_KODIK_PARTNER_ID", build::kKodikPartnerId); }
QString BuildSettings::updatePublicKeyBase64() { return envOr("QUORVINEL_UPDATE_PUBLIC_KEY", build::kUpdatePublicKeyBase64); }
QString BuildSettings::version() { return QString::fromLatin1(build::kVersion); }
QString BuildSettings::buildNumber() { return QString::fromLatin1(build::kBuildNumber); }

}  // namespace quorvinel
