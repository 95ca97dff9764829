// quorvinel-verify-manifest --public-key KEY FILE...
//     One line per file: the path, a tab, then "verified" with the newest
//     usable release's name and code, or "rejected".
// quorvinel-verify-manifest --public-key KEY --message-hex HEX --signature SIG
//     "verified" or "rejected" for a detached signature over raw bytes (an
//     empty HEX is the empty message).

#include "desktop/updater/update_manifest.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <sodium.h>

#include <cstdio>

namespace {

int usage() {
    std::fputs("usage: quorvinel-verify-manifest --public-key KEY FILE...\n"
               "       quorvinel-verify-manifest --public-key KEY --message-hex HEX --signature SIG\n",
               stderr);
    return 2;
}

bool verifyDetached(const QString& keyText, const QString& messageHex, const QString& signatureText) {
    const auto key = quorvinel::decodeByteText(keyText, 32);
    const auto signature = quorvinel::decodeByteText(signatureText, 64);
    const QString hex = messageHex.trimmed();
    if (!key || !signature || hex.size() % 2 != 0) return false;
    for (const QChar c : hex) {
        if (!isxdigit(c.toLatin1())) return false;
    }
    const QByteArray message = QByteArray::fromHex(hex.toLatin1());
    if (sodium_init() < 0) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       quint64(message.size()),
                                       reinterpret_cast<const unsigned char*>(key->constData())) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString key;
    std::optional<QString> messageHex;
    std::optional<QString> signature;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--public-key" && hasValue) {
            key = args[++i];
        } else if (arg == u"--message-hex" && hasValue) {
            messageHex = args[++i];
        } else if (arg == u"--signature" && hasValue) {
            signature = args[++i];
        } else if (arg.startsWith(u"--")) {
            return usage();
        } else {
            files.append(arg);
        }
    }
    if (key.isEmpty()) return usage();
    QTextStream out(stdout);
    if (messageHex || signature) {
        if (!messageHex || !signature || !files.isEmpty()) return usage();
        out << (verifyDetached(key, *messageHex, *signature) ? "verified" : "rejected") << '\n';
        return 0;
    }
    if (files.isEmpty()) return usage();
    for (const QString& path : files) {
        QFile file(path);
        std::optional<quorvinel::ReleaseManifestEntry> release;
        if (file.open(QIODevice::ReadOnly)) {
            try {
                const quorvinel::Json document = quorvinel::Json::parse(file.readAll().toStdString());
                release = quorvinel::update_rules::newestVerifiedRelease(document, key);
            } catch (...) {
                release.reset();
            }
        }
        out << path << '\t';
        if (release) {
            out << "verified " << release->versionName << ' ' << release->versionCode;
        } else {
            out << "rejected";
        }
        out << '\n';
    }
    return 0;
}
