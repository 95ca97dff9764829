#include "social/support_board/support_board_store.h"

#include "core/async/clock.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/errors.h"
#include "core/json.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <exception>
#include <optional>

namespace quorvinel {
namespace {

struct RemoteLoad {
    quint64 id = 0;
    Task<SupportBoard> task;
};

struct SupportBoardStoreState {
    std::optional<SupportBoard> cachedBoard;
    std::optional<std::chrono::steady_clock::time_point> cachedAt;
    std::optional<RemoteLoad> inFlight;
    quint64 lastLoadId = 0;
    QString packagedPath;
    // The asset bundle's texts, kept per path for the process's life.
    QHash<QString, QByteArray> packagedTexts;
};

SupportBoardStoreState& boardStoreState() {
    static SupportBoardStoreState s;
    return s;
}

QByteArray packagedText(const QString& path) {
    SupportBoardStoreState& s = boardStoreState();
    if (const auto hit = s.packagedTexts.constFind(path); hit != s.packagedTexts.constEnd()) return *hit;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw MessageException(QStringLiteral("Unable to load asset: ") + path);
    const QByteArray text = file.readAll();
    s.packagedTexts.insert(path, text);
    return text;
}

// Runs one remote-mode load; clears the load in flight only when it is still this one.
Task<SupportBoard> runRemoteBoardLoad(quint64 id) {
    std::exception_ptr failure;
    SupportBoard board;
    try {
        board = co_await SupportBoardStore::loadWithFallbacks();
    } catch (...) {
        failure = std::current_exception();
    }
    SupportBoardStoreState& s = boardStoreState();
    if (s.inFlight && s.inFlight->id == id) s.inFlight.reset();
    if (failure) std::rethrow_exception(failure);
    s.cachedBoard = board;
    s.cachedAt = clock::steadyNow();
    co_return board;
}

}  // namespace

SupportBoard decodeSupportBoardBytes(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8(bytes));
    if (utf8.hasError()) throw FormatException(QStringLiteral("Unexpected extension byte"));
    return SupportBoard::fromJson(parseJson(bytes));
}

QString SupportBoardStore::packagedAssetPath() {
    const QString& path = boardStoreState().packagedPath;
    return path.isEmpty() ? QStringLiteral(":/assets/support_board/support_board.json") : path;
}

QString SupportBoardStore::remoteUrl() { return appAssetsBaseUrl() + QStringLiteral("/support_board.json"); }

Task<SupportBoard> SupportBoardStore::loadPackaged() {
    try {
        return Task<SupportBoard>::fromValue(decodeSupportBoardBytes(packagedText(packagedAssetPath())));
    } catch (...) {
        return Task<SupportBoard>::fromError(std::current_exception());
    }
}

Task<SupportBoard> SupportBoardStore::fetchRemote() {
    const QUrl url(remoteUrl());
    const HttpResponse response = co_await httpGetWithFreshClient(url, kRemoteTimeout);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw MessageException(QStringLiteral("support_board_status_") + QString::number(response.statusCode));
    co_return decodeSupportBoardBytes(response.body);
}

Task<SupportBoard> SupportBoardStore::loadWithFallbacks() {
    try {
        co_return co_await fetchRemote();
    } catch (...) {
    }
    co_return co_await loadPackagedOrBuiltIn();
}

Task<SupportBoard> SupportBoardStore::loadPackagedOrBuiltIn() {
    try {
        co_return co_await loadPackaged();
    } catch (...) {
    }
    co_return SupportBoard::builtIn();
}

Task<SupportBoard> SupportBoardStore::load(bool force) {
    SupportBoardStoreState& s = boardStoreState();
    const auto now = clock::steadyNow();
    if (!force && s.cachedBoard && s.cachedAt && now - *s.cachedAt < kFreshFor)
        return Task<SupportBoard>::fromValue(*s.cachedBoard);
    if (!force && s.inFlight) return s.inFlight->task;
    const quint64 id = ++s.lastLoadId;
    Task<SupportBoard> task = runRemoteBoardLoad(id);
    if (!task.isReady()) s.inFlight = RemoteLoad{id, task};
    return task;
}

void SupportBoardStore::clearCache() {
    SupportBoardStoreState& s = boardStoreState();
    s.cachedBoard.reset();
    s.cachedAt.reset();
    s.inFlight.reset();
}

bool SupportBoardStore::hasCachedBoardForTesting() { return boardStoreState().cachedBoard.has_value(); }

void SupportBoardStore::setPackagedAssetPathForTesting(const QString& path) { boardStoreState().packagedPath = path; }

void SupportBoardStore::resetForTesting() {
    clearCache();
    SupportBoardStoreState& s = boardStoreState();
    s.packagedPath.clear();
    s.packagedTexts.clear();
}

}  // namespace quorvinel
