#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <map>
#include <optional>

namespace quorvinel::test {

// Sets environment variables for the life of the object.
class ScopedEnv {
public:
    ScopedEnv() = default;
    explicit ScopedEnv(const char* name, const QByteArray& value) { set(name, value); }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) qputenv(name.constData(), *value);
            else qunsetenv(name.constData());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void set(const char* name, const QByteArray& value) {
        if (!saved_.count(name)) {
            saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
        }
        qputenv(name, value);
    }

private:
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

// The service's controller endpoint, below a mirror's base.
inline constexpr const char* kControllerPath = "/engine/apiController.php";

}  // namespace quorvinel::test
