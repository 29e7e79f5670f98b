#pragma once
// The demonstration's start-up, shared by the program, the replay tool and the tests.

#include "platform/ui/application.h"

// Initializes the application and creates the three windows in their order: the main window
// Form1 first (so it becomes the main window), then the pen-width dialog and the colour mixer,
// which stay hidden until the property column asks for them.
void CreateDemoWindows(kiv::TApplication& app);

// As the program starts: the main window now, and the two dialogs at the loop's first turn, after
// the first frame, which does not show them, and before any input is dispatched. Keyboard access
// (SetDemoKeyboard) is `keyboard` for the windows of both.
void StartDemoWindows(kiv::TApplication& app, bool keyboard);

// Keyboard access for every grid of the demonstration's windows (TKivArrayBtn::TabStop), on or
// off. It may be called at any time, also while the windows are shown or a dialog runs.
void SetDemoKeyboard(kiv::TApplication& app, bool on);
