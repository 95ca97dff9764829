// What an ended player leaves in the heap: decoder threads free large frame
// and packet blocks and end, and the memory must go back to the system rather
// than stay resident in their malloc arenas.
#include "player/mpv/mpv_module_loader.h"
#include "player/mpv/mpv_player.h"

#include "support/run_task.h"
#include "support/sanitized_heap.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <thread>
#include <vector>


using namespace std::chrono_literals;
using quorvinel::mpv::MpvModuleLoader;
using quorvinel::mpv::MpvPlayer;
using quorvinel::test::spinUntil;

namespace heap_test {
namespace {

const QList<std::pair<QString, QString>> kNoOutput = {{"vo", "null"}, {"ao", "null"}};

// Through a volatile pointer: the compiler may not fold an allocation and
// its free away.
void* (*volatile allocate)(std::size_t) = std::malloc;
void (*volatile release)(void*) = std::free;

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

class MpvPlayerHeapTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(QUORVINEL_HEAP_IS_ASAN)
        // The sanitizer's allocator replaces glibc's malloc: mallopt, mallinfo2
        // and malloc_trim act on a heap nothing allocates from, and freed
        // blocks wait in its quarantine instead of going back to the system.
        GTEST_SKIP() << "AddressSanitizer replaces glibc's malloc, whose heap this measures";
#endif
        backend_ = MpvModuleLoader::instance().load();
        ASSERT_NE(backend_, nullptr) << MpvModuleLoader::instance().error().toStdString();
    }
    // A player made and ended, its handle destroyed.
    void playerComesAndGoes() {
        { MpvPlayer player(*backend_, kNoOutput); }
        ASSERT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0; }, 10s));
    }
    quorvinel::mpv::MpvBackend* backend_ = nullptr;
};

TEST_F(MpvPlayerHeapTest, FrameSizedBlocksStayMappedAfterOneIsFreed) {
    playerComesAndGoes();
    // As a decoder thread does: a frame's block, freed, then the next one.
    int mappedFirst = 0, mappedSecond = 0;
    std::thread decoder([&] {
        constexpr std::size_t frame = 8 << 20;
        const int before = int(mallinfo2().hblks);
        void* a = allocate(frame);
        mappedFirst = int(mallinfo2().hblks) - before;
        release(a);
        void* b = allocate(frame);
        mappedSecond = int(mallinfo2().hblks) - before;
        release(b);
    });
    decoder.join();
    EXPECT_EQ(mappedFirst, 1);
    // glibc's sliding threshold would put it in the thread's arena.
    EXPECT_EQ(mappedSecond, 1);
}

TEST_F(MpvPlayerHeapTest, AnEndedPlayerGivesTheFreedHeapOfEndedThreadsBack) {
    playerComesAndGoes();
    // A thread leaves 32 MiB freed in its arena; one block kept above them
    // stops glibc from trimming them on its own.
    void* kept = nullptr;
    std::thread worker([&kept] {
        std::vector<void*> blocks;
        for (int i = 0; i < 2048; ++i) {
            blocks.push_back(allocate(16 << 10));
            std::memset(blocks.back(), 1, 16 << 10);
        }
        kept = allocate(16 << 10);
        for (void* b : blocks) release(b);
    });
    worker.join();
    const double held = residentMiB();
    playerComesAndGoes();
    EXPECT_TRUE(spinUntil([&] { return residentMiB() < held - 16; }, 10s))
        << "resident " << residentMiB() << " MiB, before the player ended " << held << " MiB";
    release(kept);
}

}  // namespace
}  // namespace heap_test
