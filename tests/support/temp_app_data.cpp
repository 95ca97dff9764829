#include "support/temp_app_data.h"

#include "support/test_process.h"

#include <QDir>
#include <QStandardPaths>

namespace quorvinel::test {

TempAppData::TempAppData() {
    const QString base = dir_.path();
    for (const auto& [name, sub] : kOwnFolders) {
        QDir().mkpath(base + QLatin1String(sub));
        set(name, base + QLatin1String(sub));
    }
    QFile::setPermissions(base + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set("XDG_DOCUMENTS_DIR", base + QStringLiteral("/home/Documents"));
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
