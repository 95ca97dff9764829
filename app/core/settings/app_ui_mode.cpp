#include "core/settings/app_ui_mode.h"

namespace quorvinel {

QString appUiModeName(AppUiMode mode) {
    switch (mode) {
    case AppUiMode::Auto: return QStringLiteral("auto");
    case AppUiMode::Mobile: return QStringLiteral("mobile");
    case AppUiMode::Tablet: return QStringLiteral("tablet");
    case AppUiMode::Desktop: return QStringLiteral("desktop");
    case AppUiMode::Tv: return QStringLiteral("tv");
    }
    return QStringLiteral("auto");
}

AppUiMode parseUiModePreference(const QString& text) {
    const QString value = text.trimmed().toLower();
    if (value == u"mobile" || value == u"phone") return AppUiMode::Mobile;
    if (value == u"tablet" || value == u"pad") return AppUiMode::Tablet;
    if (value == u"desktop" || value == u"pc") return AppUiMode::Desktop;
    if (value == u"tv" || value == u"android_tv" || value == u"android-tv") return AppUiMode::Tv;
    return AppUiMode::Auto;
}

std::optional<AppUiMode> pinnedUiMode(const QString& text) {
    const AppUiMode mode = parseUiModePreference(text);
    if (mode == AppUiMode::Auto) return std::nullopt;
    return mode;
}

std::optional<QString> parseBuildUiModeCode(const QString& text) {
    const QString value = text.trimmed().toLower();
    if (value.isEmpty()) return std::nullopt;
    if (value == u"1" || value == u"update") return QStringLiteral("update");
    if (value == u"2" || value == u"phone" || value == u"mobile") return QStringLiteral("mobile");
    if (value == u"3" || value == u"pc" || value == u"desktop" || value == u"windows") return QStringLiteral("desktop");
    if (value == u"4" || value == u"tv") return QStringLiteral("tv");
    if (value == u"5" || value == u"tablet") return QStringLiteral("tablet");
    return std::nullopt;
}

std::optional<AppUiMode> uiModeFromBuildCode(const QString& text) {
    const auto name = parseBuildUiModeCode(text);
    if (!name) return std::nullopt;
    if (*name == u"mobile") return AppUiMode::Mobile;
    if (*name == u"tablet") return AppUiMode::Tablet;
    if (*name == u"desktop") return AppUiMode::Desktop;
    if (*name == u"tv") return AppUiMode::Tv;
    return std::nullopt;
}

}  // namespace quorvinel

#include "moc_app_ui_mode.cpp"
