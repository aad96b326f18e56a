// Ardune's smaller roads, each shown once by the main command after the
// Photoshop road, in its prefix: a send to the located Cinema 4D (started
// with its script), the object path namer naming the object in the current
// project, and a typed setting written and read back through the library.
#pragma once

// "--extras": one line each; exit code 0 when all three went as they should.
int runSmallerRoads(int argc, char** argv);
