import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Root
import Quorvinel.Social.News

// A site post a notice names by its id: "Открываем новость...", then the
// title page in this screen's place (back closes both), or the notice error
// screen with "Назад".
Rectangle {
    id: screen
    objectName: "sitePostByIdScreen"
    property real postId: 0
    // The title page shown in place; a host (or a test) may offer another.
    property url titleRouteSource: "qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml"
    readonly property SitePostByIdScreenState loadState: loading
    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    function closeScreen() {
        const stack = screen.StackView.view;
        if (stack && stack.currentItem === screen)
            stack.pop();
    }

    SitePostByIdScreenState {
        id: loading
        postId: screen.postId
    }

    NoticeLoadingScreen {
        objectName: "sitePostByIdLoading"
        anchors.fill: parent
        visible: loading.phase === "loading"
        message: qsTr("Открываем новость...")
    }

    NoticeErrorScreen {
        objectName: "sitePostByIdError"
        anchors.fill: parent
        visible: loading.phase === "failed" || loading.phase === "missing"
        title: loading.errorTitle
        message: loading.errorMessage
        backAction: function() { screen.closeScreen(); }
    }

    Loader {
        id: titleRoute
        objectName: "sitePostByIdTitle"
        anchors.fill: parent
        active: false
        focus: true
    }

    Connections {
        target: loading
        function onChanged() {
            if (loading.phase !== "loaded" || titleRoute.active)
                return;
            titleRoute.setSource(screen.titleRouteSource, {
                anime: loading.anime,
                initialTab: 0,
                closeAction: function() { screen.closeScreen(); }
            });
            titleRoute.active = true;
        }
    }
}
