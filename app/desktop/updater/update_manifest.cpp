#include "desktop/updater/update_manifest.h"

#include "core/boot/app_version.h"
#include "core/build_settings.h"

#include <QRegularExpression>

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

namespace quorvinel {
namespace {

constexpr int kPublicKeyBytes = 32;
constexpr int kSignatureBytes = 64;
constexpr int kManifestWalkDepth = 4;

const Json& memberOrNull(const Json& object, const char* key) {
    static const Json null;
    if (!object.is_object()) return null;
    const auto found = object.find(key);
    return found == object.end() ? null : *found;
}

bool present(const Json& object, const char* key) { return !memberOrNull(object, key).is_null(); }

void appendEscaped(QString& out, const QString& text) {
    out += u'"';
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out += text.at(i);
            out += text.at(i + 1);
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c)) {
            out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
            continue;
        }
        switch (c) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case 8: out += QStringLiteral("\\b"); break;
        case 9: out += QStringLiteral("\\t"); break;
        case 10: out += QStringLiteral("\\n"); break;
        case 12: out += QStringLiteral("\\f"); break;
        case 13: out += QStringLiteral("\\r"); break;
        default:
            if (c < 32) {
                out += QStringLiteral("\\u00%1").arg(int(c), 2, 16, QLatin1Char('0'));
            } else {
                out += QChar(c);
            }
        }
    }
    out += u'"';
}

// The shortest text that reads back to `value`, as the signer writes it.
QString canonicalDecimal(double value) {
    if (!std::isfinite(value)) return QStringLiteral("null");
    if (value == 0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, written.ptr);
    const bool negative = scientific.front() == '-';
    const std::size_t ePos = scientific.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i) {
        if (scientific[i] != '.') digits += scientific[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::stoi(scientific.substr(ePos + 1));
    const double magnitude = std::fabs(value);
    std::string text = negative ? "-" : "";
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        const int point = exponent + 1;  // digits before the decimal point
        const int count = int(digits.size());
        if (point >= count) {
            text += digits + std::string(std::size_t(point - count), '0') + ".0";
        } else if (point > 0) {
            text += digits.substr(0, std::size_t(point)) + "." + digits.substr(std::size_t(point));
        } else {
            text += "0." + std::string(std::size_t(-point), '0') + digits;
        }
    } else {
        text += digits.substr(0, 1);
        if (digits.size() > 1) text += "." + digits.substr(1);
        text += exponent >= 0 ? "e+" : "e-";
        text += std::to_string(std::abs(exponent));
    }
    return QString::fromStdString(text);
}

void writeCanonical(QString& out, const Json& value) {
    switch (value.type()) {
    case Json::value_t::object: {
        QList<std::pair<QString, const Json*>> entries;
        for (auto it = value.begin(); it != value.end(); ++it) {
            entries.append({QString::fromStdString(it.key()), &it.value()});
        }
        // QString orders by UTF-16 code units.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        out += u'{';
        bool first = true;
        for (const auto& [key, member] : entries) {
            if (!first) out += u',';
            first = false;
            appendEscaped(out, key);
            out += u':';
            writeCanonical(out, *member);
        }
        out += u'}';
        return;
    }
    case Json::value_t::array: {
        out += u'[';
        bool first = true;
        for (const Json& element : value) {
            if (!first) out += u',';
            first = false;
            writeCanonical(out, element);
        }
        out += u']';
        return;
    }
    case Json::value_t::string: appendEscaped(out, QString::fromStdString(value.get<std::string>())); return;
    case Json::value_t::boolean: out += value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false"); return;
    case Json::value_t::number_integer: out += QString::number(value.get<qint64>()); return;
    case Json::value_t::number_unsigned: out += QString::number(value.get<quint64>()); return;
    case Json::value_t::number_float: out += canonicalDecimal(value.get<double>()); return;
    default: out += QStringLiteral("null"); return;
    }
}

// A value's text form: texts as they are, numbers and booleans as written,
// null as empty, anything else as compact JSON.
QString textForm(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return QString();
    case Json::value_t::string: return QString::fromStdString(value.get<std::string>());
    case Json::value_t::number_float: return canonicalDecimal(value.get<double>());
    default: return QString::fromStdString(value.dump());
    }
}

QString signatureText(const Json& object) {
    const Json& signature = memberOrNull(object, "signature");
    return textForm(signature.is_null() ? memberOrNull(object, "manifest_signature") : signature).trimmed();
}

