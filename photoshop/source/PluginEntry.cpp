// The plug-in's two exported entries. Photoshop calls the one its resources
// name; both do the same. Nothing may unwind into Photoshop.
#include "HostSuites.h"
#include "HubExport.h"

namespace {

bool isActionRequest(const char* caller, const char* selector) {
    if (!caller || !selector)
        return false;
    const PsBasicSuite& basic = basicSuite();
    return basic.IsEqual && basic.IsEqual(caller, kPsCallerPhotoshop) &&
           basic.IsEqual(selector, kPsSelectorDoIt);
}

PsError runEntry(const char* caller, const char* selector, void* message) noexcept {
    try {
        keepBasicSuite(message);
        if (!isActionRequest(caller, selector))
            return kPsNoError;
        return executeHubExport();
    } catch (...) {
        return kPsErrParameter;
    }
}

} // namespace

extern "C" PsError PS_API QevPluginMain(const char* caller, const char* selector, void* message) {
    return runEntry(caller, selector, message);
}

extern "C" PsError PS_API AutoPluginMain(const char* caller, const char* selector, void* message) {
    return QevPluginMain(caller, selector, message);
}
