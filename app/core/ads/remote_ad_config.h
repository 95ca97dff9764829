#pragma once

// The ad configuration of one placement as the server's hand-written JSON
// files describe it: every field takes several key spellings and loosely
// typed values, and reading never fails on content.

#include "core/enums/app_enums.h"
#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

// A flag: a boolean as it is, a number true unless 0, a text true for "1",
// "true", "yes" or "on" (any case); null or missing gives `fallback`.
bool readRemoteAdFlag(const Json& value, bool fallback = false);

// A link or image address from a configuration: trimmed; relative links and
// links on the service's own site domains go through the mirror registry's
// site rewrite. Only http and https come out: any other scheme ("app://",
// "data:", "javascript:", "file:", …) gives the empty text.
QString normalizeRemoteAdLink(const Json& value);

// The type from the lower-case type text; untyped: `defaultType` when given,
// else a native teaser when the variant has items and no web content,
// else a web page.
RemoteAdVariantType parseRemoteAdVariantType(const QString& text, std::optional<RemoteAdVariantType> defaultType,
                                             bool hasItems, bool hasWebContent);

struct RemoteAdItem {
    int index = 0;
    QString kind;  // lower case
    QString action;  // lower case
    QString badge;
    QString imageUrl;
    QString title;
    QString description;
    QString dialogText;
    QString buttonText;
    QString link;
    bool requiresAuth = false;
    bool guestsOnly = false;

    static RemoteAdItem fromJson(const Json& object, int index);
    bool hasContent() const;
    // For the current viewer (signed in or not), asked afresh on every call.
    bool isVisibleForViewer() const;
    bool isVisibleFor(bool signedIn) const;
};

struct RemoteAdVariant {
    int index = 0;
    QString id;
    RemoteAdVariantType type = RemoteAdVariantType::Webview;
    bool enabled = true;
    QString title;
    QString description;
    QString backgroundUrl;
    QString heroImageUrl;
    QString url;
    QString html;
    QString badgeText;
    QString footerText;
    int skipDelaySeconds = 8;
    bool preferChrome = true;
    bool randomItemRotation = false;
    int portraitMaxItems = 1;
    int landscapeMaxItems = 2;
    int wideMaxItems = 3;
    QList<RemoteAdItem> items;

    static RemoteAdVariant fromJson(const Json& object, int configSkipDelaySeconds,
                                    std::optional<RemoteAdVariantType> defaultType, int index);
    bool hasWebContent() const;
    bool isShowable() const;
    bool isShowableFor(bool signedIn) const;
    QList<RemoteAdItem> visibleItems() const;
    QList<RemoteAdItem> visibleItemsFor(bool signedIn) const;
};

struct RemoteAdConfig {
    int skipDelaySeconds = 8;
    QList<RemoteAdVariant> variants;
    bool enabled = false;
    bool randomRotation = false;

    // `defaultType` is TvNative for the TV placement, none otherwise.
    static RemoteAdConfig fromJson(const Json& object, std::optional<RemoteAdVariantType> defaultType);
    QList<RemoteAdVariant> activeVariants() const;
    QList<RemoteAdVariant> activeVariantsFor(bool signedIn) const;
};

// The placement's configuration files on `base` (no trailing "/"), in the
// order they are tried.
QStringList remoteAdConfigUrls(enums::RemoteAdPlacement placement, const QString& base);

}  // namespace quorvinel
