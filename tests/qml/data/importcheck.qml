import QtQuick
import orvo.config

// Used by qmlimporthost: the module's types are usable after the import.
Window {
    width: 200
    height: 100

    WindowStateSaver {
        id: saver
        configGroupName: "ImportCheck"
    }

    property string result: {
        if (VelAuthorized.authorize("import_check") !== true)
            return "VelAuthorized.authorize failed"
        if (VelAuthorized.authorizeAction(VelAuthorized.OPEN_WITH) !== true)
            return "VelAuthorized.authorizeAction failed"
        if (saver.configGroupName !== "ImportCheck")
            return "WindowStateSaver has no configGroupName"
        return "ok"
    }
}