// The first of the values whose text, trimmed, is neither empty nor "null".
QString firstText(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        const QString trimmed = candidate.trimmed();
        if (!trimmed.isEmpty() && trimmed.compare(u"null", Qt::CaseInsensitive) != 0) return trimmed;
    }
    return QString();
}

QStringList textsOf(const Json& object, std::initializer_list<const char*> keys) {
    QStringList texts;
    for (const char* key : keys) texts.append(textForm(memberOrNull(object, key)));
    return texts;
}

qint64 readVersionCode(const Json& payload) {
    for (const char* key :
         {"versionCode", "version_code", "buildNumber", "build_number", "build", "code", "androidVersionCode"}) {
        if (!present(payload, key)) continue;
        const QString text = textForm(memberOrNull(payload, key)).trimmed();
        bool ok = false;
        const qint64 code = text.toLongLong(&ok);
        if (ok) return code;
        static const QRegularExpression digits(QStringLiteral("[0-9]+"));
        const QRegularExpressionMatch run = digits.match(text);
        if (!run.hasMatch()) return 0;
        const qint64 fromRun = run.captured().toLongLong(&ok);
        return ok ? fromRun : 0;
    }
    return 0;
}

QStringList readChanges(const Json& payload) {
    for (const char* key : {"changes", "changeLog", "changelog", "whatsNew"}) {
        if (!present(payload, key)) continue;
        const Json& value = memberOrNull(payload, key);
        QStringList lines;
        if (value.is_array()) {
            for (const Json& element : value) {
                const QString line = textForm(element).trimmed();
                if (!line.isEmpty()) lines.append(line);
            }
        } else if (value.is_string()) {
            static const QRegularExpression cut(QStringLiteral("[\\r\\n]+|\\s*[•·▪◦]\\s*"));
            for (const QString& piece : textForm(value).split(cut)) {
                const QString line = piece.trimmed();
                if (!line.isEmpty()) lines.append(line);
            }
        }
        return lines;
    }
    return {};
}

void collectInstallerUrls(const Json& value, QStringList& into) {
    if (value.is_string()) {
        const QString url = textForm(value).trimmed();
        if (!url.isEmpty()) into.append(url);
    } else if (value.is_array()) {
        for (const Json& element : value) collectInstallerUrls(element, into);
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const QString key = QString::fromStdString(it.key()).toLower();
            if (key.contains(u"url") || key.contains(u"installer") || key.contains(u"setup") ||
                key.contains(u"download") || key.contains(u"exe")) {
                collectInstallerUrls(it.value(), into);
            }
        }
    }
}

QStringList readInstallerUrls(const Json& payload) {
    QStringList urls;
    for (const char* key :
         {"windowsInstallerUrls", "windows_installer_urls", "windowsUrls", "windows_urls", "exeUrls", "exe_urls",
          "installerUrls", "installer_urls", "setupUrls", "setup_urls", "windowsInstallerUrl", "windows_installer_url",
          "windowsUrl", "windows_url", "exeUrl", "exe_url", "installerUrl", "installer_url", "setupUrl", "setup_url",
          "windows", "desktop", "installer", "exe", "setup"}) {
        collectInstallerUrls(memberOrNull(payload, key), urls);
    }
    urls.removeDuplicates();
    return urls;
}

QString readWindowsSha256(const Json& payload) {
    QList<const Json*> candidates;
    for (const char* key :
         {"windowsInstallerSha256", "windows_installer_sha256", "windowsSha256", "windows_sha256", "exeSha256",
          "exe_sha256", "installerSha256", "installer_sha256", "setupSha256", "setup_sha256"}) {
        candidates.append(&memberOrNull(payload, key));
    }
    const auto nested = [&](const char* parent, std::initializer_list<const char*> keys) {
        const Json& object = memberOrNull(payload, parent);
        if (!object.is_object()) return;
        for (const char* key : keys) candidates.append(&memberOrNull(object, key));
    };
    nested("windows", {"installerSha256", "installer_sha256", "windowsInstallerSha256", "sha256", "hash", "exeSha256"});
    nested("desktop", {"windowsInstallerSha256", "installerSha256", "sha256"});
    nested("installer", {"sha256", "hash"});
    nested("exe", {"sha256", "hash"});
    nested("setup", {"sha256", "hash"});
    static const QRegularExpression notHex(QStringLiteral("[^0-9a-f]"));
    for (const Json* candidate : candidates) {
        const QString hex = textForm(*candidate).trimmed().toLower().remove(notHex);
        if (hex.size() == 64) return hex;
    }
    return QString();
}

