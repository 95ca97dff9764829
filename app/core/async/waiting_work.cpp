#include "core/async/waiting_work.h"

#include <QCoreApplication>

namespace quorvinel {

QThreadPool& waitingWork() {
    // Waits take no processor: a few at once whatever the cores.
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setObjectName(QStringLiteral("waitingWork"));
        threads->setMaxThreadCount(4);
        // The end of the application waits for its work, as it does for
        // the shared pool's: a write handed in is on disk when it ends.
        qAddPostRoutine([] { waitingWork().waitForDone(); });
        return threads;
    }();
    return *pool;
}

}  // namespace quorvinel
