pragma ComponentBehavior: Bound
import QtQuick
import Kestrana

// Buying stars: the back control, the heading and the store's four packages,
// each with its title and price.
KestranaViewSkin {
    id: root

    required property BuyPointsView view

    BackButton {
        id: backButton
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        onPressed: root.view.backPressed()
    }
    Text {
        id: heading
        x: 16
        y: 56
        width: parent.width - 32
        text: LocalizedStrings.getString("BUY.STARS", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1.5
        elide: Text.ElideRight
    }
    Rectangle {
        id: rule
        x: 16
        anchors.top: heading.bottom
        anchors.topMargin: 6
        width: 48
        height: 3
        radius: 1.5
        color: Theme.accent
    }
    Spinner {
        anchors.horizontalCenter: parent.horizontalCenter
        y: rule.y + 80
        running: root.view.busy
    }
    Column {
        id: productsGroup
        objectName: "productsGroup"
        anchors.top: rule.bottom
        anchors.topMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 300)
        spacing: 14
        visible: root.view.productsVisible

        Repeater {
            model: 4
            delegate: Item {
                id: packageButton
                required property int index
                objectName: "buyButton" + (index + 1)
                width: productsGroup.width
                height: 56
                opacity: packageArea.pressed ? 0.5 : 1

                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: "#CC0B1F14"
                    border.color: Theme.accent
                }
                Image {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    source: "qrc:/images/buypoints/buy-points-small.svg"
                    sourceSize.width: 60
                    sourceSize.height: 60
                    fillMode: Image.PreserveAspectFit
                }
                Text {
                    x: 54
                    width: parent.width - x - priceLabel.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view.packageTitles[packageButton.index] ?? ""
                    textFormat: Text.PlainText
                    color: Theme.paper
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 24
                    elide: Text.ElideRight
                }
                Rectangle {
                    anchors.fill: priceLabel
                    anchors.margins: -6
                    radius: 6
                    color: Theme.accent
                }
                Text {
                    id: priceLabel
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view.packagePrices[packageButton.index] ?? ""
                    textFormat: Text.PlainText
                    color: Theme.ink
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 20
                }
                MouseArea {
                    id: packageArea
                    anchors.fill: parent
                    onClicked: root.view.buyClicked(packageButton.index + 1)
                }
            }
        }
    }
}
