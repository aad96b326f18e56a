// The hidden window of class "QEVMARK" that lets anything on the desktop
// signal Ardune: WM_USER+28 sent or posted to it makes the library post a
// press and a release of the key "5" to Ardune's main window.
#pragma once

// Starts the window's thread once per process and waits (ten seconds at
// most, on an event: Ardune's message queue is left alone) until the thread
// has tried to create the window; later calls do nothing.
void startSignalWindow();
