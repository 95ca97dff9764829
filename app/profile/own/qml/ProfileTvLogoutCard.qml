import QtQuick
import Quorvinel.Core.Ui

// The TV profile's sign-out card, drawn in the error colour.
ProfileTvActionCard {
    icon: "logout"
    label: "Выйти"
    tint: AppColors.error
    labelColor: AppColors.error
    color: Qt.alpha(AppColors.error, AppColors.dark ? 0.14 : 0.08)
    border.color: Qt.alpha(AppColors.error, 0.4)
}
