#pragma once

// Creates the program's fifteen windows through the application, in their fixed order: the
// selection window first, as the main window, then a hidden registration and pairing window
// for every group size.
void CreateStartupWindows();
