#include "player/mpv/mpv_module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#if defined(__linux__)
#include <elf.h>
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

#if defined(__linux__)
struct ElfNeeds {
    QList<QByteArray> needed;
    QStringList searchFolders;  // its run path, $ORIGIN expanded
};

// Reads the dynamic section of a 64-bit ELF object of this machine's byte
// order; every offset is checked against the file.
ElfNeeds readElfNeeds(const QString& path) {
    ElfNeeds needs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return needs;
    const qint64 size = file.size();
    const uchar* data = file.map(0, size);
    if (!data || size < qint64(sizeof(Elf64_Ehdr))) return needs;
    const auto within = [size](quint64 offset, quint64 length) {
        return offset <= quint64(size) && length <= quint64(size) - offset;
    };
    Elf64_Ehdr header;
    std::memcpy(&header, data, sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr) ||
        !within(header.e_phoff, quint64(header.e_phnum) * sizeof(Elf64_Phdr))) {
        return needs;
    }
    QList<Elf64_Phdr> loads;
    Elf64_Phdr dynamic{};
    bool hasDynamic = false;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, data + header.e_phoff + quint64(i) * sizeof segment, sizeof segment);
        if (segment.p_type == PT_LOAD) loads << segment;
        if (segment.p_type == PT_DYNAMIC) {
            dynamic = segment;
            hasDynamic = true;
        }
    }
    if (!hasDynamic || !within(dynamic.p_offset, dynamic.p_filesz)) return needs;
    QList<quint64> neededAt;
    QList<quint64> runPathAt;
    quint64 stringsAddress = 0;
    quint64 stringsSize = 0;
    for (quint64 at = 0; at + sizeof(Elf64_Dyn) <= dynamic.p_filesz; at += sizeof(Elf64_Dyn)) {
        Elf64_Dyn entry;
        std::memcpy(&entry, data + dynamic.p_offset + at, sizeof entry);
        if (entry.d_tag == DT_NULL) break;
        if (entry.d_tag == DT_NEEDED) neededAt << entry.d_un.d_val;
        if (entry.d_tag == DT_RUNPATH || entry.d_tag == DT_RPATH) runPathAt << entry.d_un.d_val;
        if (entry.d_tag == DT_STRTAB) stringsAddress = entry.d_un.d_ptr;
        if (entry.d_tag == DT_STRSZ) stringsSize = entry.d_un.d_val;
    }
    // The string table is named by its address once loaded: its place in the
    // file is where a loaded segment puts that address.
    quint64 strings = 0;
    bool found = false;
    for (const Elf64_Phdr& segment : loads) {
        if (stringsAddress >= segment.p_vaddr && stringsAddress - segment.p_vaddr < segment.p_filesz) {
            strings = stringsAddress - segment.p_vaddr + segment.p_offset;
            found = true;
            break;
        }
    }
    if (!found || !within(strings, stringsSize)) return needs;
    const auto string = [&](quint64 offset) {
        if (offset >= stringsSize) return QByteArray();
        const char* begin = reinterpret_cast<const char*>(data + strings + offset);
        const void* end = std::memchr(begin, '\0', stringsSize - offset);
        return end ? QByteArray(begin, static_cast<const char*>(end) - begin) : QByteArray();
    };
    for (quint64 offset : neededAt) {
        const QByteArray name = string(offset);
        if (!name.isEmpty()) needs.needed << name;
    }
    const QString origin = QFileInfo(path).absolutePath();
    for (quint64 offset : runPathAt) {
        for (const QByteArray& folder : string(offset).split(':')) {
            QString expanded = QString::fromLocal8Bit(folder);
            expanded.replace(QStringLiteral("${ORIGIN}"), origin).replace(QStringLiteral("$ORIGIN"), origin);
            if (!expanded.isEmpty() && !expanded.contains(QLatin1Char('$'))) needs.searchFolders << expanded;
        }
    }
    return needs;
}

// Where the dynamic loader would look for a library it is not told the path
// of, short of its cache: only to read what that library needs.
QStringList standardLibraryFolders() {
    QStringList folders;
    for (const QByteArray& folder : qgetenv("LD_LIBRARY_PATH").split(':')) {
        if (!folder.isEmpty()) folders << QString::fromLocal8Bit(folder);
    }
#if defined(__x86_64__)
    folders << QStringLiteral("/lib/x86_64-linux-gnu") << QStringLiteral("/usr/lib/x86_64-linux-gnu");
#elif defined(__aarch64__)
    folders << QStringLiteral("/lib/aarch64-linux-gnu") << QStringLiteral("/usr/lib/aarch64-linux-gnu");
#endif
    folders << QStringLiteral("/lib64") << QStringLiteral("/usr/lib64") << QStringLiteral("/lib")
            << QStringLiteral("/usr/lib") << QStringLiteral("/usr/local/lib");
    return folders;
}

void addLeafFirst(const QString& path, const std::function<bool(const QByteArray&)>& loaded,
                  const QStringList& standardFolders, QSet<QByteArray>& seen, QList<QByteArray>& order) {
    const ElfNeeds needs = readElfNeeds(path);
    for (const QByteArray& name : needs.needed) {
        if (seen.contains(name)) continue;
        seen.insert(name);
        if (loaded(name)) continue;
        // A name the folders miss is still loaded, with what it needs in one go.
        for (const QString& folder : needs.searchFolders + standardFolders) {
            const QString candidate = folder + QLatin1Char('/') + QString::fromLocal8Bit(name);
            if (QFileInfo::exists(candidate)) {
                addLeafFirst(candidate, loaded, standardFolders, seen, order);
                break;
            }
        }
        order << name;
    }
}
#endif

}  // namespace

QList<QByteArray> MpvModuleLoader::leafFirstDependencies(const QString& path,
                                                         const std::function<bool(const QByteArray&)>& loaded) {
    QList<QByteArray> order;
#if defined(__linux__)
    QSet<QByteArray> seen;
    addLeafFirst(path, loaded, standardLibraryFolders(), seen, order);
#else
    Q_UNUSED(path);
    Q_UNUSED(loaded);
#endif
    return order;
}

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

MpvBackend* MpvModuleLoader::load(const std::function<void()>& beforeEachLibrary) {
    if (MpvBackend* backend = backend_.load()) return backend;
    if (!beforeEachLibrary) needed_ = true;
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
#if defined(__linux__)
    // By soname, so the dynamic loader picks each file as it would for the
    // module; one that fails to load here fails the module's load below, which
    // says why. They stay loaded with the module.
    const auto isLoaded = [](const QByteArray& name) {
        void* handle = dlopen(name.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    };
    for (const QByteArray& name : leafFirstDependencies(path_, isLoaded)) {
        if (beforeEachLibrary && !needed_) beforeEachLibrary();
        dlopen(name.constData(), RTLD_LAZY | RTLD_LOCAL);
    }
#endif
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
