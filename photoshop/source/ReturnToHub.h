// The return road of a painted layer: each object Photoshop exported as OBJ
// becomes a ".qev" for Ardune, then QevmarkFromApp and Ardune are started.
#pragma once

#include "MVArray.h"
#include "TextString.h"
#include "Vec.h"

class MVQevMesh;

// Notes whether Ardune sent this layer (its ".prevAD2PS.obj" copy exists);
// called before Photoshop exports.
void detectReturnToHub(const TextString& objFileName);
// True when every object was saved and both programs were started.
bool exportObjectsToHub(const MVArray<TextString>& entries);
// Takes the kept copy's geometry when the layer comes back and the export
// has at least as many faces; welds the export otherwise. mesh is the export
// as read from objFileName; a returning layer's export may come without its
// UVs: its geometry is released before the kept copy is read and, where the
// road falls back to welding, read again whole. False when that second read
// fails.
bool reusePreviousGeometry(const TextString& objFileName, MVQevMesh& mesh);

// Starting the programs (Windows side).
void runHubScript(const TextString& scriptPath);
void runNotA3DLayerScript();
void startQevmarkFromApp();
// Tells the artist that the mesh file could not be written, so nothing went
// back to Ardune (a message box, one OK button).
void warnMeshNotSaved(const TextString& qevFileName);
