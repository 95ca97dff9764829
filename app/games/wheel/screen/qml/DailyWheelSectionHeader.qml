pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The selected section: icon, label and description, with the menu of all five.
Rectangle {
    id: header
    required property DailyWheelScreenState wheel
    readonly property var icons: ["dashboard", "bolt", "style", "trending_up", "card_giftcard"]
    readonly property var descriptions: [
        qsTr("Сводная лента последних выигрышей"),
        qsTr("История XP грузится только при выборе вкладки"),
        qsTr("Фото, рамки, шапки и фоны открываются отдельно"),
        qsTr("Уровень карусели, карточки и задания прокачки"),
        qsTr("Ежедневные и рекламные бонусы карусели")
    ]
    readonly property int section: header.wheel.historySection
    readonly property color accent: header.section === 3 ? DailyWheelViews.accentColor(header.wheel.levelTheme, AppColors.primary) : AppColors.primary
    readonly property var entries: {
        // The bonus label counts the claimable bonuses.
        const claimable = header.wheel.claimableBonusCount;
        const out = [];
        for (let i = 0; i < 5; ++i)
            out.push({ label: header.wheel.sectionLabel(i), icon: header.icons[i], claimable: claimable });
        return out;
    }

    objectName: "daily-wheel-section-header"
    implicitHeight: Math.max(42, texts.implicitHeight, menuChip.height) + 24
    radius: 16
    color: AppColors.card

    Rectangle {
        id: iconBox
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 42
        radius: 12
        color: Qt.alpha(header.accent, 0.14)
        AppIcon { anchors.centerIn: parent; name: header.icons[header.section] || "dashboard"; size: 22; color: header.accent }
    }
    Column {
        id: texts
        anchors { left: iconBox.right; leftMargin: 10; right: menuChip.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
        Text {
            objectName: "daily-wheel-section-label"
            width: parent.width
            text: (header.entries[header.section] || { label: "" }).label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: Font.Black
            color: AppColors.surfaceForeground
        }
        Text {
            width: parent.width
            text: header.descriptions[header.section] || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.Bold
            color: AppColors.surfaceForegroundVariant
        }
    }
    DailyWheelMenuChip {
        id: menuChip
        objectName: "daily-wheel-section-menu"
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        width: Math.min(implicitWidth, header.width * 0.45)
        entries: header.entries
        current: header.section
        accent: header.accent
        onPicked: function(index) { header.wheel.selectHistorySection(index); }
    }
}
