#include "desktop/desktop_video_player_service.h"

#include "core/errors.h"
#include "core/log/app_log_service.h"

#include <mpv/client.h>

#include <clocale>

namespace quorvinel {

DesktopVideoPlayerService& DesktopVideoPlayerService::instance() {
    static DesktopVideoPlayerService service;
    return service;
}

void DesktopVideoPlayerService::ensureInitialized() {
    if (attempted_) return;
    attempted_ = true;
    try {
        // libmpv parses numbers with the C locale and refuses to start otherwise.
        std::setlocale(LC_NUMERIC, "C");
        mpv_handle* probe = mpv_create();
        if (!probe) throw StateException(QStringLiteral("mpv_create failed"));
        // A bare handle, initialised without video output, tells the version.
        mpv_set_option_string(probe, "vo", "null");
        mpv_set_option_string(probe, "ao", "null");
        const int status = mpv_initialize(probe);
        QString mpvVersion;
        if (status >= 0) {
            if (char* version = mpv_get_property_string(probe, "mpv-version")) {
                mpvVersion = QString::fromUtf8(version);
                mpv_free(version);
            }
        }
        mpv_terminate_destroy(probe);
        if (status < 0) throw StateException(QStringLiteral("mpv_initialize failed: ") + QString::fromUtf8(mpv_error_string(status)));
        const unsigned long api = mpv_client_api_version();
        description_ = QStringLiteral("libmpv client API %1.%2 (%3), render API OpenGL")
                           .arg(api >> 16).arg(api & 0xffff).arg(mpvVersion.isEmpty() ? QStringLiteral("mpv") : mpvVersion);
        ready_ = true;
        appLog(QStringLiteral("Desktop video back end ready: ") + description_, QStringLiteral("VIDEO"));
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopVideoPlayerService.ensureInitialized"));
    }
}

}  // namespace quorvinel
