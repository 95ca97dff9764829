#include "shell/home/top_list_palette.h"

#include <optional>

namespace quorvinel::home {
namespace {

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t), float(a.greenF() * (1 - t) + b.greenF() * t),
                            float(a.blueF() * (1 - t) + b.blueF() * t));
}

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

}  // namespace

std::optional<TopListMedalPalette> topListMedalPalette(int position, bool dark) {
    QColor accent;
    switch (position) {
    case 1: accent = QColor(0xFF, 0xC8, 0x3D); break;
    case 2: accent = QColor(0xC9, 0xD4, 0xE6); break;
    case 3: accent = QColor(0xCF, 0x8E, 0x5A); break;
    default: return std::nullopt;
    }
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor night(0x16, 0x18, 0x1D);
    TopListMedalPalette p;
    p.accent = accent;
    if (dark) {
        p.card = mix(night, accent, 0.14);
        p.border = withAlpha(accent, 0.55);
        p.badge = mix(night, accent, 0.32);
        p.badgeText = mix(accent, white, 0.35);
        p.title = QColor(0xF4, 0xF4, 0xF6);
    } else {
        p.card = mix(white, accent, 0.12);
        p.border = withAlpha(accent, 0.6);
        p.badge = mix(white, accent, 0.35);
        p.badgeText = mix(accent, QColor(0x20, 0x16, 0x05), 0.72);
        p.title = QColor(0x1B, 0x1B, 0x1F);
    }
    p.shadow = withAlpha(accent, dark ? 0.22 : 0.3);
    return p;
}

QVariantMap topListPaletteValue(int position, bool dark) {
    const std::optional<TopListMedalPalette> p = topListMedalPalette(position, dark);
    if (!p) return {};
    return QVariantMap{{QStringLiteral("accent"), p->accent}, {QStringLiteral("card"), p->card},
                       {QStringLiteral("border"), p->border}, {QStringLiteral("badge"), p->badge},
                       {QStringLiteral("badgeText"), p->badgeText}, {QStringLiteral("title"), p->title},
                       {QStringLiteral("shadow"), p->shadow}};
}

}  // namespace quorvinel::home

#include "moc_top_list_palette.cpp"
