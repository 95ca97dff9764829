import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The desktop side rail: posts, activity, favourites and information when
// expanded (344), three buttons and an upright caption when collapsed (56).
Rectangle {
    id: rail
    objectName: "profileSideRail"
    required property UserProfileScreenState screenState
    property Component favoritesSection: null
    readonly property bool expanded: rail.screenState.railExpanded

    width: rail.expanded ? 344 : 56
    Behavior on width {
        NumberAnimation { duration: 210; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }
    color: AppColors.backdropAwareSurface(rail.AppScopes.hasAppBackdrop, AppColors.dark, 0.72, 0.8)
    clip: true

    Item {
        id: open
        objectName: "profileRailExpanded"
        visible: rail.expanded
        width: 344
        height: rail.height
        ProfileRailHeader {
            id: header
            x: 14
            y: 12
            width: 344 - 28
            title: "Профиль"
            subtitle: qsTr("Посты, активность и информация")
            onHide: rail.screenState.railExpanded = false
        }
        AppFlickable {
            anchors.top: header.bottom
            anchors.topMargin: 10
            anchors.bottom: parent.bottom
            width: 344
            contentHeight: railColumn.implicitHeight + 20
            Column {
                id: railColumn
                x: 14
                width: 344 - 28
                spacing: 12
                ProfilePostsSection { width: parent.width; screenState: rail.screenState }
                ProfileActivityBlock { width: parent.width; screenState: rail.screenState }
                Loader { width: parent.width; sourceComponent: rail.favoritesSection }
                ProfileInfoCard {
                    width: parent.width
                    screenState: rail.screenState
                    inRail: true
                    aboutLines: 5
                    signatureLines: 4
                    cityLines: 2
                }
            }
        }
    }
    Item {
        objectName: "profileRailCollapsed"
        visible: !rail.expanded
        width: 56
        height: rail.height
        component RailButton: FocusableTapCard {
            id: railButton
            property string icon
            property string hint
            width: 44
            height: 44
            x: 6
            borderRadius: 14
            AppIcon { x: 11; y: 11; name: railButton.icon; size: 22; color: AppColors.surfaceForeground }
            ToolTip.visible: railButton.hovered || railButton.activeFocus
            ToolTip.delay: 400
            ToolTip.text: railButton.hint
        }
        Column {
            id: buttons
            y: 12
            spacing: 6
            RailButton {
                objectName: "profileRailProfile"
                icon: "person"
                hint: qsTr("Профиль")
                tapAction: function() { rail.screenState.railExpanded = true; }
            }
            RailButton {
                objectName: "profileRailPosts"
                icon: "sticky_note_2"
                hint: qsTr("Посты")
                tapAction: function() { rail.screenState.openOwnPosts(); }
            }
            RailButton {
                objectName: "profileRailActivity"
                icon: "bar_chart"
                hint: qsTr("Активность")
                tapAction: function() { rail.screenState.railExpanded = true; }
            }
        }
        Text {
            x: 28 - width / 2
            y: buttons.y + buttons.height + (rail.height - buttons.y - buttons.height) / 2 - height / 2
            rotation: 270
            text: qsTr("Профиль")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
}
