pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The upgrades section: the wheel level, the featured task, the filter and
// the XP cards, decoration cards and level tasks it lets through.
Column {
    id: section
    required property DailyWheelScreenState wheel
    readonly property color accent: DailyWheelViews.accentColor(section.wheel.levelTheme, AppColors.primary)
    readonly property int filter: section.wheel.upgradesFilter
    readonly property bool hasFeatured: section.wheel.hasFeaturedTask
    readonly property var filters: [
        { label: qsTr("Всё"), icon: "tune", description: qsTr("Показаны все улучшения и задания") },
        { label: qsTr("XP-карточки"), icon: "bolt", description: qsTr("Показаны только XP-карточки") },
        { label: qsTr("Оформление"), icon: "style", description: qsTr("Показана прокачка фото, рамок, шапок и фонов") },
        { label: qsTr("Задания"), icon: "emoji_events", description: qsTr("Показаны задания уровня карусели") }
    ]

    objectName: "daily-wheel-upgrades"
    spacing: 0

    component Title: Text {
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.weight: Font.Black
        color: AppColors.surfaceForeground
        bottomPadding: 8
    }
    component Gap: Item { width: 1 }

    DailyWheelLevelPanel { width: section.width; levelInfo: section.wheel.levelInfo }
    Gap { height: 12; visible: section.hasFeatured }
    DailyWheelFeaturedTaskCard {
        width: section.width
        visible: section.hasFeatured
        task: section.wheel.featuredTask
        accent: section.accent
    }
    Gap { height: 12 }
    Rectangle {
        objectName: "daily-wheel-upgrades-filter"
        width: section.width
        height: Math.max(42, filterTexts.implicitHeight) + 24
        radius: 16
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.alpha(section.accent, 0.2) }
            GradientStop { position: 1; color: Qt.alpha(section.accent, 0.04) }
        }
        Rectangle {
            id: sparkle
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            radius: 19
            color: Qt.alpha(section.accent, 0.2)
            AppIcon { anchors.centerIn: parent; name: "auto_awesome"; size: 21; color: section.accent }
        }
        Column {
            id: filterTexts
            anchors { left: sparkle.right; leftMargin: 10; right: filterChip.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
            Text {
                text: qsTr("Прокачка")
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Black
                color: AppColors.surfaceForeground
            }
            Text {
                width: parent.width
                text: section.filters[section.filter].description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 12
                color: AppColors.surfaceForegroundVariant
            }
        }
        DailyWheelMenuChip {
            id: filterChip
            objectName: "daily-wheel-upgrades-filter-menu"
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            entries: section.filters
            current: section.filter
            accent: section.accent
            onPicked: function(index) { section.wheel.selectUpgradesFilter(index); }
        }
    }
    Gap { height: 12 }

    Column {
        objectName: "daily-wheel-upgrades-xp"
        width: section.width
        visible: section.filter === 0 || section.filter === 1
        Title { width: section.width; text: qsTr("Прокачка XP-карточек") }
        Repeater {
            model: section.wheel.xpCards
            delegate: Column {
                id: xpEntry
                required property var modelData
                DailyWheelUpgradeCard { width: section.width; upgrade: xpEntry.modelData; accent: section.accent }
                Gap { height: 10 }
            }
        }
        DailyWheelEmptyNote {
            width: section.width
            visible: section.wheel.xpCards.length === 0
            text: "XP-карточки появятся после первой загрузки карусели."
        }
        Gap { height: 4 }
    }
    Column {
        objectName: "daily-wheel-upgrades-decor"
        width: section.width
        visible: section.filter === 0 || section.filter === 2
        Title { width: section.width; text: qsTr("Оформление профиля") }
        Repeater {
            model: section.wheel.decorCards
            delegate: Column {
                id: decorEntry
                required property var modelData
                DailyWheelUpgradeCard { width: section.width; upgrade: decorEntry.modelData; accent: section.accent }
                Gap { height: 10 }
            }
        }
        DailyWheelEmptyNote {
            width: section.width
            visible: section.wheel.decorCards.length === 0
            text: "Прокачка оформления появится после выпадения эксклюзивов."
        }
        Gap { height: 4 }
    }
    Column {
        objectName: "daily-wheel-upgrades-tasks"
        width: section.width
        visible: section.filter === 0 || section.filter === 3
        Title { width: section.width; text: qsTr("Задания уровня карусели") }
        Repeater {
            model: section.wheel.levelTasks
            delegate: Column {
                id: taskEntry
                required property var modelData
                DailyWheelTaskCard { width: section.width; task: taskEntry.modelData; accent: section.accent }
                Gap { height: 10 }
            }
        }
        DailyWheelEmptyNote {
            objectName: "daily-wheel-upgrades-tasks-empty"
            width: section.width
            visible: section.wheel.levelTasks.length === 0
            text: "Задания уровня пока не найдены."
        }
    }
}
