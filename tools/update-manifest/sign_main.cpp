// quorvinel-sign-manifest --key-file FILE PAYLOAD...
//     Prints, one line each, the signed envelope of every payload file (a
//     JSON object). The key is a file's text (a base64 or hexadecimal seed
//     or secret key) or, without --key-file, QUORVINEL_UPDATE_SIGNING_KEY.
// quorvinel-sign-manifest --new-key FILE
//     Writes a new key (its seed, base64) to FILE, readable by its owner
//     only, and prints the public key for QUORVINEL_UPDATE_PUBLIC_KEY.
// quorvinel-sign-manifest --key-file FILE --public-key
//     Prints the key's public half.

#include "desktop/updater/manifest_signing.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

int usage() {
    std::fputs("usage: quorvinel-sign-manifest [--key-file FILE] PAYLOAD...\n"
               "       quorvinel-sign-manifest --new-key FILE\n"
               "       quorvinel-sign-manifest [--key-file FILE] --public-key\n",
               stderr);
    return 2;
}

void printLine(const QString& text) { std::fputs((text + u'\n').toUtf8().constData(), stdout); }

}  // namespace

int main(int argc, char** argv) {
    using quorvinel::ManifestSigningKey;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString keyFile;
    QString newKeyFile;
    bool printPublic = false;
    QStringList payloads;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--key-file" && hasValue) keyFile = args[++i];
        else if (arg == u"--new-key" && hasValue) newKeyFile = args[++i];
        else if (arg == u"--public-key") printPublic = true;
        else if (arg.startsWith(u"--")) return usage();
        else payloads << arg;
    }

    if (!newKeyFile.isEmpty()) {
        const ManifestSigningKey key = ManifestSigningKey::generate();
        QFile file(newKeyFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(key.seedBase64().toLatin1() + '\n') < 0) {
            std::fputs("cannot write a new key file (it must not exist yet)\n", stderr);
            return 1;
        }
        printLine(key.publicKeyBase64());
        return 0;
    }

    QString keyText;
    if (!keyFile.isEmpty()) {
        QFile file(keyFile);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fputs("cannot read the key file\n", stderr);
            return 1;
        }
        keyText = QString::fromLatin1(file.readAll());
    } else {
        keyText = qEnvironmentVariable("QUORVINEL_UPDATE_SIGNING_KEY");
    }
    const std::optional<ManifestSigningKey> key = ManifestSigningKey::fromText(keyText);
    if (!key) {
        std::fputs("no usable signing key (--key-file or QUORVINEL_UPDATE_SIGNING_KEY)\n", stderr);
        return 1;
    }
    if (printPublic) {
        printLine(key->publicKeyBase64());
        return 0;
    }
    if (payloads.isEmpty()) return usage();
    int status = 0;
    for (const QString& path : payloads) {
        QFile file(path);
        quorvinel::Json payload;
        try {
            if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("unreadable");
            payload = quorvinel::Json::parse(file.readAll().toStdString());
            if (!payload.is_object()) throw std::runtime_error("not an object");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), e.what());
            status = 1;
            continue;
        }
        printLine(QString::fromStdString(quorvinel::signManifestPayload(payload, *key).dump()));
    }
    return status;
}
