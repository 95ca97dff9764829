#include "support/temp_app_data.h"

#include <QDir>
#include <QStandardPaths>

namespace quorvinel::test {

TempAppData::TempAppData() {
    const QString base = dir_.path();
    for (const char* sub : {"home", "data", "config", "cache", "tmp", "runtime"}) QDir(base).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(base + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set("HOME", base + QStringLiteral("/home"));
    set("XDG_DATA_HOME", base + QStringLiteral("/data"));
    set("XDG_CONFIG_HOME", base + QStringLiteral("/config"));
    set("XDG_CACHE_HOME", base + QStringLiteral("/cache"));
    set("XDG_DOCUMENTS_DIR", base + QStringLiteral("/home/Documents"));
    set("XDG_RUNTIME_DIR", base + QStringLiteral("/runtime"));
    set("TMPDIR", base + QStringLiteral("/tmp"));
}

TempAppData::~TempAppData() {
    for (const auto& [name, value] : saved_) {
        if (value) qputenv(name.constData(), *value);
        else qunsetenv(name.constData());
    }
}

void TempAppData::set(const char* name, const QString& value) {
    if (!saved_.count(name)) {
        saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }
    qputenv(name, value.toUtf8());
}

QString TempAppData::appDataPath() const {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return path;
}

}  // namespace quorvinel::test
