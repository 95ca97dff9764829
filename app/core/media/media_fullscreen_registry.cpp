#include "core/media/media_fullscreen_registry.h"

namespace quorvinel {

MediaFullscreenRegistry& MediaFullscreenRegistry::instance() {
    static MediaFullscreenRegistry registry;
    return registry;
}

MediaFullscreenRegistry* MediaFullscreenRegistry::create(QQmlEngine*, QJSEngine*) {
    MediaFullscreenRegistry* registry = &instance();
    QJSEngine::setObjectOwnership(registry, QJSEngine::CppOwnership);
    return registry;
}

int MediaFullscreenRegistry::acquire() {
    const int token = nextToken_++;
    tokens_.insert(token);
    emit changed();
    return token;
}

void MediaFullscreenRegistry::release(int token) {
    if (tokens_.remove(token)) emit changed();
}

}  // namespace quorvinel

#include "moc_media_fullscreen_registry.cpp"
