#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace quorvinel::test {

// Points every QStandardPaths location (application data, config, cache,
// documents, temp) at a fresh temporary folder for the life of the object,
// and restores the environment afterwards.
class TempAppData {
public:
    TempAppData();
    ~TempAppData();
    TempAppData(const TempAppData&) = delete;
    TempAppData& operator=(const TempAppData&) = delete;

    QString root() const { return dir_.path(); }
    QString appDataPath() const;  // QStandardPaths::AppDataLocation, created

private:
    void set(const char* name, const QString& value);

    QTemporaryDir dir_;
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

}  // namespace quorvinel::test
