#pragma once

// Shows the dialogs service's messages, questions and input boxes in real boxes: Korean button texts, the
// application's display name as title, parented to the active window. Installed once at start-up; tests
// that queue answers or switch the service to test mode never reach it.
void installDialogsPresenter();
