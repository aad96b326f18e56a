// The module's servers: the ".qev" loader and saver, both "io_Qev", each
// with its tag table.
#pragma once

#include "lxserver.h"

extern const LxTagRow kQevLoaderTags[];
extern const LxTagRow kQevSaverTags[];

void RegisterServers();
