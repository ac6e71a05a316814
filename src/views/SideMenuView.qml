pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The side menu: the member's mini profile over the six rows.
DefaultViewSkin {
    id: root

    required property SideMenuView view


    Rectangle {
        id: bgRect
        anchors.fill: parent
        color: "#C0C0C0"
        visible: menuBg.status !== Image.Ready
    }
    Image {
        id: menuBg
        anchors.fill: parent
        source: "qrc:/images/menu/menu-bg.svg"
        sourceSize.width: width * Kestrana.renderScale
        sourceSize.height: height * Kestrana.renderScale
        fillMode: Image.PreserveAspectCrop
    }

    Item {
        id: miniProfileGroup
        width: parent.width
        height: 96

        Rectangle {
            anchors.fill: parent
            color: "#000000"
            opacity: profileArea.pressed ? 0.35 : 0.2
        }
        Image {
            id: avatar
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            source: "qrc:/images/menu/avatar-placeholder.svg"
            sourceSize.width: 96
            sourceSize.height: 96
        }
        Text {
            id: nameLabel
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: 24
            text: root.view.memberName
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 26
            font.letterSpacing: 0.5
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 18
            elide: Text.ElideRight
        }
        Row {
            anchors.left: nameLabel.left
            anchors.top: nameLabel.bottom
            spacing: 5
            Text {
                id: pointsLabel
                text: root.view.currentPoints
                textFormat: Text.PlainText
                color: Theme.accent
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 20
            }
            Text {
                text: root.view.pointsLabel
                textFormat: Text.PlainText
                color: Theme.muted
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 20
            }
        }
        Image {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 2
            source: "qrc:/images/menu/menudivider.svg"
        }
        MouseArea {
            id: profileArea
            anchors.fill: parent
            onClicked: root.view.miniProfileTapped()
        }
    }

    ListView {
        id: menuList
        objectName: "menuList"
        anchors.top: miniProfileGroup.bottom
        anchors.topMargin: 6
        width: parent.width
        height: contentHeight
        interactive: false
        model: root.view.menuItems
        delegate: MenuItemRenderer {
            id: row
            required property var modelData
            required property int index
            width: menuList.width
            item: row.modelData
            onTapped: root.view.menuListTapped(row.index)
        }
    }

    Text {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 18
        text: "KESTRANA"
        color: Theme.muted
        opacity: 0.5
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 16
        font.letterSpacing: 3
    }
}
