pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The prizes: the heading with the member's stars, the carousel between the
// left and right controls, and the redeem button.
KestranaViewSkin {
    id: root

    required property PrizesView view

    component ArrowControl: Item {
        id: arrow
        property string source
        property bool enabledLook: true
        signal pressedDown()
        width: 44
        height: 64
        opacity: arrowArea.pressed ? 0.5 : enabledLook ? 1 : 0.3
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "#66000000"
            border.color: "#2E5A40"
        }
        Image {
            anchors.centerIn: parent
            width: 22
            height: 22
            source: arrow.source
            sourceSize.width: 44
            sourceSize.height: 44
        }
        MouseArea {
            id: arrowArea
            anchors.fill: parent
            onPressed: arrow.pressedDown()
        }
    }

    Text {
        id: heading
        x: 24
        y: 60
        text: LocalizedStrings.getString("PRIZES", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.muted
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 22
        font.letterSpacing: 1.5
    }
    Item {
        id: starsCard
        objectName: "pointsGroup"
        x: 10
        anchors.top: heading.bottom
        anchors.topMargin: 6
        width: parent.width - 20
        height: 48
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "#CC0B1F14"
            border.color: "#2E5A40"
        }
        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: LocalizedStrings.getString("YOUR.STARS", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.muted
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 22
            font.letterSpacing: 1
        }
        Text {
            objectName: "pointsLabel"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: root.view.currentPoints
            textFormat: Text.PlainText
            color: Theme.accent
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 34
        }
    }

    Item {
        id: carousel
        x: 0
        anchors.top: starsCard.bottom
        anchors.topMargin: 10
        width: parent.width
        anchors.bottom: redeemButton.top
        anchors.bottomMargin: 12

        ListView {
            id: productList
            objectName: "productList"
            width: parent.width
            height: parent.height
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: root.view.products
            currentIndex: root.view.selectedIndex
            highlightFollowsCurrentItem: false
            delegate: JerseyListItemRenderer {
                pageWidth: productList.width
                pageHeight: productList.height
            }
            onContentXChanged: root.view.viewportX = contentX - originX
            onOriginXChanged: root.view.viewportX = contentX - originX
            onWidthChanged: root.view.pageWidth = Math.max(320, width)
            Component.onCompleted: root.view.pageWidth = Math.max(320, width)

            Connections {
                target: root.view
                function onShowIndex(index) { productList.positionViewAtIndex(index, ListView.Contain) }
            }
        }
        Text {
            anchors.centerIn: parent
            visible: !root.view.busy && root.view.productCount === 0
            text: LocalizedStrings.getString("NO.PRIZES", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.muted
            font.family: Theme.displayFont
            font.pixelSize: 24
        }
        Spinner {
            anchors.centerIn: parent
            running: root.view.busy
        }
        ArrowControl {
            objectName: "left"
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/images/left-button.svg"
            enabledLook: root.view.selectedIndex > 0
            onPressedDown: root.view.left()
        }
        ArrowControl {
            objectName: "right"
            x: parent.width - width - 4
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/images/right-button.svg"
            enabledLook: root.view.selectedIndex < root.view.productCount - 1
            onPressedDown: root.view.right()
        }
    }

    YellowButtonSkin {
        id: redeemButton
        objectName: "confirmButton"
        anchors.horizontalCenter: parent.horizontalCenter
        // Low enough that a whole prize page (250 high) fits above it on a 480 screen.
        y: parent.height - height - 16
        width: Math.min(parent.width - 40, 278)
        height: 46
        label: LocalizedStrings.getString("REDEEM", LocalizedStrings.revision)
        disabled: root.view.productCount === 0
        onClicked: root.view.confirm()
    }
}
