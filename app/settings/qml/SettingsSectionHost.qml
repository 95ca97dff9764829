import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The content of one section: the view its area registered, or a card that
// names the section until one is there.
Item {
    id: host
    required property SettingsScreenState settings
    required property string section
    property var entry: ({})
    implicitHeight: view.active ? view.implicitHeight : placeholder.implicitHeight

    Loader {
        id: view
        width: host.width
        readonly property url url: host.settings.sectionView(host.section)
        active: host.settings.hasSectionView(host.section)
        onUrlChanged: view.load()
        Component.onCompleted: view.load()
        // The view gets the screen's state before it is built.
        function load() {
            if (host.settings.hasSectionView(host.section))
                view.setSource(view.url, { settings: host.settings });
            else
                view.source = "";
        }
    }
    SettingsCard {
        id: placeholder
        objectName: "settings-placeholder-" + host.section
        width: host.width
        visible: !view.active
        icon: host.entry.icon || "tune"
        title: host.entry.title || ""
        subtitle: host.entry.subtitle || ""
    }
}
