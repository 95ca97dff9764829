#include "shell/watch/player_panel_layout.h"
#include "shell/watch/watch_tab_panes.h"

#include "core/decorations/profile_decor_catalog.h"

#include <algorithm>
#include <cmath>

namespace quorvinel::watch {

namespace {

// Sizes that are not numbers count as nothing.
double finiteOrZero(double value) { return std::isfinite(value) ? std::max(0.0, value) : 0.0; }

}  // namespace

PlayerAreaContent playerAreaContentFor(const PlayerAreaInput& in) {
    if (in.adShown) return PlayerAreaContent::AdBlack;
    if (in.maskWhileSwitching) return PlayerAreaContent::SwitchingMask;
    if (!in.onFullscreenPage && in.fullscreenRouteOpen) return PlayerAreaContent::FullscreenBlack;
    if (in.voiceChosen) return PlayerAreaContent::VoiceHint;
    if (in.loading) return PlayerAreaContent::Loading;
    if (in.hasError) return PlayerAreaContent::Error;
    if (!in.hasController || (!in.controllerInitialized && !in.platformViewController)) {
        return PlayerAreaContent::PickHint;
    }
    if (!in.controllerInitialized) return PlayerAreaContent::PlatformViewLoading;
    return PlayerAreaContent::Player;
}

QString playerAreaContentName(PlayerAreaContent content) {
    switch (content) {
    case PlayerAreaContent::AdBlack: return QStringLiteral("adBlack");
    case PlayerAreaContent::SwitchingMask: return QStringLiteral("switchingMask");
    case PlayerAreaContent::FullscreenBlack: return QStringLiteral("fullscreenBlack");
    case PlayerAreaContent::VoiceHint: return QStringLiteral("voiceHint");
    case PlayerAreaContent::Loading: return QStringLiteral("loading");
    case PlayerAreaContent::Error: return QStringLiteral("error");
    case PlayerAreaContent::PickHint: return QStringLiteral("pickHint");
    case PlayerAreaContent::PlatformViewLoading: return QStringLiteral("platformViewLoading");
    case PlayerAreaContent::Player: return QStringLiteral("player");
    }
    return QStringLiteral("pickHint");
}

QString panelDensityName(PanelDensity density) {
    switch (density) {
    case PanelDensity::Tiny: return QStringLiteral("tiny");
    case PanelDensity::Compact: return QStringLiteral("compact");
    case PanelDensity::Regular: return QStringLiteral("regular");
    }
    return QStringLiteral("tiny");
}

EndedCardLayout endedCardLayout(double width, double height, double screenShortSide, bool onFullscreenPage) {
    const double w = finiteOrZero(width);
    const double h = finiteOrZero(height);
    const double s = std::min(w, h);
    const bool fs = onFullscreenPage;
    EndedCardLayout out;
    const bool tiny = !(s >= 260 && h >= (fs ? 280 : 210) && w >= (fs ? 540 : 340));
    if (tiny) out.density = PanelDensity::Tiny;
    else if (s >= 360 && h >= (fs ? 420 : 280) && w >= (fs ? 760 : 460) && (fs || finiteOrZero(screenShortSide) >= 380))
        out.density = PanelDensity::Regular;
    else out.density = PanelDensity::Compact;
    const bool regular = out.density == PanelDensity::Regular;
    out.margin = regular ? 24 : out.density == PanelDensity::Compact ? 14 : 10;
    const double minimum = tiny ? 220 : 260;
    const double maximum = regular ? (fs ? 760 : 560) : (fs ? 640 : 420);
    out.width = std::max(minimum, std::min(maximum, std::max(w - 2 * out.margin, 220.0)));
    out.singleButtonMax = regular ? (fs ? 320 : 300) : out.density == PanelDensity::Compact ? (fs ? 280 : 260)
                                                                                            : (fs ? 220 : 200);
    return out;
}

QString endedFullscreenButtonSize(double width, double height) {
    const double w = finiteOrZero(width);
    const double h = finiteOrZero(height);
    const double s = std::min(w, h);
    if (s < 240 || h < 210) return QStringLiteral("small");
    if (s < 360 || h < 280) return QStringLiteral("medium");
    return QStringLiteral("large");
}

NextEpisodePanelLayout nextEpisodePanelLayout(double width, double height, bool onFullscreenPage) {
    const double w = finiteOrZero(width);
    const double h = finiteOrZero(height);
    const double s = std::min(w, h);
    const bool fs = onFullscreenPage;
    NextEpisodePanelLayout out;
    const bool tiny = !(s >= 250 && h >= (fs ? 285 : 220) && w >= (fs ? 520 : 340));
    const bool compact = tiny || !(s >= 380 && h >= (fs ? 410 : 300) && w >= (fs ? 740 : 500));
    out.density = tiny ? PanelDensity::Tiny : compact ? PanelDensity::Compact : PanelDensity::Regular;
    out.margin = tiny ? 10 : compact ? 16 : 24;
    const double maximum = compact ? (fs ? 640 : 520) : (fs ? 760 : 640);
    out.width = std::clamp(std::min(w - 2 * out.margin, maximum), 250.0, 780.0);
    out.spacing = tiny ? 12 : compact ? 16 : 22;
    const double inner = out.width - 2 * out.spacing;
    if (inner >= 220 && inner <= 330) out.spacing = 10;
    out.stacked = inner < 220;
    out.countdownColumnWidth = inner < 300 ? 74 : inner < 360 ? 92 : compact ? 138 : 172;
    return out;
}

CharacterNoticeLayout characterNoticeLayout(double width, double height, double pictureSize) {
    const double w = finiteOrZero(width);
    const double h = finiteOrZero(height);
    const bool landscape = w > h;
    const bool wideLandscape = landscape && w >= 700;
    CharacterNoticeLayout out;
    out.compact = h < 500 || w < 380 || (landscape && h < 560);
    out.pictureScale = out.compact ? 0.64 : wideLandscape ? 0.86 : 1.0;
    out.pictureSize = finiteOrZero(pictureSize) * out.pictureScale;
    out.marginX = out.compact ? 10 : 18;
    out.marginY = out.compact ? 12 : 24;
    out.width = std::max(0.0, std::min(w - 2 * out.marginX, wideLandscape ? 660.0 : 440.0));
    out.spaceAbove = std::max(out.compact ? 40.0 : 52.0, (out.compact ? 0.34 : 0.38) * out.pictureSize);
    out.maxCardHeight = std::max(180.0, h - 2 * out.marginY - out.spaceAbove);
    out.radius = out.compact ? 22 : 28;
    return out;
}

QString noticeCharacterUrl(const QString& name) {
    return appAssetsBaseUrl() + QStringLiteral("/notice_characters/") + name;
}

SpeedPageLayout speedPageLayout(double width, double height, bool screenLandscape) {
    const double w = finiteOrZero(width);
    const double h = finiteOrZero(height);
    SpeedPageLayout out;
    out.compact = w < 400 || h < 320;
    out.shortLandscape = screenLandscape && (h < 360 || w < 680);
    out.labelSize = out.compact && out.shortLandscape ? 26 : out.compact || out.shortLandscape ? 30 : 34;
    out.chipsWrap = !out.shortLandscape && w >= 360;
    return out;
}

QVariantMap PlayerPanelRules::endedCard(double width, double height, double screenShortSide, bool onFullscreenPage) {
    const EndedCardLayout l = endedCardLayout(width, height, screenShortSide, onFullscreenPage);
    return {{QStringLiteral("density"), panelDensityName(l.density)},
            {QStringLiteral("margin"), l.margin},
            {QStringLiteral("width"), l.width},
            {QStringLiteral("singleButtonMax"), l.singleButtonMax}};
}

QVariantMap PlayerPanelRules::nextPanel(double width, double height, bool onFullscreenPage) {
    const NextEpisodePanelLayout l = nextEpisodePanelLayout(width, height, onFullscreenPage);
    return {{QStringLiteral("density"), panelDensityName(l.density)},
            {QStringLiteral("margin"), l.margin},
            {QStringLiteral("width"), l.width},
            {QStringLiteral("spacing"), l.spacing},
            {QStringLiteral("stacked"), l.stacked},
            {QStringLiteral("columnWidth"), l.countdownColumnWidth}};
}

QVariantMap PlayerPanelRules::characterNotice(double width, double height, double pictureSize) {
    const CharacterNoticeLayout l = characterNoticeLayout(width, height, pictureSize);
    return {{QStringLiteral("compact"), l.compact},         {QStringLiteral("scale"), l.pictureScale},
            {QStringLiteral("picture"), l.pictureSize},     {QStringLiteral("marginX"), l.marginX},
            {QStringLiteral("marginY"), l.marginY},         {QStringLiteral("width"), l.width},
            {QStringLiteral("spaceAbove"), l.spaceAbove},   {QStringLiteral("maxCardHeight"), l.maxCardHeight},
            {QStringLiteral("radius"), l.radius}};
}

QVariantMap PlayerPanelRules::emptySelection(double width, double height, bool forceHorizontal) {
    const EmptySelectionForm form = emptySelectionForm(QSizeF(width, height), forceHorizontal);
    return {{QStringLiteral("horizontal"), form.horizontal},
            {QStringLiteral("margin"), form.margin},
            {QStringLiteral("pictureHeight"), form.pictureHeight},
            {QStringLiteral("failedIconSize"), form.failedIconSize},
            {QStringLiteral("smallTexts"), form.smallTexts}};
}

double PlayerPanelRules::playerPaneFraction(bool twoPanes, double screenWidth, double screenHeight) {
    const QSizeF screen(screenWidth, screenHeight);
    if (twoPanes) {
        const TwoPaneShares shares = twoPaneShares(screen);
        return double(shares.leftShare) / (shares.leftShare + shares.rightShare);
    }
    const LandscapePhonePanes panes = landscapePhonePanes(screen);
    return double(panes.leftShare) / (panes.leftShare + panes.rightShare);
}

QVariantMap PlayerPanelRules::landscapePanes(double screenWidth, double screenHeight) {
    const LandscapePhonePanes panes = landscapePhonePanes(QSizeF(screenWidth, screenHeight));
    return {{QStringLiteral("narrow"), panes.narrow},
            {QStringLiteral("tight"), panes.tight},
            {QStringLiteral("leftShare"), panes.leftShare},
            {QStringLiteral("rightShare"), panes.rightShare},
            {QStringLiteral("headerHeight"), panes.headerHeight},
            {QStringLiteral("badgeSize"), panes.badgeSize},
            {QStringLiteral("badgeIconSize"), panes.badgeIconSize}};
}

QVariantMap PlayerPanelRules::twoPanes(double screenWidth, double screenHeight) {
    const TwoPaneShares shares = twoPaneShares(QSizeF(screenWidth, screenHeight));
    return {{QStringLiteral("compact"), shares.compact},
            {QStringLiteral("leftShare"), shares.leftShare},
            {QStringLiteral("rightShare"), shares.rightShare}};
}

QVariantMap PlayerPanelRules::playerCard(double width, bool compact, bool screenLandscape) {
    const PlayerCardBlock block = playerCardBlock(width, compact, screenLandscape);
    return {{QStringLiteral("compact"), block.compact},
            {QStringLiteral("captionAbove"), block.captionAbove},
            {QStringLiteral("dropDownMin"), block.dropDownMin},
            {QStringLiteral("dropDownMax"), block.dropDownMax}};
}

QVariantMap PlayerPanelRules::playerBlock(double width, bool compact) {
    const PlayerBlockSizes sizes = playerBlockSizes(width, compact);
    return {{QStringLiteral("iconSize"), sizes.iconSize},
            {QStringLiteral("dropDownMin"), sizes.dropDownMin},
            {QStringLiteral("dropDownMax"), sizes.dropDownMax}};
}

QVariantMap PlayerPanelRules::continueRow(double width, bool screenPortrait, bool phonePortrait) {
    const ContinueAndPlayerRow row = continueAndPlayerRow(width, screenPortrait, phonePortrait);
    return {{QStringLiteral("narrow"), row.narrow},
            {QStringLiteral("stacked"), row.stacked},
            {QStringLiteral("gap"), row.gap},
            {QStringLiteral("selectorMinHeight"), row.selectorMinHeight},
            {QStringLiteral("cardMinHeight"), row.cardMinHeight}};
}

double PlayerPanelRules::compactPlayerHeight(double boxHeight) { return watch::compactPlayerHeight(boxHeight); }

QVariantMap PlayerPanelRules::speedPage(double width, double height, bool screenLandscape) {
    const SpeedPageLayout l = speedPageLayout(width, height, screenLandscape);
    return {{QStringLiteral("compact"), l.compact},
            {QStringLiteral("shortLandscape"), l.shortLandscape},
            {QStringLiteral("labelSize"), l.labelSize},
            {QStringLiteral("chipsWrap"), l.chipsWrap}};
}

}  // namespace quorvinel::watch

#include "moc_player_panel_layout.cpp"
