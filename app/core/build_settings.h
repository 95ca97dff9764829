#pragma once

#include <QString>
#include <QStringList>

namespace quorvinel {

// Build-time settings, with a development override from the environment so
// tests and local tools can point the client at loopback:
//   QUORVINEL_API_MIRRORS     comma-separated origins, replaces the API mirrors in order
//   QUORVINEL_PLAYER_MIRRORS  comma-separated origins, replaces the player mirrors in order
//   QUORVINEL_SITE_DOMAINS    comma-separated host names, replaces the web site domains
//   QUORVINEL_SIGNING_KEY (the whole key; the built-in pieces are then not used),
//   QUORVINEL_API_DOMAIN, QUORVINEL_KODIK_PARTNER_ID, QUORVINEL_UPDATE_PUBLIC_KEY (base64)
//   QUORVINEL_KODIK_HOST_FRAGMENTS (comma-separated), QUORVINEL_KODIK_DEFAULT_DOMAIN,
//   QUORVINEL_KODIK_WRAPPER_LABEL, QUORVINEL_SUPPORT_TELEGRAM_LINK, QUORVINEL_DONATE_VK_LINK,
//   QUORVINEL_DONATE_BOOSTY_LINK, QUORVINEL_DONATE_PATREON_LINK, QUORVINEL_DONATE_WEB_LINK,
//   QUORVINEL_SUPPORT_EMAIL, QUORVINEL_SUPPORT_ACCOUNT_ID, QUORVINEL_WEB_MAIL_COMPOSE_PAGE,
//   QUORVINEL_DOCUMENT_VIEWER_HOST
// Mirror lists come back as base64 texts, the form the mirror tables store.
// The signing key id has no setting: it is derived from the key.
class BuildSettings {
public:
    static QStringList apiMirrorsBase64();     // always 4 entries
    static QStringList playerMirrorsBase64();  // always 3 entries
    static QString signingKey();
    static QStringList signingKeyPieces();  // empty unless the build gives the key in pieces
    static QStringList siteDomains();       // the service's web site domains
    static QString apiDomain();             // the service's API domain
    static QString kodikPartnerId();
    static QString updatePublicKeyBase64();
    static QStringList kodikHostFragments();  // lower case, trimmed, non-empty
    static QString kodikServiceDefaultDomain();
    static QString kodikWrapperHostLabel();
    // The community links and the app's information page (absolute web links).
    static QString communityNewsLink();
    static QString communityWindowsLink();
    static QString communityAndroidLink();
    static QString communityShortVideosLink();
    static QString appInfoPageLink();
    // The support section's channel and the donation pages (web links).
    static QString supportTelegramLink();
    static QString donateVkLink();
    static QString donateBoostyLink();
    static QString donatePatreonLink();
    static QString donateWebLink();
    // The TV support dialog: the mailbox, the support account (0 when the
    // build gives no valid id) and the web-mail compose page without query.
    static QString supportEmail();
    static qint64 supportAccountId();
    static QString webMailComposePage();
    // The host of the outside page that shows a PDF given by its address.
    static QString documentViewerHost();
    static QString version();
    static QString buildNumber();
};

}  // namespace quorvinel
