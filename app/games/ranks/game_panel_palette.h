#pragma once

// The colours of the profile's game-activity panel, one constant set for
// the dark theme and one for the light theme.

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QVariantList>

namespace quorvinel {

struct ProfileGamePanelShadow {
    QColor color;
    QPointF offset;
    double blur = 0;
    bool operator==(const ProfileGamePanelShadow&) const = default;
};

using ColorList = QList<QColor>;

struct ProfileGamePanelPalette {
    Q_GADGET
    Q_PROPERTY(bool isDark MEMBER isDark CONSTANT)
    Q_PROPERTY(QVariantList panelGradient READ qmlPanelGradient CONSTANT)
    Q_PROPERTY(QColor panelBorder MEMBER panelBorder CONSTANT)
    Q_PROPERTY(QColor panelShadow MEMBER panelShadow CONSTANT)
    Q_PROPERTY(QVariantList sceneGradient READ qmlSceneGradient CONSTANT)
    Q_PROPERTY(QColor sceneBorder MEMBER sceneBorder CONSTANT)
    Q_PROPERTY(QColor sceneShadow MEMBER sceneShadow CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary CONSTANT)
    Q_PROPERTY(QColor textStrong MEMBER textStrong CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor textFaint MEMBER textFaint CONSTANT)
    Q_PROPERTY(QColor tabRailFill MEMBER tabRailFill CONSTANT)
    Q_PROPERTY(QColor tabRailBorder MEMBER tabRailBorder CONSTANT)
    Q_PROPERTY(QColor tabFill MEMBER tabFill CONSTANT)
    Q_PROPERTY(QColor tabBorder MEMBER tabBorder CONSTANT)
    Q_PROPERTY(QColor tabBorderSelected MEMBER tabBorderSelected CONSTANT)
    Q_PROPERTY(QColor tileFill MEMBER tileFill CONSTANT)
    Q_PROPERTY(QColor tileBorder MEMBER tileBorder CONSTANT)
    Q_PROPERTY(QColor cardFillAlt MEMBER cardFillAlt CONSTANT)
    Q_PROPERTY(QColor votesBoxFill MEMBER votesBoxFill CONSTANT)
    Q_PROPERTY(QColor votesBoxBorder MEMBER votesBoxBorder CONSTANT)
    Q_PROPERTY(QColor moreBadgeFill MEMBER moreBadgeFill CONSTANT)
    Q_PROPERTY(QColor moreBadgeBorder MEMBER moreBadgeBorder CONSTANT)
    Q_PROPERTY(QColor chipFill MEMBER chipFill CONSTANT)
    Q_PROPERTY(QColor chipBorder MEMBER chipBorder CONSTANT)
    Q_PROPERTY(QColor progressTrack MEMBER progressTrack CONSTANT)
    Q_PROPERTY(QVariantList levelCardGradient READ qmlLevelCardGradient CONSTANT)
    Q_PROPERTY(QColor levelCardBorder MEMBER levelCardBorder CONSTANT)
    Q_PROPERTY(QVariantList luckCardGradient READ qmlLuckCardGradient CONSTANT)
    Q_PROPERTY(QColor luckCardBorder MEMBER luckCardBorder CONSTANT)
    Q_PROPERTY(QVariantList recentPanelGradient READ qmlRecentPanelGradient CONSTANT)
    Q_PROPERTY(QColor recentPanelBorder MEMBER recentPanelBorder CONSTANT)
    Q_PROPERTY(QColor prizeTileBase MEMBER prizeTileBase CONSTANT)
    Q_PROPERTY(QVariantList sheetGradient READ qmlSheetGradient CONSTANT)
    Q_PROPERTY(QColor sheetHandle MEMBER sheetHandle CONSTANT)
    Q_PROPERTY(QVariantList accentGradient READ qmlAccentGradient CONSTANT)
    Q_PROPERTY(QColor onAccent MEMBER onAccent CONSTANT)
    Q_PROPERTY(QColor accentGlow MEMBER accentGlow CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor accentStandard MEMBER accentStandard CONSTANT)
    Q_PROPERTY(QColor gold MEMBER gold CONSTANT)
    Q_PROPERTY(QColor alert MEMBER alert CONSTANT)
    Q_PROPERTY(double cardTintLow MEMBER cardTintLow CONSTANT)
    Q_PROPERTY(double cardTintHigh MEMBER cardTintHigh CONSTANT)
    // Maps of color, dx, dy and blur.
    Q_PROPERTY(QVariantList cardShadows READ qmlCardShadows CONSTANT)

public:
    bool isDark = false;
    ColorList panelGradient;
    QColor panelBorder, panelShadow;
    ColorList sceneGradient;
    QColor sceneBorder, sceneShadow;
    QColor textPrimary, textStrong, textSecondary, textFaint;
    QColor tabRailFill, tabRailBorder;
    QColor tabFill, tabBorder, tabBorderSelected;
    QColor tileFill, tileBorder;
    QColor cardFillAlt;
    QColor votesBoxFill, votesBoxBorder;
    QColor moreBadgeFill, moreBadgeBorder;
    QColor chipFill, chipBorder;
    QColor progressTrack;
    ColorList levelCardGradient;
    QColor levelCardBorder;
    ColorList luckCardGradient;
    QColor luckCardBorder;
    ColorList recentPanelGradient;
    QColor recentPanelBorder;
    QColor prizeTileBase;
    ColorList sheetGradient;
    QColor sheetHandle;
    ColorList accentGradient;
    QColor onAccent, accentGlow, accent, accentStandard, gold, alert;
    double cardTintLow = 0;
    double cardTintHigh = 0;
    QList<ProfileGamePanelShadow> cardShadows;

    QVariantList qmlCardShadows() const;
    QVariantList qmlPanelGradient() const { return variantsOf(panelGradient); }
    QVariantList qmlSceneGradient() const { return variantsOf(sceneGradient); }
    QVariantList qmlLevelCardGradient() const { return variantsOf(levelCardGradient); }
    QVariantList qmlLuckCardGradient() const { return variantsOf(luckCardGradient); }
    QVariantList qmlRecentPanelGradient() const { return variantsOf(recentPanelGradient); }
    QVariantList qmlSheetGradient() const { return variantsOf(sheetGradient); }
    QVariantList qmlAccentGradient() const { return variantsOf(accentGradient); }
    static QVariantList variantsOf(const ColorList& colors);
};

const ProfileGamePanelPalette& profileGamePanelPaletteFor(bool dark);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::ProfileGamePanelPalette)
