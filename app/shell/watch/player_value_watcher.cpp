#include "shell/watch/player_value_watcher.h"

namespace quorvinel::watch {

void PlayerValueWatcher::setController(QObject* controller) {
    auto* typed = qobject_cast<player::EpisodeVideoController*>(controller);
    if (typed == controller_) return;
    if (controller_) disconnect(controller_, nullptr, this, nullptr);
    controller_ = typed;
    value_ = typed ? typed->value() : player::PlayerValue();
    if (typed) {
        connect(typed, &player::EpisodeVideoController::valueChanged, this,
                [this](const player::PlayerValue& value) {
                    value_ = value;
                    emit valueChanged();
                });
    }
    emit controllerChanged();
    emit valueChanged();
}

}  // namespace quorvinel::watch

#include "moc_player_value_watcher.cpp"
