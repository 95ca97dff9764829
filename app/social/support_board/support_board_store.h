#pragma once

// Where the support board comes from: the file on the app assets server, else
// the packaged file, else the built-in board. The server's board is kept in
// memory for ten minutes; unforced loads started together share one request.

#include "core/async/task.h"
#include "social/support_board/support_board.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace quorvinel {

class SupportBoardStore {
public:
    static constexpr std::chrono::seconds kFreshFor{600};
    static constexpr std::chrono::seconds kRemoteTimeout{6};

    // ":/assets/support_board/support_board.json" unless a test names another.
    static QString packagedAssetPath();
    static QString remoteUrl();

    // The packaged file (its text read once per process). Fails when it is
    // missing, not UTF-8 or not JSON.
    static Task<SupportBoard> loadPackaged();
    // The server's file within 6 s; a status outside 200…299 fails with
    // "support_board_status_N", as do bad UTF-8 and bad JSON.
    static Task<SupportBoard> fetchRemote();
    // Never fail; failures are neither logged nor shown.
    static Task<SupportBoard> loadWithFallbacks();
    static Task<SupportBoard> loadPackagedOrBuiltIn();
    // The server's board with the memory cache; a forced load skips the cache
    // and the shared load and becomes the load in flight.
    static Task<SupportBoard> load(bool force = false);
    // Board, time and load in flight all gone.
    static void clearCache();

    static bool hasCachedBoardForTesting();
    static void setPackagedAssetPathForTesting(const QString& path);
    static void resetForTesting();
};

// UTF-8 JSON bytes to a board; throws FormatException for malformed UTF-8 or JSON.
SupportBoard decodeSupportBoardBytes(const QByteArray& bytes);

}  // namespace quorvinel
