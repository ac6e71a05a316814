pragma ComponentBehavior: Bound
import QtQuick
import Kestrana

// The league choice: back control, heading, the label, the spinner list of
// leagues and the select button.
KestranaViewSkin {
    id: root

    required property SelectLeagueView view

    BackButton {
        id: backButton
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        onPressed: root.view.backPressed()
    }
    Text {
        id: heading
        objectName: "leagueHeading"
        x: 16
        y: 56
        width: parent.width - 32
        text: LocalizedStrings.getString("SELECT.LEAGUE", LocalizedStrings.revision)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1.5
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
    Text {
        id: label
        x: 16
        anchors.top: rule.bottom
        anchors.topMargin: 10
        width: parent.width - 32
        text: LocalizedStrings.getString("SELECT.LEAGUE.LABEL", LocalizedStrings.revision)
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 13
    }
    Rectangle {
        id: panel
        x: 12
        anchors.top: label.bottom
        anchors.topMargin: 12
        anchors.bottom: selectButton.top
        anchors.bottomMargin: 14
        width: parent.width - 24
        radius: 6
        color: "#66000000"
        border.color: "#2E5A40"
        clip: true

        ListView {
            id: leagueList
            objectName: "leagueList"
            anchors.fill: parent
            anchors.margins: 1
            model: root.view.leagueNames
            currentIndex: root.view.selectedIndex
            highlightMoveDuration: 0
            preferredHighlightBegin: height / 2 - 20
            preferredHighlightEnd: height / 2 + 20
            highlightRangeMode: ListView.ApplyRange
            boundsBehavior: Flickable.StopAtBounds
            delegate: Item {
                id: leagueRow
                required property int index
                required property string modelData
                width: ListView.view.width
                height: 40

                // The chosen entry's frame (a ListView highlight is not created
                // under a bound component behaviour in this Qt).
                Rectangle {
                    anchors.fill: parent
                    visible: leagueRow.index === root.view.selectedIndex
                    color: "#33F5C400"
                    border.color: Theme.accent
                    radius: 4
                }
                Text {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 12
                    text: leagueRow.modelData
                    textFormat: Text.PlainText
                    color: leagueRow.index === root.view.selectedIndex ? Theme.accent : Theme.paper
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 18
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.view.selectedIndex = leagueRow.index
                }
            }
        }
        Spinner {
            anchors.centerIn: parent
            running: root.view.busy
        }
    }
    SkinButton {
        id: selectButton
        objectName: "selectButton"
        x: (parent.width - width) / 2
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        width: 160
        height: 44
        label: LocalizedStrings.getString("SELECT.LEAGUE.BUTTON", LocalizedStrings.revision)
        onClicked: root.view.selectButtonClicked()

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Theme.accent
            opacity: selectButton.state === "down" ? 0.5 : 1
        }
        Text {
            anchors.fill: parent
            text: selectButton.label
            textFormat: Text.PlainText
            color: Theme.ink
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 22
            font.letterSpacing: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
