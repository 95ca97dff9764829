// Inserts records and writes the metadata after each, printing
// "committed <count>" once a write is in place, until killed.

#include "core/media_cache/image_cache_metadata_repository.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>

using namespace quorvinel;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    ImageCacheMetadataOptions options;
    options.applicationSupport = [folder] { return folder; };
    options.reportFailure = [](std::exception_ptr, const QString& context) {
        std::fprintf(stderr, "failure: %s\n", qPrintable(context));
    };
    ImageCacheMetadataRepository repository(options);
    Task<bool> opening = repository.open();
    while (!opening.isReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (int i = repository.recordCount() + 1;; ++i) {
        MediaCacheRecord record;
        record.url = QStringLiteral("https://img.example/%1").arg(i);
        record.key = record.url;
        // Long records make each write take a while, so kills land mid-write.
        record.relativePath = QStringLiteral("f%1_").arg(i) + QString(400, u'x');
        record.validTillMs = i;
        repository.insert(record);
        repository.flushPendingSave();
        std::printf("committed %d\n", repository.recordCount());
        std::fflush(stdout);
    }
}
