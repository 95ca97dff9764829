#include "player/mpv/mpv_module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace quorvinel::mpv {
namespace {

QString folderOfThisBinary() {
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&folderOfThisBinary), &module)) {
        return {};
    }
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return {};
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&folderOfThisBinary), &info) || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
}

// The module's file name on this platform.
QString moduleFileName(const QString& baseName) {
#if defined(_WIN32)
    return baseName + QStringLiteral(".dll");
#elif defined(__APPLE__)
    return QStringLiteral("lib") + baseName + QStringLiteral(".dylib");
#else
    return QStringLiteral("lib") + baseName + QStringLiteral(".so");
#endif
}

}  // namespace

MpvModuleLoader& MpvModuleLoader::instance() {
    // Lives until exit, like the module.
    static MpvModuleLoader* loader = new MpvModuleLoader(defaultSearchFolders(), defaultBaseName());
    return *loader;
}

MpvModuleLoader::MpvModuleLoader(QStringList folders, QString baseName)
    : folders_(std::move(folders)), baseName_(std::move(baseName)) {}

QStringList MpvModuleLoader::defaultSearchFolders() {
    QStringList folders;
    const auto add = [&folders](const QString& folder) {
        if (!folder.isEmpty() && !folders.contains(QDir::cleanPath(folder))) folders << QDir::cleanPath(folder);
    };
    add(folderOfThisBinary());
    if (QCoreApplication::instance()) add(QCoreApplication::applicationDirPath());
#if defined(QUORVINEL_MPV_MODULE_BUILD_DIR)
    add(QStringLiteral(QUORVINEL_MPV_MODULE_BUILD_DIR));
#endif
    return folders;
}

MpvBackend* MpvModuleLoader::load() {
    if (MpvBackend* backend = backend_.load()) return backend;
    std::lock_guard lock(mutex_);
    if (attempted_) return backend_.load();
    attempted_ = true;

    const QString fileName = moduleFileName(baseName_);
    for (const QString& folder : folders_) {
        const QString candidate = folder + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(candidate)) {
            path_ = candidate;
            break;
        }
    }
    if (path_.isEmpty()) {
        error_ = QStringLiteral("%1 not found in %2").arg(fileName, folders_.join(QStringLiteral(", ")));
        return nullptr;
    }
    library_.setFileName(path_);
    if (!library_.load()) {
        error_ = library_.errorString();
        return nullptr;
    }
    const auto entry = reinterpret_cast<QuorvinelMpvBackendEntry>(library_.resolve(kQuorvinelMpvBackendEntry));
    if (!entry) {
        error_ = library_.errorString();
        return nullptr;
    }
    MpvBackend* backend = entry(kMpvBackendApiVersion);
    if (!backend || backend->apiVersion() != kMpvBackendApiVersion) {
        error_ = QStringLiteral("%1 was built for another version of the app").arg(path_);
        return nullptr;
    }
    backend_.store(backend);
    return backend;
}

QString MpvModuleLoader::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

QString MpvModuleLoader::modulePath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

}  // namespace quorvinel::mpv
