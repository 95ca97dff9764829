// The libmpv module: the one place that links libmpv.
#include "player/mpv/mpv_backend.h"
#include "player/mpv/mpv_player_core.h"

#include <mpv/client.h>

#include <QTimer>

#include <clocale>
#include <cstring>
#include <memory>

namespace quorvinel::mpv {
namespace {

QString takeString(char* text) {
    if (!text) return {};
    QString result = QString::fromUtf8(text);
    mpv_free(text);
    return result;
}

// A refusal, in a turn of this thread's event loop of its own.
void answerLater(const MpvBackend::Made& made, const QString& error) {
    QTimer::singleShot(0, [made, error] { made(nullptr, error); });
}

class Backend final : public MpvBackend {
public:
    int apiVersion() const override { return kMpvBackendApiVersion; }

    bool probe(MpvBackendInfo& info, QString& error) override {
        try {
            const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
            if (!numeric || std::strcmp(numeric, "C") != 0) {
                error = QStringLiteral("the numeric locale is not \"C\"");
                return false;
            }
            const std::unique_ptr<mpv_handle, void (*)(mpv_handle*)> handle(mpv_create(), mpv_terminate_destroy);
            if (!handle) {
                error = QStringLiteral("mpv_create failed");
                return false;
            }
            // Only the versions are read: no output, no configuration files,
            // no scripts (starting and ending the Lua scripts is most of a
            // handle's cost; the stats and console ones are built in), no
            // terminal and no key bindings.
            const char* const options[][2] = {
                {"vo", "null"},    {"ao", "null"},      {"config", "no"},   {"load-scripts", "no"},
                {"osc", "no"},     {"ytdl", "no"},      {"terminal", "no"}, {"input-default-bindings", "no"},
                {"load-stats-overlay", "no"}, {"load-osd-console", "no"},
            };
            for (const auto& [name, value] : options) mpv_set_option_string(handle.get(), name, value);
            const int status = mpv_initialize(handle.get());
            if (status < 0) {
                error = QStringLiteral("mpv_initialize failed: ") + QString::fromUtf8(mpv_error_string(status));
                return false;
            }
            const unsigned long api = mpv_client_api_version();
            info.clientApiVersion = QStringLiteral("%1.%2").arg(api >> 16).arg(api & 0xffff);
            info.mpvVersion = takeString(mpv_get_property_string(handle.get(), "mpv-version"));
            info.ffmpegVersion = takeString(mpv_get_property_string(handle.get(), "ffmpeg-version"));
            return true;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("unknown failure");
        }
        return false;
    }

    MpvPlayerCore* createPlayer(const QList<std::pair<QString, QString>>& overrides, bool videoOutput,
                                MpvPlayerEvents events, QString& error) override {
        try {
            return createPlayerCore(overrides, videoOutput, std::move(events), error);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("unknown failure");
        }
        return nullptr;
    }
    void createPlayerLater(const QList<std::pair<QString, QString>>& overrides, bool videoOutput,
                           MpvPlayerEvents events, Made made) override {
        try {
            createPlayerCoreLater(overrides, videoOutput, std::move(events), made);
        } catch (const std::exception& e) {
            answerLater(made, QString::fromUtf8(e.what()));
        } catch (...) {
            answerLater(made, QStringLiteral("unknown failure"));
        }
    }
    int liveHandles() const override { return liveHandleCount(); }
    int liveRenderContexts() const override { return liveRenderContextCount(); }
    int liveFrameBuffers() const override { return liveFrameBufferCount(); }
};

}  // namespace
}  // namespace quorvinel::mpv

extern "C" Q_DECL_EXPORT quorvinel::mpv::MpvBackend* quorvinel_mpv_backend(int apiVersion) {
    static quorvinel::mpv::Backend backend;
    return apiVersion == quorvinel::mpv::kMpvBackendApiVersion ? &backend : nullptr;
}
