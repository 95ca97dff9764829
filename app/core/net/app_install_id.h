#pragma once

// The id of this installation, sent with every signed request and read by
// the downloads: made once, kept across runs in secure storage under
// "app_install_id". It is not a secret, so a small file of the same name in
// the application data folder keeps a copy: where no keyring answers, the id
// comes from there instead of failing every signed request.

#include "core/async/task.h"

#include <QString>

#include <optional>

namespace quorvinel {

class AppInstallId {
public:
    static constexpr const char* kStorageKey = "app_install_id";

    static AppInstallId& instance();
    AppInstallId() = default;
    AppInstallId(const AppInstallId&) = delete;
    AppInstallId& operator=(const AppInstallId&) = delete;

    // The id: cached after the first load; calls made while a load runs
    // share it, so one installation never writes two ids. A stored value
    // that is not a valid id is replaced by a new one. A failure to read or
    // write reaches the caller, and the next call tries again.
    Task<QString> get();

    // Where the id is kept.
    static QString storagePath();

    // Forgets the cached id (the stored one stays).
    void resetForTesting();

private:
    Task<QString> load();

    std::optional<QString> cached_;
    std::optional<Task<QString>> loading_;
};

}  // namespace quorvinel
