import QtQuick
import Quorvinel.Core.Images

// A network picture that loads again after a failure: 350 ms after the
// first, 1,200 ms after the second; then the error contents stay.
Item {
    id: retrying
    property string source
    property Component loading: null
    property Component error: null
    readonly property RetryingNetworkImageState retryState: retry

    RetryingNetworkImageState {
        id: retry
        source: retrying.source
    }

    Component {
        id: attemptView
        AppImage {
            objectName: "retryingNetworkImageAttempt"
            fillMode: Image.PreserveAspectCrop
        }
    }

    // Every attempt builds a fresh view, which loads again.
    Loader {
        id: attemptLoader
        anchors.fill: parent
        sourceComponent: attemptView
        onLoaded: {
            const attempt = attemptLoader.item as AppImage;
            attempt.loading = Qt.binding(() => retrying.loading);
            attempt.error = Qt.binding(() => retrying.error);
            attempt.source = Qt.binding(() => retry.source);
            if (attempt.failed)
                retry.scheduleRetry();
        }
    }
    Connections {
        target: attemptLoader.item as AppImage
        function onFailedChanged() {
            const attempt = attemptLoader.item as AppImage;
            if (attempt.failed)
                retry.scheduleRetry();
        }
    }
    Connections {
        target: retry
        function onAttemptChanged() {
            attemptLoader.active = false;
            attemptLoader.active = true;
        }
    }
}
