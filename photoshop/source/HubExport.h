// The plug-in's one action: Photoshop exports the current 3D layer as OBJ
// into the default project folder, and the return road brings it to Ardune.
#pragma once

#include "PsPluginBasics.h"

// Runs the whole action; 0 unless it throws (a suite missing, no memory).
PsError executeHubExport();

// Deletes the action's log file; true when it was deleted.
bool deleteLogFile();
