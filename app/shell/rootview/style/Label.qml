import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// Text in the on-surface colour unless a view sets its own.
Basic.Label {
    color: AppColors.surfaceForeground
    linkColor: AppColors.primary
}
