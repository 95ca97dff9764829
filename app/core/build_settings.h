#pragma once

#include <QString>
#include <QStringList>

namespace quorvinel {

// Build-time settings, with a development override from the environment so
// tests and local tools can point the client at loopback:
//   QUORVINEL_API_MIRRORS     comma-separated origins, replaces the API mirrors in order
//   QUORVINEL_PLAYER_MIRRORS  comma-separated origins, replaces the player mirrors in order
//   QUORVINEL_SIGNING_KEY, QUORVINEL_SIGNING_KEY_ID, QUORVINEL_KODIK_PARTNER_ID,
//   QUORVINEL_UPDATE_PUBLIC_KEY (base64)
// Mirror lists come back as base64 texts, the form the mirror tables store.
class BuildSettings {
public:
    static QStringList apiMirrorsBase64();     // always 4 entries
    static QStringList playerMirrorsBase64();  // always 3 entries
    static QString signingKey();
    static QString signingKeyId();
    static QString kodikPartnerId();
    static QString updatePublicKeyBase64();
    static QString version();
    static QString buildNumber();
};

}  // namespace quorvinel
