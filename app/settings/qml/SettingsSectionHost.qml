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
        active: host.settings.hasSectionView(host.section)
        source: host.settings.sectionView(host.section)
        onLoaded: {
            if (view.item.hasOwnProperty("settings"))
                view.item.settings = host.settings;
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
