#pragma once

class TFrmMain;

// Connects the menu entries to the screens of the other folders: one setCommand line per screen.
void installMainCommands(TFrmMain& main);