void walkManifests(const Json& value, int depth, QList<Json>& found, QSet<QString>& seen) {
    if (depth >= kManifestWalkDepth) return;
    if (value.is_array()) {
        for (const Json& element : value) walkManifests(element, depth + 1, found, seen);
        return;
    }
    if (!value.is_object()) return;
    const QString compact = QString::fromStdString(value.dump());
    if (!seen.contains(compact)) {
        seen.insert(compact);
        found.append(value);
    }
    if (isSignedManifestEnvelope(value)) return;
    for (const char* key : {"android", "android_app", "windows", "desktop", "installer", "setup", "exe", "app",
                            "update", "latest", "release", "data", "result"}) {
        const auto member = value.find(key);
        if (member != value.end()) walkManifests(*member, depth + 1, found, seen);
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const QString key = QString::fromStdString(it.key()).toLower();
        for (const char* word : {"android", "windows", "desktop", "installer", "setup", "exe", "update", "release"}) {
            if (key.contains(QLatin1String(word))) {
                walkManifests(it.value(), depth + 1, found, seen);
                break;
            }
        }
    }
}

std::optional<QByteArray> decodedPublicKey(const QString& keyText) {
    return decodeByteText(keyText, kPublicKeyBytes);
}

// The program's own key, decoded once.
const std::optional<QByteArray>& programPublicKey() {
    static const std::optional<QByteArray> key = decodedPublicKey(BuildSettings::updatePublicKeyBase64());
    return key;
}

std::optional<VerifiedManifest> verifyWithKey(const Json& object, const std::optional<QByteArray>& key) {
    if (!isSignedManifestEnvelope(object)) return std::nullopt;
    if (!key || key->size() != kPublicKeyBytes) return std::nullopt;
    const Json& payload = memberOrNull(object, "payload");
    if (!payload.is_object()) return std::nullopt;
    if (manifestSignatureAlgorithm(object) != u"ed25519") return std::nullopt;
    const std::optional<QByteArray> signature = decodeByteText(signatureText(object), kSignatureBytes);
    if (!signature) return std::nullopt;
    static std::once_flag sodiumReady;
    static bool sodiumUsable = false;
    std::call_once(sodiumReady, [] { sodiumUsable = sodium_init() >= 0; });
    if (!sodiumUsable) return std::nullopt;
    const QByteArray message = canonicalManifestJson(payload).toUtf8();
    const int checked = crypto_sign_verify_detached(
        reinterpret_cast<const unsigned char*>(signature->constData()),
        reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()),
        reinterpret_cast<const unsigned char*>(key->constData()));
    if (checked != 0) return std::nullopt;
    return VerifiedManifest{payload, true, QStringLiteral("Ed25519")};
}

}  // namespace

bool isSignedManifestEnvelope(const Json& object) {
    return object.is_object() && memberOrNull(object, "payload").is_object() && !signatureText(object).isEmpty();
}

QString manifestSignatureAlgorithm(const Json& object) {
    const Json& algorithm = memberOrNull(object, "algorithm");
    const Json& value = algorithm.is_null() ? memberOrNull(object, "alg") : algorithm;
    const QString name = value.is_null() ? QStringLiteral("ed25519") : textForm(value).trimmed().toLower();
    return name == u"eddsa" ? QStringLiteral("ed25519") : name;
}

QString canonicalManifestJson(const Json& value) {
    QString out;
    writeCanonical(out, value);
    return out;
}

std::optional<QByteArray> decodeByteText(const QString& text, std::optional<int> expectedLength) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    QString base64;
    for (const QChar c : trimmed) {
        if (c.isSpace()) continue;
        base64 += c == u'-' ? QChar(u'+') : (c == u'_' ? QChar(u'/') : c);
    }
    while (base64.size() % 4 != 0) base64 += u'=';
    std::optional<QByteArray> bytes;
    // Latin-1 keeps any non-ASCII character invalid for the decoder.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    bool asciiOnly = std::all_of(base64.cbegin(), base64.cend(), [](QChar c) { return c.unicode() < 128; });
    if (decoded && asciiOnly && !base64.isEmpty()) {
        bytes = decoded.decoded;
    } else {
        QByteArray hex;
        for (const QChar c : trimmed) {
            const char16_t u = c.unicode();
            if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')) hex += char(u);
        }
        if (hex.isEmpty() || hex.size() % 2 != 0) return std::nullopt;
        bytes = QByteArray::fromHex(hex);
    }
    if (expectedLength && bytes->size() != *expectedLength) return std::nullopt;
    return bytes;
}

