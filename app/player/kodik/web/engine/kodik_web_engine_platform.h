#pragma once

#include "player/kodik/web/kodik_web_view_platform.h"

#include <QObject>

class QQmlEngine;

namespace quorvinel {

// The web engine as the voice-over player screen's view source: the
// warm-up service's version, environment and one profile, and views made
// in `engine`. One per QML engine, owned by it.
class KodikWebEnginePlatform final : public QObject, public KodikWebViewPlatform {
    Q_OBJECT
public:
    static KodikWebEnginePlatform* of(QQmlEngine* engine);

    std::optional<QString> webViewVersion() override;
    Task<void> ensureEnvironment() override;
    KodikWebHost* createHost() override;

private:
    explicit KodikWebEnginePlatform(QQmlEngine* engine);
    QQmlEngine* engine_;
};

}  // namespace quorvinel
