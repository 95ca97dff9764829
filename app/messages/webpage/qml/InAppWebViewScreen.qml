import QtQuick
import QtQuick.Controls
import QtWebEngine
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads
import Quorvinel.Messages.WebPage

// One web page inside the app: the address as the title, a thin progress
// bar while it loads, a refresh button, and the error panel in place of the
// page when it cannot be shown. Only http and https pages load; pop-ups
// open in the same view.
Rectangle {
    id: screen
    objectName: "inAppWebViewScreen"

    required property string url
    readonly property InAppWebViewScreenState page: pageState

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    InAppWebViewScreenState {
        id: pageState
        url: screen.url
    }

    Rectangle {
        id: topBar
        width: parent.width
        height: 56
        color: AppColors.surface
        z: 1

        // Pushed on the app's navigator: the way back, as every page has.
        ToolButton {
            id: back
            objectName: "inAppWebViewBack"
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: screen.StackView.view !== null
            width: visible ? implicitWidth : 0
            contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
            onClicked: screen.StackView.view.pop()
        }

        Text {
            objectName: "inAppWebViewTitle"
            anchors.left: back.right
            anchors.leftMargin: back.visible ? 8 : 12
            anchors.right: actions.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr(screen.url)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 15
            color: AppColors.surfaceForeground
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            DownloadsIndicator { anchors.verticalCenter: parent.verticalCenter }
            ToolButton {
                objectName: "inAppWebViewRefresh"
                contentItem: AppIcon { name: "refresh"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Обновить")
                onClicked: {
                    const web = webLoader.item as WebEngineView
                    if (pageState.reload() && web) {
                        try {
                            web.reload()
                        } catch (e) {
                            pageState.onReloadFailed(String(e))
                        }
                    }
                }
            }
        }

        ProgressBar {
            objectName: "inAppWebViewProgress"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 2
            visible: pageState.progress < 100
            from: 0
            to: 100
            value: pageState.progress
        }
    }

    Item {
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Column {
            objectName: "inAppWebViewError"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: pageState.errorText.trim() !== ""
            spacing: 0
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "web_asset_off"
                size: 48
                color: AppColors.surfaceForegroundVariant
            }
            Item { width: 1; height: 14 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Не удалось открыть страницу")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                color: AppColors.surfaceForeground
            }
            Item { width: 1; height: 8 }
            Text {
                objectName: "inAppWebViewErrorText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: pageState.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            visible: pageState.errorText.trim() === "" && !pageState.ready
            running: visible
        }

        // Made once the profile is ready and kept across layout changes, so
        // the page is never reloaded by them; the error panel only covers it.
        Loader {
            id: webLoader
            anchors.fill: parent
            active: pageState.ready && String(pageState.pageUrl) !== ""
            visible: pageState.errorText.trim() === ""
            // qmllint disable unqualified
            sourceComponent: WebEngineView {
                id: web
                objectName: "inAppWebView"
                profile: screen.page.profile as WebEngineProfile
                // Loaded when the address changes, not on every change of the
                // state: its signal also carries the progress, and setting the
                // same address again starts the load over, so the first page
                // never finished on a fast machine.
                readonly property url pageUrl: screen.page.pageUrl
                onPageUrlChanged: web.url = web.pageUrl
                Component.onCompleted: web.url = web.pageUrl
                onLoadingChanged: (request) => {
                    if (request.status === WebEngineView.LoadStartedStatus)
                        screen.page.onLoadStarted()
                    else if (request.status === WebEngineView.LoadSucceededStatus)
                        screen.page.onLoadFinished(true, "")
                    else if (request.status === WebEngineView.LoadFailedStatus)
                        screen.page.onLoadFinished(false, request.errorString)
                    // Stopped (by the engine or a newer navigation): over, without an error.
                    else if (request.status === WebEngineView.LoadStoppedStatus)
                        screen.page.onLoadFinished(true, "")
                }
                onRenderProcessTerminated: (status, code) => screen.page.onRendererGone()
                onNavigationRequested: (request) => {
                    if (!screen.page.allowsNavigation(request.url))
                        request.action = WebEngineNavigationRequest.IgnoreRequest
                }
                onNewWindowRequested: (request) => {
                    if (screen.page.allowsNavigation(request.requestedUrl))
                        web.url = request.requestedUrl
                }
            }
            // qmllint enable unqualified
        }
    }
}
