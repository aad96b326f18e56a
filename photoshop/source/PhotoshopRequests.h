// The two requests the action makes of Photoshop through its action suites.
// Every descriptor, reference and handle they make is freed before they
// return, whatever failed.
#pragma once

#include "PsPluginBasics.h"
#include "TextString.h"

// The name of the target layer (at most 255 characters). The empty text
// when Photoshop reports an error, gives no text name, or a longer one.
TextString targetLayerName();

// Has Photoshop export the current 3D layer as an OBJ file at objPath
// (formatChoice as Photoshop defines it; the action passes 0), silently.
// The first request that fails ends the export; its error is the result.
PsError exportLayerAs3DModel(const char* objPath, int32_t formatChoice);
