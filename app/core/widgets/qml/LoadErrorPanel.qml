pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Shown in place of content that could not be loaded: the title, the
// failure's text or, for what looks like a connection problem, three
// troubleshooting tips with a link to the support board, and a retry button.
AppFlickable {
    id: panel
    objectName: "loadErrorPanel"

    property string title
    // undefined or null: none.
    property var details
    property bool retryEnabled: false
    property string retryLabel: qsTr("Повторить")
    property string icon: "wifi_off"
    property real padding: 24
    // undefined: automatic; true or false force the tips on or off.
    property var showTips
    // The navigator the support board goes on; found above the panel when null.
    property StackView navigator: null

    signal retried()

    readonly property bool dark: AppColors.dark
    readonly property color accent: AppColors.primary
    // Callers pass translated texts; translating them again when shown
    // leaves those unchanged and catches the ones passed as they are.
    readonly property string shownTitle: panel.title.trim().length > 0 ? qsTr(panel.title.trim())
                                                                        : qsTr("Не удалось загрузить данные")
    readonly property string text: qsTr(LoadErrorTexts.friendly(panel.details))
    readonly property bool tipsShown: (panel.showTips === true || panel.showTips === false)
                                      ? panel.showTips
                                      : LoadErrorTexts.looksLikeConnectionProblem(panel.title, panel.text)

    // The card is made once the panel first shows: most panels wait unseen
    // for a failure that never comes (a hub made four, one per page), each
    // with its tips and buttons.
    property bool shownOnce: false
    onVisibleChanged: panel.shownOnce = panel.shownOnce || panel.visible
    Component.onCompleted: panel.shownOnce = panel.shownOnce || panel.visible

    contentWidth: panel.width
    contentHeight: Math.max(panel.height, (cardSlot.item ? cardSlot.item.height : 0) + 2 * panel.padding)
    // A flickable has no height of its own: placed in a column or a list's
    // header with a width only, the panel takes its card's.
    implicitHeight: cardSlot.item ? cardSlot.item.height + 2 * panel.padding : 0

    function openInstructions() {
        let nav = panel.navigator;
        for (let at = panel.parent; !nav && at; at = at.parent)
            nav = at as StackView;
        if (!nav)
            return;
        // By its file: a component of this one's is bound to the panel.
        nav.push(Qt.resolvedUrl("SupportBoardPage.qml"), { title: qsTr("Объявления") });
    }

    IncubatedSlot {
        id: cardSlot
        active: panel.shownOnce
        asynchronous: false
        delegate: Component {
            Rectangle {
                id: card
                objectName: "loadErrorCard"
                width: Math.min(560, panel.width - 2 * panel.padding)
                height: column.implicitHeight + 22 + 20
                x: (panel.width - card.width) / 2
                y: Math.max(panel.padding, (panel.height - card.height) / 2)
                radius: 28
                color: panel.AppScopes.hasAppBackdrop
                       ? AppColors.themedOverlay(AppColors.dark, 0.58, 0.66)
                       : (panel.dark ? Qt.alpha(AppColors.surface, 0.72) : Qt.alpha(AppColors.surface, 0.92))
                border.width: 1
                border.color: panel.tipsShown ? Qt.alpha(panel.accent, panel.dark ? 0.34 : 0.20)
                                              : Qt.alpha(AppColors.outlineVariant, panel.dark ? 0.24 : 0.42)

                SoftShadow {
                    anchors.fill: parent
                    z: -1
                    cornerRadius: card.radius
                    color: "black"
                    shadowOpacity: panel.dark ? 0.28 : 0.10
                    offsetY: 16
                    blurRadius: 30
                }
                // Over the backdrop picture the card frosts what lies behind it.
                BackdropFrost {
                    objectName: "loadErrorFrost"
                    z: -1
                    anchors.fill: parent
                    radius: card.radius
                }

                Column {
                    id: column
                    x: 22
                    y: 22
                    width: card.width - 44
                    spacing: 0

                    Row {
                        width: column.width
                        spacing: 14

                        Rectangle {
                            width: 58
                            height: 58
                            radius: 29
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop {
                                    position: 0
                                    color: Qt.alpha(panel.accent, panel.dark ? 0.26 : 0.16)
                                }
                                GradientStop {
                                    position: 1
                                    color: Qt.alpha(AppColors.primaryContainer, panel.dark ? 0.18 : 0.30)
                                }
                            }
                            border.width: 1
                            border.color: Qt.alpha(panel.accent, panel.dark ? 0.24 : 0.18)
                            AppIcon {
                                anchors.centerIn: parent
                                name: panel.icon
                                size: 30
                                color: panel.accent
                            }
                        }

                        Column {
                            width: column.width - 58 - 14
                            spacing: 7

                            Text {
                                objectName: "loadErrorTitle"
                                width: parent.width
                                text: panel.shownTitle
                                color: AppColors.surfaceForeground
                                font.pixelSize: 22
                                font.weight: Font.Black
                                lineHeight: 1.12
                                wrapMode: Text.Wrap
                                maximumLineCount: 4
                                elide: Text.ElideRight
                            }
                            Text {
                                objectName: "loadErrorDetails"
                                width: parent.width
                                visible: !panel.tipsShown && panel.text.length > 0
                                text: panel.text
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 14
                                lineHeight: 1.35
                                wrapMode: Text.Wrap
                            }
                        }
                    }

                    Item {
                        width: 1
                        height: 18
                        visible: panel.tipsShown
                    }

                    NetworkTroubleshootingTips {
                        width: column.width
                        visible: panel.tipsShown
                    }

                    Item {
                        width: 1
                        height: 18
                        visible: buttons.visible
                    }

                    Flow {
                        id: buttons
                        width: column.width
                        visible: panel.retryEnabled || panel.tipsShown
                        spacing: 10
                        layoutDirection: Qt.LeftToRight
                        // Centred: the row's free space split on both sides.
                        leftPadding: Math.max(0, (buttons.width - buttons.rowWidth) / 2)
                        readonly property real rowWidth: (retryButton.visible ? retryButton.implicitWidth : 0)
                                                         + (helpButton.visible ? helpButton.implicitWidth : 0)
                                                         + (retryButton.visible && helpButton.visible ? 10 : 0)

                        Button {
                            id: retryButton
                            objectName: "loadErrorRetry"
                            visible: panel.retryEnabled
                            text: qsTr(panel.retryLabel)
                            icon.name: "refresh"
                            onClicked: panel.retried()
                        }
                        Button {
                            id: helpButton
                            objectName: "loadErrorInstructions"
                            visible: panel.tipsShown
                            text: qsTr("Инструкция")
                            icon.name: "article"
                            // Outlined: the on-surface label over the card's surface, a 1 px
                            // outline-variant side, corners of 16.
                            readonly property color labelColor: enabled ? AppColors.surfaceForeground
                                                                        : Qt.alpha(AppColors.surfaceForeground, 0.38)
                            readonly property color fill: panel.dark ? Qt.alpha(AppColors.surface, 0.28)
                                                                     : Qt.alpha(AppColors.surface, 0.64)
                            icon.color: helpButton.labelColor
                            contentItem: AppIconLabel {
                                spacing: helpButton.spacing
                                mirrored: helpButton.mirrored
                                display: helpButton.display
                                icon: helpButton.icon
                                text: helpButton.text
                                font: helpButton.font
                                color: helpButton.labelColor
                            }
                            background: Rectangle {
                                implicitWidth: 64
                                implicitHeight: 40
                                radius: 16
                                color: helpButton.down ? Qt.tint(helpButton.fill, Qt.alpha(AppColors.surfaceForeground, 0.12))
                                     : (helpButton.hovered ? Qt.tint(helpButton.fill, Qt.alpha(AppColors.surfaceForeground, 0.06))
                                                           : helpButton.fill)
                                border.width: 1
                                border.color: AppColors.outlineVariant
                            }
                            onClicked: panel.openInstructions()
                        }
                    }
                }
            }
        }
    }
}
