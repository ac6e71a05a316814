import QtQuick
import Kestrana

// The framed card of the prediction dialogs, with the accent bar along its top.
Rectangle {
    radius: 8
    color: "#F2101C15"
    border.color: Theme.accent
    border.width: 1

    Rectangle {
        x: 1
        y: 1
        width: parent.width - 2
        height: 4
        radius: 2
        color: Theme.accent
    }
}
