pragma ComponentBehavior: Bound
import QtQuick
import Kestrana

// About: the heading, the introduction, the version line and the eleven topic
// rows, scrolling as one piece.
KestranaViewSkin {
    id: root

    required property AboutView view

    Flickable {
        id: scroller
        objectName: "aboutScroller"
        // Below the shell's menu button and header picture.
        anchors.fill: parent
        anchors.topMargin: 48
        contentWidth: width
        contentHeight: column.y + column.height + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 16
            y: 8
            width: scroller.width - 32
            spacing: 12

            Text {
                id: heading
                objectName: "aboutHeading"
                width: parent.width
                text: root.view.heading
                textFormat: Text.PlainText
                color: Theme.paper
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 24
                font.letterSpacing: 1.5
            }
            Rectangle {
                width: 48
                height: 3
                radius: 1.5
                color: Theme.accent
            }
            Text {
                id: introArea
                objectName: "introArea"
                width: parent.width
                visible: root.view.introVisible
                text: "<style>a { color: " + Theme.accent + "; text-decoration: underline; }</style>" + root.view.introText
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                color: Theme.paper
                font.family: Theme.textFont
                font.pixelSize: 14
                lineHeight: 1.15
                onLinkActivated: (link) => root.view.linkActivated(link)
            }
            Text {
                objectName: "versionLine"
                width: parent.width
                text: root.view.versionLine
                textFormat: Text.PlainText
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
            }
            Rectangle {
                width: parent.width
                height: topics.height
                radius: 10
                color: "#CC0B1F14"
                border.color: "#2E5A40"

                Column {
                    id: topics
                    width: parent.width
                    Repeater {
                        model: root.view.items
                        delegate: AboutItemGroup {
                            required property var modelData
                            width: topics.width
                            aboutItem: modelData
                            onTapped: (item) => root.view.onAboutItemClicked(item)
                        }
                    }
                }
            }
        }
    }
}
