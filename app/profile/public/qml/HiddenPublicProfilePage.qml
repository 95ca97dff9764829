import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// A profile this viewer may not see: the banner with the name, group and a
// crossed eye over its edge, then the lock, "Профиль скрыт", the reason and
// "Назад".
AppFlickable {
    id: page
    objectName: "hiddenPublicProfilePage"
    required property PublicProfileState screenState
    property real devicePixelRatio: 1
    property real topInset: 0
    // Leaves the page (set by the screen).
    property var backAction: null
    function goBack() {
        const back = page.backAction;
        if (back) back();
    }
    readonly property var shown: page.screenState.profileValue

    contentHeight: column.implicitHeight + 24

    Column {
        id: column
        width: page.width
        spacing: 16
        Item {
            width: parent.width
            height: banner.implicitHeight + 48
            PublicProfileHeaderBanner {
                id: banner
                width: parent.width
                height: implicitHeight
                screenState: page.screenState
                screenWidth: page.width
                devicePixelRatio: page.devicePixelRatio
                topInset: page.topInset
                onBackRequested: page.goBack()
            }
            PublicProfileSectionCard {
                x: 16
                y: banner.height - 48
                width: parent.width - 32
                height: 96
                Row {
                    spacing: 12
                    width: parent.width
                    PublicProfileAvatar {
                        id: avatar
                        screenState: page.screenState
                        compact: true
                    }
                    Column {
                        width: parent.width - avatar.width - 48
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            objectName: "hiddenProfileName"
                            width: parent.width
                            text: page.shown ? page.shown.name : ""
                            color: AppColors.surfaceForeground
                            font.pixelSize: 18
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                        Text {
                            width: parent.width
                            text: page.shown && page.shown.groupTitle.trim() !== "" ? qsTr(page.shown.groupTitle.trim())
                                                                                    : qsTr("Пользователь")
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }
                    AppIcon {
                        name: "visibility_off"
                        size: 24
                        color: AppColors.surfaceForegroundVariant
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
        PublicProfileSectionCard {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 32, 520)
            Column {
                width: parent.width
                spacing: 12
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "lock"
                    size: 36
                    color: AppColors.primaryText
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Профиль скрыт")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "hiddenProfileReason"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: {
                        // Read first, so the binding follows every rebuild.
                        if (page.screenState.buildGeneration < 0) return "";
                        return page.screenState.hiddenReason();
                    }
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
                Button {
                    objectName: "hiddenProfileBack"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Назад")
                    onClicked: page.goBack()
                }
            }
        }
    }
}
