import QtQuick

// A won profile decoration floating above the heroine on phones and
// tablets: a 520 ms entrance, then a slow float with the ambient phase.
// With the ambient loop stopped the visual stands still, unscaled.
Item {
    id: showcase
    property real ambientPhase: 0.25
    property bool ambientRunning: false
    property Component visual: null
    // A new identity replays the entrance, as soon as the ambient loop runs.
    property string identity
    onIdentityChanged: {
        showcase.entrancePending = true;
        showcase.playEntrance();
    }
    onAmbientRunningChanged: showcase.playEntrance()
    // The entrance value; overshoots 1 on its curve. It rests at 1, so a
    // loop that starts after the entrance never hides the visual.
    property real entrance: 1
    property bool entrancePending: true
    function playEntrance() {
        if (!showcase.ambientRunning || !showcase.entrancePending)
            return;
        showcase.entrancePending = false;
        entranceAnimation.restart();
    }
    readonly property real wave: Math.sin(2 * Math.PI * showcase.ambientPhase)

    objectName: "daily-wheel-profile-decor-showcase-boundary"
    // The visual is made in the context it was written in.
    property Item visualItem: null
    function rebuildVisual() {
        if (showcase.visualItem)
            showcase.visualItem.destroy();
        showcase.visualItem = showcase.visual ? showcase.visual.createObject(visualHolder) as Item : null;
        if (showcase.visualItem)
            showcase.visualItem.anchors.centerIn = visualHolder;
    }
    onVisualChanged: showcase.rebuildVisual()
    Component.onCompleted: {
        showcase.rebuildVisual();
        showcase.playEntrance();
    }

    NumberAnimation {
        id: entranceAnimation
        target: showcase
        property: "entrance"
        from: 0
        to: 1
        duration: 520
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
    }

    Item {
        objectName: "daily-wheel-profile-decor-showcase-entrance"
        anchors.fill: parent
        opacity: showcase.ambientRunning ? Math.max(0, Math.min(1, showcase.entrance)) : 1
        Item {
            objectName: "daily-wheel-profile-decor-showcase-motion"
            anchors.fill: parent
            scale: showcase.ambientRunning ? (0.72 + 0.28 * showcase.entrance) * (1 + 0.018 * showcase.wave) : 1
            transform: Translate {
                y: showcase.ambientRunning ? (1 - showcase.entrance) * 10 + 3 * showcase.wave : 0
            }
            Item {
                id: visualHolder
                objectName: "daily-wheel-profile-decor-showcase-visual"
                anchors.fill: parent
            }
        }
    }
}
