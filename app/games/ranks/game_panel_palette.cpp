#include "games/ranks/game_panel_palette.h"

#include <QVariantMap>

namespace quorvinel {
namespace {

QColor hex(const char* rgb, double opacity = 1.0) {
    QColor color{QLatin1String(rgb)};
    color.setAlphaF(opacity);
    return color;
}

QColor rgb(int r, int g, int b, double opacity = 1.0) {
    QColor color(r, g, b);
    color.setAlphaF(opacity);
    return color;
}

ProfileGamePanelPalette makeDark() {
    ProfileGamePanelPalette p;
    p.isDark = true;
    // The surfaces not fixed elsewhere: translucent whites over a deep blue.
    p.panelGradient = {hex("#0E1A2B", 0.94), hex("#101528", 0.94), hex("#150F2A", 0.94)};
    p.panelBorder = hex("#FFFFFF", 0.09);
    p.panelShadow = hex("#000000", 0.28);
    p.sceneGradient = {hex("#0B2238", 0.88), hex("#101A33", 0.88), hex("#170F2D", 0.90)};
    p.sceneBorder = hex("#FFFFFF", 0.10);
    p.sceneShadow = hex("#49CFFF", 0.10);
    p.textPrimary = hex("#FFFFFF");
    p.textStrong = hex("#FFFFFF", 0.72);
    p.textSecondary = hex("#FFFFFF", 0.62);
    p.textFaint = hex("#FFFFFF", 0.22);
    p.tabRailFill = hex("#FFFFFF", 0.05);
    p.tabRailBorder = hex("#FFFFFF", 0.08);
    p.tabFill = hex("#FFFFFF", 0.04);
    p.tabBorder = hex("#FFFFFF", 0.08);
    p.tabBorderSelected = hex("#FFFFFF", 0.22);
    p.tileFill = hex("#FFFFFF", 0.055);
    p.tileBorder = hex("#FFFFFF", 0.08);
    p.cardFillAlt = hex("#FFFFFF", 0.03);
    p.votesBoxFill = hex("#FFFFFF", 0.045);
    p.votesBoxBorder = hex("#FFFFFF", 0.08);
    p.moreBadgeFill = hex("#FFFFFF", 0.10);
    p.moreBadgeBorder = hex("#FFFFFF", 0.16);
    p.chipFill = hex("#12314B", 0.86);
    p.chipBorder = hex("#49CFFF", 0.23);
    p.progressTrack = hex("#FFFFFF", 0.10);
    p.levelCardGradient = {hex("#0D3951", 0.82), rgb(17, 25, 50, 0.92)};
    p.levelCardBorder = hex("#33D6FF", 0.24);
    p.luckCardGradient = {hex("#FFCE61", 0.14), hex("#171326", 0.82)};
    p.luckCardBorder = hex("#FFCE61", 0.28);
    p.recentPanelGradient = {rgb(9, 34, 56, 0.72), hex("#49CFFF", 0.07), hex("#100E27", 0.82)};
    p.recentPanelBorder = hex("#FFFFFF", 0.10);
    p.prizeTileBase = hex("#FFFFFF", 0.045);
    p.sheetGradient = {hex("#111B2E"), hex("#121629"), hex("#171231")};
    p.sheetHandle = hex("#FFFFFF", 0.24);
    p.accentGradient = {hex("#35C9FF"), hex("#8D55FF")};
    p.onAccent = hex("#06121F");
    p.accentGlow = hex("#6C63FF", 0.26);
    p.accent = hex("#49CFFF");
    p.accentStandard = hex("#36D6FF");
    p.gold = hex("#FFC857");
    p.alert = hex("#FF6D8A");
    p.cardTintLow = 0.13;
    p.cardTintHigh = 0.26;
    return p;
}

ProfileGamePanelPalette makeLight() {
    ProfileGamePanelPalette p;
    p.isDark = false;
    // The surfaces not fixed elsewhere: light greys with a cool tint.
    p.panelGradient = {hex("#FFFFFF"), hex("#F6F8FB"), hex("#EFF3F7")};
    p.panelBorder = hex("#D3DCE5");
    p.panelShadow = rgb(58, 88, 117, 0.10);
    p.sceneGradient = {hex("#FDFEFF"), hex("#F3F6FA"), hex("#EAEFF5")};
    p.sceneBorder = hex("#CDD8E2");
    p.sceneShadow = rgb(70, 101, 128, 0.12);
    p.textPrimary = hex("#1F2937");
    p.textStrong = hex("#3E4C5F");
    p.textSecondary = rgb(86, 101, 121);
    p.textFaint = hex("#AAB7C4");
    p.tabRailFill = hex("#EEF2F6");
    p.tabRailBorder = hex("#D5DEE7");
    p.tabFill = hex("#F7F9FB");
    p.tabBorder = hex("#D9E1E9");
    p.tabBorderSelected = hex("#AFC0D0");
    p.tileFill = hex("#F8FAFC");
    p.tileBorder = hex("#CBD6E0");
    p.cardFillAlt = hex("#EEF2F7");
    p.votesBoxFill = hex("#F3F6F9");
    p.votesBoxBorder = hex("#D6DFE8");
    p.moreBadgeFill = hex("#E8EDF3");
    p.moreBadgeBorder = hex("#C9D4DF");
    p.chipFill = hex("#EAF0F5");
    p.chipBorder = hex("#C3D1DD");
    p.progressTrack = hex("#E1E8EF");
    p.levelCardGradient = {hex("#F8FAFC"), hex("#E9F0F6")};
    p.levelCardBorder = hex("#B7C9D8");
    p.luckCardGradient = {hex("#F7F9FC"), hex("#EBF0F7")};
    p.luckCardBorder = hex("#BAC7DA");
    p.recentPanelGradient = {hex("#F8FAFC"), hex("#F1F5F8"), hex("#EDF1F6")};
    p.recentPanelBorder = hex("#C1CEDA");
    p.prizeTileBase = hex("#F8FAFC");
    p.sheetGradient = {hex("#FFFFFF"), hex("#F6F8FB"), hex("#EEF2F6")};
    p.sheetHandle = hex("#C2CCD6");
    p.accentGradient = {hex("#2F78C4"), hex("#5C5FBE")};
    p.onAccent = hex("#FFFFFF");
    p.accentGlow = hex("#405E92", 0.18);
    p.accent = hex("#2A6EAD");
    p.accentStandard = hex("#2A6EAD");
    p.gold = hex("#5365B1");
    p.alert = hex("#B64D62");
    p.cardTintLow = 0.07;
    p.cardTintHigh = 0.25;
    p.cardShadows = {ProfileGamePanelShadow{hex("#3A5875", 0.09), QPointF(0, 5), 12}};
    return p;
}

}  // namespace

QVariantList ProfileGamePanelPalette::variantsOf(const ColorList& colors) {
    QVariantList list;
    for (const QColor& color : colors) list << color;
    return list;
}

QVariantList ProfileGamePanelPalette::qmlCardShadows() const {
    QVariantList list;
    for (const ProfileGamePanelShadow& shadow : cardShadows) {
        list << QVariantMap{{QStringLiteral("color"), shadow.color},
                            {QStringLiteral("dx"), shadow.offset.x()},
                            {QStringLiteral("dy"), shadow.offset.y()},
                            {QStringLiteral("blur"), shadow.blur}};
    }
    return list;
}

const ProfileGamePanelPalette& profileGamePanelPaletteFor(bool dark) {
    static const ProfileGamePanelPalette darkPalette = makeDark();
    static const ProfileGamePanelPalette lightPalette = makeLight();
    return dark ? darkPalette : lightPalette;
}

}  // namespace quorvinel

#include "moc_game_panel_palette.cpp"
