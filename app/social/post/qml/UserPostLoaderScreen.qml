import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Root
import Quorvinel.Social.Post

// A post opened by its id: "Открываем пост...", then the post page inside
// this page, or the error page with "Назад".
Rectangle {
    id: loaderPage
    objectName: "userPostLoaderScreen"
    property real postId: 0
    // What a notice hands over with the id; the page loads the post itself.
    property string postTitle
    property bool dashboard: false
    // Set by a frame that shows this page inside itself: closes the frame.
    property var onClose: null
    readonly property UserPostLoaderScreenState loaderState: loading
    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    function closePage() {
        const close = loaderPage.onClose;
        if (close)
            close();
        else if (loaderPage.StackView.view)
            loaderPage.StackView.view.pop();
    }
    // The root's back (Escape, Alt+Left) leaves through the post page, so
    // what changed on it is handed back.
    function systemBack() {
        if (loading.phase === "loaded")
            shownPost.postState.closeWithResult();
        else
            loaderPage.closePage();
    }

    UserPostLoaderScreenState {
        id: loading
        postId: loaderPage.postId
    }

    NoticeLoadingScreen {
        objectName: "userPostLoaderLoading"
        anchors.fill: parent
        visible: loading.phase === "loading"
        message: qsTr("Открываем пост...")
    }

    NoticeErrorScreen {
        objectName: "userPostLoaderError"
        anchors.fill: parent
        visible: loading.phase === "failed"
        title: qsTr("Не удалось открыть пост")
        message: loading.errorDetails
        backAction: function() { loaderPage.closePage(); }
    }

    UserPostScreen {
        id: shownPost
        objectName: "userPostLoaderPost"
        anchors.fill: parent
        visible: loading.phase === "loaded"
        post: loading.post
        pageHost: loaderPage
        closeAction: function() { loaderPage.closePage(); }
    }
}
