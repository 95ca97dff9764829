import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// The desktop overview: three tabs (activity, profile, friends) over the
// chosen tab's panel; a change cross-fades the old panel out and the new one
// in over 220 ms, and the old one goes when it has faded.
// Delegates reach the pager's and the overview's ids; they are made in this
// file's context.
// qmllint disable unqualified
PublicProfileDesktopCard {
    id: overview
    objectName: "publicProfileDesktopOverview"
    required property PublicProfileState screenState
    readonly property string tab: overview.screenState.desktopTab
    readonly property var panel: {
        // Read first, so the binding follows every rebuild.
        if (overview.screenState.buildGeneration < 0) return ({});
        const stats = overview.screenState.stats;
        return PublicProfileSectionRules.overviewPanel(overview.tab, stats !== undefined && stats !== null,
                                                       overview.screenState.statsLoading,
                                                       overview.screenState.aboutShown(),
                                                       overview.screenState.friendsCardShown(),
                                                       overview.screenState.signedIn);
    }
    readonly property var tabs: [
        { key: "activity", label: "Активность", icon: "insights" },
        { key: "profile", label: "Профиль", icon: "person" },
        { key: "friends", label: "Друзья", icon: "people" }
    ]

    Row {
        id: tabRow
        width: parent.width
        height: 40
        spacing: 8
        Repeater {
            model: overview.tabs
            delegate: Rectangle {
                id: tabButton
                required property var modelData
                readonly property bool selected: overview.tab === tabButton.modelData.key
                objectName: "public-profile-desktop-tab-" + tabButton.modelData.key
                width: (tabRow.width - 16) / 3
                height: tabRow.height
                radius: 12
                color: tabButton.selected ? "transparent" : AppColors.surfaceNeutral
                Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    opacity: tabButton.selected ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#30B8F2" }
                        GradientStop { position: 1; color: "#7D4DFF" }
                    }
                }
                Row {
                    // Over the button's hover and focus tint.
                    z: 1
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        name: tabButton.modelData.icon
                        size: 18
                        color: tabButton.selected ? "white" : AppColors.surfaceForeground
                    }
                    Text {
                        text: qsTr(tabButton.modelData.label)
                        color: tabButton.selected ? "white" : AppColors.surfaceForeground
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                }
                ToolTip.visible: press.hovered
                ToolTip.text: qsTr(tabButton.modelData.label)
                // A button for the keyboard too: Tab reaches it, Enter or
                // Space selects the tab as a click does.
                FocusableTapCard {
                    id: press
                    objectName: "public-profile-desktop-tab-button-" + tabButton.modelData.key
                    anchors.fill: parent
                    borderRadius: tabButton.radius
                    // The chosen tab's gradient only lightens a little.
                    hoverColor: tabButton.selected ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
                    tapAction: function() { overview.screenState.desktopTab = tabButton.modelData.key; }
                    Accessible.role: Accessible.PageTab
                    Accessible.name: qsTr(tabButton.modelData.label)
                    Accessible.selected: tabButton.selected
                }
            }
        }
    }
    Item {
        id: stage
        y: tabRow.height + 10
        width: parent.width
        height: Math.max(0, parent.height - y)
        clip: true
        // The chosen panel; a change cross-fades from the old one to it.
        readonly property Component current: overview.panel.content !== true ? emptyPanel
                                           : overview.tab === "profile" ? profilePanel
                                           : overview.tab === "friends" ? friendsPanel : activityPanel
        readonly property string currentKey: overview.tab + (overview.panel.content === true ? "" : "-empty")
        property bool frontIsA: true
        onCurrentKeyChanged: stage.show()
        Component.onCompleted: stage.show()
        function show() {
            if (crossFade.running) {
                // A change during a fade: the panel fading out goes now.
                crossFade.stop();
                crossFade.outgoing.sourceComponent = undefined;
                crossFade.outgoing.key = "";
                crossFade.incoming.opacity = 1;
            }
            const front = stage.frontIsA ? layerA : layerB;
            const back = stage.frontIsA ? layerB : layerA;
            if (front.key === stage.currentKey) return;
            if (front.key === "") {
                front.key = stage.currentKey;
                front.sourceComponent = stage.current;
                front.opacity = 1;
                return;
            }
            back.key = stage.currentKey;
            back.sourceComponent = stage.current;
            back.opacity = 0;
            back.z = 1;
            front.z = 0;
            stage.frontIsA = !stage.frontIsA;
            crossFade.incoming = back;
            crossFade.outgoing = front;
            crossFade.restart();
        }
        component PanelLayer: Loader {
            property string key: ""
            anchors.fill: parent
            enabled: opacity === 1
        }
        PanelLayer { id: layerA; objectName: "publicProfileOverviewLayerA" }
        PanelLayer { id: layerB; objectName: "publicProfileOverviewLayerB" }
        ParallelAnimation {
            id: crossFade
            property PanelLayer incoming: layerB
            property PanelLayer outgoing: layerA
            NumberAnimation {
                target: crossFade.incoming
                property: "opacity"
                from: 0
                to: 1
                duration: 220
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: crossFade.outgoing
                property: "opacity"
                from: 1
                to: 0
                duration: 220
                easing.type: Easing.InCubic
            }
            // The old panel goes once it has faded out.
            onFinished: {
                crossFade.outgoing.sourceComponent = undefined;
                crossFade.outgoing.key = "";
            }
        }
    }
    // A panel's scroll view: it comes back where it was left (the place is
    // kept in the screen's state), once its content is tall enough for it.
    component PanelScroll: Flickable {
        id: panelScroll
        required property real kept
        signal keep(real offset)
        property bool placed: false
        clip: true
        ScrollBar.vertical: ScrollBar {}
        function place() {
            if (panelScroll.placed || panelScroll.height <= 0) return;
            const end = Math.max(0, panelScroll.contentHeight - panelScroll.height);
            if (panelScroll.kept > end) return;
            panelScroll.contentY = panelScroll.originY + panelScroll.kept;
            panelScroll.placed = true;
        }
        // Moved by hand before it was placed: from here on it is the user's.
        onMovementStarted: panelScroll.placed = true
        onContentHeightChanged: panelScroll.place()
        onHeightChanged: panelScroll.place()
        Component.onCompleted: panelScroll.place()
        onContentYChanged: if (panelScroll.placed) panelScroll.keep(Math.max(0, panelScroll.contentY - panelScroll.originY))
        // Another user: back to the top.
        onKeptChanged: if (panelScroll.kept === 0 && panelScroll.contentY !== panelScroll.originY) panelScroll.contentY = panelScroll.originY
    }
    Component {
        id: activityPanel
        PublicProfileActivityPanel {
            objectName: "public-profile-desktop-activity-panel"
            screenState: overview.screenState
            showHeader: false
            compact: true
            bare: true
        }
    }
    Component {
        id: profilePanel
        PanelScroll {
            objectName: "public-profile-desktop-profile-panel"
            contentHeight: aboutCard.implicitHeight
            kept: overview.screenState.desktopProfileScroll
            onKeep: offset => overview.screenState.desktopProfileScroll = offset
            PublicProfileAboutCard {
                id: aboutCard
                objectName: "desktopAboutCard"
                width: parent.width
                screenState: overview.screenState
                bare: true
                showTitle: false
            }
        }
    }
    Component {
        id: friendsPanel
        PanelScroll {
            objectName: "public-profile-desktop-friends-panel"
            contentHeight: friendsCard.implicitHeight
            kept: overview.screenState.desktopFriendsScroll
            onKeep: offset => overview.screenState.desktopFriendsScroll = offset
            PublicProfileFriendsCard {
                id: friendsCard
                objectName: "desktopFriendsCard"
                width: parent.width
                screenState: overview.screenState
                bare: true
                showTitle: false
            }
        }
    }
    Component {
        id: emptyPanel
        PublicProfileEmptyPanel {
            objectName: overview.tab === "activity" ? "public-profile-desktop-activity-panel" : "publicProfileEmptyPanel"
            icon: overview.panel.icon !== undefined ? overview.panel.icon : ""
            title: overview.panel.title !== undefined ? overview.panel.title : ""
            text: overview.panel.text !== undefined ? overview.panel.text : ""
        }
    }
}
