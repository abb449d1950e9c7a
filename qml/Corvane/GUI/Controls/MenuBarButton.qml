// An app-bar button of a command.
MenuBarFace {
}
