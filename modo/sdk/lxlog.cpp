/*
 * Passes log lines to the module's host under the subsystem name. Setup sends the format header at
 * most once per object, and without a host every call does nothing.
 */
#include "lxlog.h"

#include "lxserver.h"

void CLxLogMessage::Setup() {
    if (headerPosted_)
        return;
    headerPosted_ = true;
    if (LxHost* host = CLxThisModule::instance().host())
        host->logHeader(subsystem_.c_str(), GetFormat(), GetVersion(), GetCopyright());
}

void CLxLogMessage::Info(const char* line) {
    if (LxHost* host = CLxThisModule::instance().host())
        host->logLine(subsystem_.c_str(), false, line);
}

void CLxLogMessage::Error(const char* line) {
    if (LxHost* host = CLxThisModule::instance().host())
        host->logLine(subsystem_.c_str(), true, line);
}
