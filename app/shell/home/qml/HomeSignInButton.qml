import QtQuick
import Quorvinel.Core.Ui

// The home header's sign-in square for a guest.
HomeSquareIconButton {
    objectName: "homeSignInButton"
    icon: "login"
    tooltip: qsTr("Войти")
    iconColor: AppColors.primary
    iconSize: side > 38 ? 17 : 16
}
