// The saver's writer part: the module's binary writer (written beside the
// target, moved into place on success) with the ".qev" header and block
// headers.
#pragma once

#include "QevBlocks.h"
#include "lxio.h"

#include <cstdint>

class CCommonFormat : public CLxBinaryFormat {};

class CQevFormat : public CCommonFormat {
  public:
    void WriteQevHeader() { WriteBytes(kQevSaverHeader, sizeof kQevSaverHeader); }
};
