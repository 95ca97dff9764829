#pragma once

// The signed update manifest: the envelope that carries one release
// description and its Ed25519 signature, the exact text that is signed, the
// verification against the program's public key (a setting), the release
// read from a verified description, the search for envelopes inside a
// manifest document, and the comparisons of releases and versions. Only a
// release from an envelope that verifies is ever used.

#include "core/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

bool isSignedManifestEnvelope(const Json& object);
// "algorithm", else "alg", else "Ed25519"; trimmed, lower-cased; "eddsa" → "ed25519".
QString manifestSignatureAlgorithm(const Json& object);
// Keys by UTF-16 code units, no whitespace, the fixed escapes, integers in
// decimal, decimals shortest round-trip (".0" when whole, exponent form
// below 1e-6 and from 1e21 on).
QString canonicalManifestJson(const Json& value);
// Base64 first (URL-safe and unpadded allowed), else hexadecimal; with an
// expected length, any other length gives none.
std::optional<QByteArray> decodeByteText(const QString& text, std::optional<int> expectedLength = std::nullopt);

struct VerifiedManifest {
    Json payload;
    bool verified = true;
    QString algorithm = QStringLiteral("Ed25519");
};

// The seven steps; none on any failure. `publicKeyText` is the key as base64
// text (32 bytes); by default the program's own.
std::optional<VerifiedManifest> verifySignedManifest(const Json& object);
std::optional<VerifiedManifest> verifySignedManifest(const Json& object, const QString& publicKeyText);

struct ReleaseManifestEntry {
    QString versionName;
    qint64 versionCode = 0;
    bool force = false;
    QString notes;
    QStringList changes;
    QStringList windowsInstallerUrls;
    QString windowsSha256;

    // Never fails: every field has its fallback.
    static ReleaseManifestEntry fromJson(const Json& payload);
    bool operator==(const ReleaseManifestEntry&) const = default;
};

struct InstalledVersion {
    QString versionName;
    QString buildNumber;

    // A product version "1.1.3+13": the name before the first "+", the build after it.
    static InstalledVersion fromProductVersion(const QString& productVersion);
    // The running program's, read once.
    static const InstalledVersion& current();
};

namespace update_rules {
// Every candidate object of a manifest document, in the order found.
QList<Json> collectManifests(const Json& document);
QList<qint64> versionNumbers(const QString& text);
bool isUsableRelease(const ReleaseManifestEntry& release);
int compareReleases(const ReleaseManifestEntry& a, const ReleaseManifestEntry& b);
// True when the candidate is newer.
bool compareVersionNames(const QString& installed, const QString& candidate);
bool isNewerThanInstalled(const ReleaseManifestEntry& release, const InstalledVersion& installed);
// The newest usable release of the verified envelopes of a document.
std::optional<ReleaseManifestEntry> newestVerifiedRelease(const Json& document, const QString& publicKeyText);
}  // namespace update_rules

struct UpdateCheckResult {
    InstalledVersion installed;
    std::optional<ReleaseManifestEntry> release;
    bool hasNewerRelease() const { return release && update_rules::isNewerThanInstalled(*release, installed); }
};

}  // namespace quorvinel
