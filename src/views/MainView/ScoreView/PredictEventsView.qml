pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The event-prediction list: back control, the two teams, one row per kind.
DefaultViewSkin {
    id: root

    required property PredictEventsView view

    BackButton {
        id: backButton
        x: 4
        y: 8
        z: 2
        onPressed: root.view.pop()
    }
    Text {
        id: headerText
        objectName: "headerText"
        x: 16
        anchors.top: backButton.bottom
        anchors.topMargin: 8
        width: parent.width - 32
        text: root.view.headerText
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 20
        font.letterSpacing: 1
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    ListView {
        id: predictionEventList
        objectName: "predictionEventList"
        anchors.top: headerText.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.view.predictionEvents
        delegate: PredictionEventItemRow {
            id: row
            width: predictionEventList.width
            MouseArea {
                anchors.fill: parent
                onClicked: root.view.predictionEventList_clickHandler(row.index)
            }
        }
    }
    Spinner {
        anchors.centerIn: predictionEventList
        running: root.view.busy
    }
}
