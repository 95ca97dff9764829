import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The sign-in (filled) and registration (outlined) buttons, equal in width,
// 10 apart, at least 48 high, always enabled.
Item {
    id: row
    property string signInLabel
    property string registrationLabel
    property var signInAction: null
    property var registrationAction: null

    implicitHeight: 48
    height: implicitHeight

    Button {
        id: signIn
        objectName: "authGateSignInButton"
        width: (row.width - 10) / 2
        height: Math.max(48, implicitHeight)
        onClicked: if (row.signInAction) row.signInAction()
        background: Rectangle { radius: 14; color: signIn.down ? Qt.darker(AppColors.primary, 1.15) : AppColors.primary }
        contentItem: Row {
            spacing: 8
            Item { width: Math.max(0, (signIn.availableWidth - signInIcon.width - 8 - signInText.implicitWidth) / 2); height: 1 }
            AppIcon { id: signInIcon; name: "login"; size: 20; color: AppColors.primaryForeground; anchors.verticalCenter: parent.verticalCenter }
            Text {
                id: signInText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, signIn.availableWidth - signInIcon.width - 8)
                text: qsTr(row.signInLabel)
                color: AppColors.primaryForeground
                font.pixelSize: 15
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
    }
    Button {
        id: register
        objectName: "authGateRegisterButton"
        x: signIn.width + 10
        width: (row.width - 10) / 2
        height: Math.max(48, implicitHeight)
        onClicked: if (row.registrationAction) row.registrationAction()
        background: Rectangle {
            radius: 14
            color: register.down ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12) : "transparent"
            border.color: AppColors.primary
            border.width: 1.5
        }
        contentItem: Row {
            spacing: 8
            Item { width: Math.max(0, (register.availableWidth - registerIcon.width - 8 - registerText.implicitWidth) / 2); height: 1 }
            AppIcon { id: registerIcon; name: "person_add_alt_1"; size: 20; color: AppColors.primary; anchors.verticalCenter: parent.verticalCenter }
            Text {
                id: registerText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, register.availableWidth - registerIcon.width - 8)
                text: qsTr(row.registrationLabel)
                color: AppColors.primary
                font.pixelSize: 15
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
    }
}
