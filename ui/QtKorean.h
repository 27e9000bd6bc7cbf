#pragma once

// Qt's own dialogs, menus and buttons (the file chooser, print dialogs, an edit field's context menu) in
// Korean: installs qtbase_ko from Qt's translations folder. False when the translation is not installed;
// the program then goes on with Qt's English texts.
bool installQtKorean();
