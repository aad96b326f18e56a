// A Photoshop layer name turned into a file name inside the default project
// folder: whatever the artist typed, the files made from it stay there.
#pragma once

#include "TextString.h"

// Every character Windows forbids in a file name (< > : " / \ | ? * and the
// control characters) becomes '_'. "." and ".." give the empty text; each
// trailing blank or dot of any other name becomes '_'. A reserved device name (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9, CONIN$, CONOUT$), alone or before an extension, gets a '_' in front.
TextString layerFileName(const TextString& layerName);
