#include "shell/rootview/style/app_style.h"

#include "core/ui/display_font.h"
#include "core/ui/icon_font_face.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>

namespace quorvinel {

bool appFontAvailable() { return QFontDatabase::families().contains(kAppFontFamily); }

void applyAppControlsStyle() {
    static bool applied = false;
    if (applied) return;
    applied = true;
    // The style cannot change once the controls' types are registered.
    QQuickStyle::setStyle(kAppControlsStyle);
    QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));
}

void applyAppStyle() {
    static bool applied = false;
    if (applied) return;
    applied = true;
    applyAppControlsStyle();
    if (appFontAvailable()) {
        QFont font = QGuiApplication::font();
        font.setFamilies({kAppFontFamily});
        QGuiApplication::setFont(font);
    }
    // Tried only when the display face itself is missing.
    if (!QFontDatabase::families().contains(kDisplayFontFamily))
        QFont::insertSubstitution(kDisplayFontFamily, QGuiApplication::font().family());
    preferPlainIconFontFace();
}

}  // namespace quorvinel
