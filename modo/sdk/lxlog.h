// A log message of the module: posts lines to one of Modo's log subsystems.
// A derived class names the format, its version and a notice, which are
// posted once, by the first set-up call, before its first line.
#pragma once

#include <string>

class CLxLogMessage {
  public:
    explicit CLxLogMessage(const char* subsystem) : subsystem_(subsystem) {}
    virtual ~CLxLogMessage() = default;
    virtual const char* GetFormat() = 0;
    virtual const char* GetVersion() = 0;
    virtual const char* GetCopyright() = 0;

    void Setup();
    void Info(const char* line);
    void Error(const char* line);

  private:
    std::string subsystem_;
    bool headerPosted_ = false;
};
