#pragma once

// Pure rules of the player area and the panels over the picture: what the
// area shows for the tab's state, the end-of-episode card's and the
// next-episode panel's densities and widths for their box, the character
// notice's sizes for the screen, and the notice pictures' address.

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel::watch {

// What the player area shows, first matching case wins.
enum class PlayerAreaContent {
    AdBlack,          // an ad break covers the player
    SwitchingMask,    // "Переключаем серию…" over black
    FullscreenBlack,  // inline while the full-screen page is open
    VoiceHint,        // "Выберите озвучку и серию"
    Loading,
    Error,
    PickHint,  // "Выберите серию или нажмите «Смотреть»"
    PlatformViewLoading,
    Player,
};

struct PlayerAreaInput {
    bool adShown = false;
    bool maskWhileSwitching = false;
    bool onFullscreenPage = false;
    bool fullscreenRouteOpen = false;
    bool voiceChosen = false;
    bool loading = false;
    bool hasError = false;
    bool hasController = false;
    bool controllerInitialized = false;
    // A native controller drawing through its platform view (other platforms).
    bool platformViewController = false;
};

PlayerAreaContent playerAreaContentFor(const PlayerAreaInput& input);
QString playerAreaContentName(PlayerAreaContent content);

enum class PanelDensity { Tiny, Compact, Regular };
QString panelDensityName(PanelDensity density);

// The end-of-episode card for a box of `width` x `height`; `screenShortSide`
// counts inline only.
struct EndedCardLayout {
    PanelDensity density = PanelDensity::Tiny;
    double margin = 10;
    double width = 220;
    // The width of a lone neighbour button.
    double singleButtonMax = 220;
};
EndedCardLayout endedCardLayout(double width, double height, double screenShortSide, bool onFullscreenPage);

// The corner button of the end layer: "small", "medium" or "large".
QString endedFullscreenButtonSize(double width, double height);

struct NextEpisodePanelLayout {
    PanelDensity density = PanelDensity::Tiny;
    double margin = 10;
    double width = 250;
    double spacing = 12;
    // The countdown column above the tiles (else beside them).
    bool stacked = false;
    double countdownColumnWidth = 74;
};
NextEpisodePanelLayout nextEpisodePanelLayout(double width, double height, bool onFullscreenPage);

// The character notice for a screen of `width` x `height`.
struct CharacterNoticeLayout {
    bool compact = false;
    double pictureScale = 1;
    double pictureSize = 0;  // shown size
    double marginX = 18;
    double marginY = 24;
    double width = 0;
    double spaceAbove = 52;
    double maxCardHeight = 180;
    double radius = 28;
};
CharacterNoticeLayout characterNoticeLayout(double width, double height, double pictureSize);

// The notice picture `name` under the app assets.
QString noticeCharacterUrl(const QString& name);

// The settings sheet's "Скорость" page in `width` × `height`: compact below
// 400 × 320; short on a landscape screen below 680 × 360 (the label beside
// the controls, the chips in one scrolling row); the large label 26, 30 or
// 34 for both, one or neither; the chips wrap from 360 wide unless short.
struct SpeedPageLayout {
    bool compact = false;
    bool shortLandscape = false;
    double labelSize = 34;
    bool chipsWrap = true;
};
SpeedPageLayout speedPageLayout(double width, double height, bool screenLandscape);

// The rules above for QML.
class PlayerPanelRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // "density", "margin", "width", "singleButtonMax".
    Q_INVOKABLE static QVariantMap endedCard(double width, double height, double screenShortSide, bool onFullscreenPage);
    Q_INVOKABLE static QString endedButtonSize(double width, double height) {
        return endedFullscreenButtonSize(width, height);
    }
    // "density", "margin", "width", "spacing", "stacked", "columnWidth".
    Q_INVOKABLE static QVariantMap nextPanel(double width, double height, bool onFullscreenPage);
    // "compact", "scale", "picture", "marginX", "marginY", "width", "spaceAbove", "maxCardHeight", "radius".
    Q_INVOKABLE static QVariantMap characterNotice(double width, double height, double pictureSize);
    Q_INVOKABLE static QString noticeCharacter(const QString& name) { return noticeCharacterUrl(name); }
    // The empty-selection panel in `width` × `height`: "horizontal",
    // "margin", "pictureHeight", "failedIconSize", "smallTexts".
    Q_INVOKABLE static QVariantMap emptySelection(double width, double height, bool forceHorizontal);
    // The player pane's part of the width side by side: the two panes on a
    // wide screen, else the landscape phone's, for the screen's size.
    Q_INVOKABLE static double playerPaneFraction(bool twoPanes, double screenWidth, double screenHeight);
    // The landscape phone panes for the screen: "narrow", "tight",
    // "leftShare", "rightShare", "headerHeight", "badgeSize", "badgeIconSize".
    Q_INVOKABLE static QVariantMap landscapePanes(double screenWidth, double screenHeight);
    // The two panes of a wide screen: "compact", "leftShare", "rightShare".
    Q_INVOKABLE static QVariantMap twoPanes(double screenWidth, double screenHeight);
    // The header's "Плеер" card `width` wide: "compact", "captionAbove",
    // "dropDownMin", "dropDownMax".
    Q_INVOKABLE static QVariantMap playerCard(double width, bool compact, bool screenLandscape);
    // The continue area's "Плеер" block: "iconSize", "dropDownMin", "dropDownMax".
    Q_INVOKABLE static QVariantMap playerBlock(double width, bool compact);
    // The row of the continue card and the selector: "narrow", "stacked",
    // "gap", "selectorMinHeight", "cardMinHeight".
    Q_INVOKABLE static QVariantMap continueRow(double width, bool screenPortrait, bool phonePortrait);
    Q_INVOKABLE static double compactPlayerHeight(double boxHeight);
    // "compact", "shortLandscape", "labelSize", "chipsWrap".
    Q_INVOKABLE static QVariantMap speedPage(double width, double height, bool screenLandscape);
};

}  // namespace quorvinel::watch
