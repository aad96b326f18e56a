// The log message of the loader and saver: lines to Modo's "io-status"
// subsystem, introduced by the format's name, version and notice.
#pragma once

#include "lxlog.h"

class QevLogMessage : public CLxLogMessage {
  public:
    QevLogMessage() : CLxLogMessage("io-status") {}
    ~QevLogMessage() override = default;
    const char* GetFormat() override { return "modo Ardune"; }
    const char* GetVersion() override { return "40X"; }
    const char* GetCopyright() override {
        return "Modo is made by its makers; the Qevlink loader and saver by Marovek.";
    }
};
