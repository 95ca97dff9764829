import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The support section: report a problem, the donation sheet, the channel.
Item {
    id: view
    required property SettingsScreenState settings
    objectName: "settings-support"
    implicitHeight: grid.implicitHeight
    readonly property int formCode: view.settings.formFactorCode(FormFactor.isTv, FormFactor.isDesktop, FormFactor.isTablet)

    SettingsSectionGrid {
        id: grid
        width: view.width
        columns: view.settings.sectionGridColumns(view.settings.isCompactLayout(view.formCode, view.Window.width, view.Window.height),
                                                  view.formCode, view.width)
        SettingsCard {
            objectName: "support"
            icon: "support_agent"
            title: qsTrId("support")
            SettingsGroupBox {
                SettingsNavRow {
                    objectName: "report_bug"
                    topPadding: 10
                    bottomPadding: 10
                    leadingIcon: "bug_report"
                    title: qsTrId("report_bug")
                    onActivated: view.settings.reportProblemFromView()
                }
                SettingsNavRow {
                    objectName: "donate"
                    topPadding: 10
                    bottomPadding: 10
                    leadingIcon: "favorite_border"
                    title: qsTrId("donate")
                    onActivated: donation.open()
                }
                SettingsNavRow {
                    objectName: "telegram"
                    topPadding: 10
                    bottomPadding: 10
                    leadingIcon: "send"
                    title: qsTrId("telegram")
                    onActivated: view.settings.openSupportLinkFromView("telegram")
                }
            }
        }
    }
    SettingsDonationSheet {
        id: donation
        settings: view.settings
    }
}