std::optional<VerifiedManifest> verifySignedManifest(const Json& object) {
    return verifyWithKey(object, programPublicKey());
}

std::optional<VerifiedManifest> verifySignedManifest(const Json& object, const QString& publicKeyText) {
    return verifyWithKey(object, decodedPublicKey(publicKeyText));
}

ReleaseManifestEntry ReleaseManifestEntry::fromJson(const Json& payload) {
    ReleaseManifestEntry entry;
    entry.versionCode = readVersionCode(payload);
    QStringList names = textsOf(payload, {"version", "versionName", "version_name", "name"});
    if (entry.versionCode > 0) names.append(QString::number(entry.versionCode));
    entry.versionName = firstText(names);
    const Json& force = memberOrNull(payload, "force");
    entry.force = (force.is_boolean() && force.get<bool>()) || textForm(force).trimmed() == u"1";
    entry.notes = firstText(textsOf(payload, {"description", "message", "text", "body"}));
    entry.changes = readChanges(payload);
    entry.windowsInstallerUrls = readInstallerUrls(payload);
    entry.windowsSha256 = readWindowsSha256(payload);
    return entry;
}

InstalledVersion InstalledVersion::fromProductVersion(const QString& productVersion) {
    const qsizetype plus = productVersion.indexOf(u'+');
    if (plus < 0) return {productVersion.trimmed(), QString()};
    return {productVersion.left(plus).trimmed(), productVersion.mid(plus + 1).trimmed()};
}

const InstalledVersion& InstalledVersion::current() {
    static const InstalledVersion installed{BuildSettings::version(), BuildSettings::buildNumber()};
    return installed;
}

namespace update_rules {

QList<Json> collectManifests(const Json& document) {
    QList<Json> found;
    QSet<QString> seen;
    walkManifests(document, 0, found, seen);
    return found;
}

QList<qint64> versionNumbers(const QString& text) {
    static const QRegularExpression runs(QStringLiteral("[0-9]+"));
    QList<qint64> numbers;
    for (auto it = runs.globalMatch(text); it.hasNext();) {
        bool ok = false;
        const qint64 number = it.next().captured().toLongLong(&ok);
        numbers.append(ok ? number : 0);
    }
    return numbers;
}

bool isUsableRelease(const ReleaseManifestEntry& release) {
    const bool hasUrl = std::any_of(release.windowsInstallerUrls.cbegin(), release.windowsInstallerUrls.cend(),
                                    [](const QString& url) { return !url.trimmed().isEmpty(); });
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return hasUrl && !release.windowsSha256.isEmpty() &&
           (release.versionCode >= 1 || release.versionName.contains(digit));
}

int compareReleases(const ReleaseManifestEntry& a, const ReleaseManifestEntry& b) {
    const auto codes = [&] { return a.versionCode == b.versionCode ? 0 : (a.versionCode < b.versionCode ? -1 : 1); };
    if (a.versionCode >= 1 && b.versionCode >= 1) return codes();
    const int byName = compareVersionParts(versionNumbers(a.versionName), versionNumbers(b.versionName));
    return byName != 0 ? byName : codes();
}

bool compareVersionNames(const QString& installed, const QString& candidate) {
    const QList<qint64> mine = versionNumbers(installed);
    const QList<qint64> theirs = versionNumbers(candidate);
    if (mine.isEmpty() || theirs.isEmpty()) return false;
    return compareVersionParts(theirs, mine) > 0;
}

bool isNewerThanInstalled(const ReleaseManifestEntry& release, const InstalledVersion& installed) {
    if (release.versionCode >= 1) {
        bool ok = false;
        const qint64 build = installed.buildNumber.trimmed().toLongLong(&ok);
        return (ok ? build : 0) < release.versionCode;
    }
    return compareVersionNames(installed.versionName, release.versionName);
}

std::optional<ReleaseManifestEntry> newestVerifiedRelease(const Json& document, const QString& publicKeyText) {
    const std::optional<QByteArray> key = decodedPublicKey(publicKeyText);
    std::optional<ReleaseManifestEntry> newest;
    for (const Json& candidate : collectManifests(document)) {
        const std::optional<VerifiedManifest> verified = verifyWithKey(candidate, key);
        if (!verified) continue;
        ReleaseManifestEntry release = ReleaseManifestEntry::fromJson(verified->payload);
        if (!isUsableRelease(release)) continue;
        if (!newest || compareReleases(release, *newest) > 0) newest = std::move(release);
    }
    return newest;
}

}  // namespace update_rules

}  // namespace quorvinel
