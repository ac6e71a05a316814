import QtQuick
import Kestrana

// The landing screen: greeting, points, the server's banner, the two buttons and
// the go-to-matches option.
KestranaViewSkin {
    id: root

    required property WelcomeView view
    // On a 480 screen the banner, tiles and gaps shrink so the option row fits.
    readonly property bool compact: height < 540

    component WelcomeTile: Item {
        id: tile
        property string label
        property url icon
        property bool highlighted: false
        property bool compact: false
        signal clicked()
        width: 144
        height: tile.compact ? 96 : 112

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "#CC0B1F14"
            border.color: tile.highlighted ? Theme.accent : "#2E5A40"
            opacity: skin.state === "down" ? 0.5 : 1
        }
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            y: tile.compact ? 12 : 18
            width: 32
            height: 32
            source: tile.icon
            sourceSize.width: 64
            sourceSize.height: 64
            opacity: skin.state === "down" ? 0.5 : 1
        }
        WelcomeButtonSkin {
            id: skin
            anchors.fill: parent
            anchors.topMargin: tile.compact ? 44 : 52
            label: tile.label
            onClicked: tile.clicked()
        }
    }

    Column {
        id: greeting
        y: 64
        x: 24
        width: parent.width - 48
        spacing: 0

        Text {
            text: LocalizedStrings.getString("WELCOME.BACK", LocalizedStrings.revision)
            color: Theme.muted
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 22
            font.letterSpacing: 1.5
        }
        Text {
            width: parent.width
            text: root.view.memberName
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: root.compact ? 44 : 52
            elide: Text.ElideRight
        }
        Row {
            spacing: 6
            Text {
                text: LocalizedStrings.getString("YOU.HAVE", LocalizedStrings.revision)
                textFormat: Text.PlainText
                color: Theme.paper
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 24
            }
            Text {
                text: root.view.pointsText
                textFormat: Text.PlainText
                color: Theme.accent
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 24
            }
            Text {
                text: LocalizedStrings.getString("STARS", LocalizedStrings.revision)
                textFormat: Text.PlainText
                color: Theme.paper
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 24
            }
        }
    }

    Item {
        id: banner
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: greeting.bottom
        anchors.topMargin: root.compact ? 10 : 18
        width: 300
        height: root.compact ? 82 : 110

        Image {
            anchors.fill: parent
            source: "qrc:/images/welcome/banner-placeholder.svg"
            sourceSize.width: 600
            sourceSize.height: 220
            visible: bannerImage.status !== Image.Ready
        }
        Image {
            id: bannerImage
            anchors.fill: parent
            source: root.view.bannerImageSource
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: 8
            border.color: "#33FFFFFF"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.view.bannerClicked()
        }
    }

    Row {
        id: buttons
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: banner.bottom
        anchors.topMargin: root.compact ? 10 : 18
        spacing: 12

        WelcomeTile {
            label: LocalizedStrings.getString("MY.PROFILE", LocalizedStrings.revision)
            icon: "qrc:/images/welcome/profile-icon.svg"
            compact: root.compact
            onClicked: root.view.profileButtonClicked()
        }
        WelcomeTile {
            label: LocalizedStrings.getString("MATCHES", LocalizedStrings.revision)
            icon: "qrc:/images/welcome/matches-icon.svg"
            compact: root.compact
            highlighted: true
            onClicked: root.view.matchesButtonClicked()
        }
    }

    Item {
        id: goToMatchesRow
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: buttons.bottom
        anchors.topMargin: root.compact ? 10 : 18
        width: 300
        height: 44

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "#000000"
            opacity: 0.3
        }
        MyProfileCheckSkin {
            id: goToMatchesCheckbox
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            selected: root.view.goToMatchesSelected
            pressed: rowArea.pressed
        }
        Text {
            anchors.left: goToMatchesCheckbox.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: LocalizedStrings.getString("GO.TO.MATCHES", LocalizedStrings.revision)
            color: Theme.paper
            font.family: Theme.textFont
            font.pixelSize: 15
            elide: Text.ElideRight
        }
        MouseArea {
            id: rowArea
            anchors.fill: parent
            onClicked: root.view.goToMatchesRowClicked()
        }
    }
}
