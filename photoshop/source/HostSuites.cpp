/*
 * Acquires Photoshop's suites lazily through the basic suite that keepBasicSuite stores. Each
 * accessor asks its holder, which acquires the table on first use, caches it and throws
 * SuiteUnavailable when it cannot be had. keepBasicSuite must run before any accessor.
 * releaseHostSuites gives back what was acquired and clears every holder, so a later accessor call
 * acquires again.
 */
#include "HostSuites.h"

namespace {

// Replaced on every keepBasicSuite call, while suites already acquired stay cached.
const PsBasicSuite* g_basic = nullptr;

// One acquired suite: its name, the version asked for and, once acquired,
// the host's function table.
struct SuiteHolder {
    const char* name;
    int32_t version;
    const void* suite;

    const void* get() {
        if (suite)
            return suite;
        if (!g_basic || !g_basic->AcquireSuite)
            throw SuiteUnavailable("no basic suite");
        const void* acquired = nullptr;
        const PsError error = g_basic->AcquireSuite(name, version, &acquired);
        // A success code with a null table also counts as failure, so get never caches or returns
        // null.
        if (error != kPsNoError || !acquired)
            throw SuiteUnavailable(name);
        suite = acquired;
        return suite;
    }

    void release() noexcept {
        // ReleaseSuite is called only for a suite that was acquired, and the holder is cleared
        // either way.
        if (suite && g_basic && g_basic->ReleaseSuite)
            g_basic->ReleaseSuite(name, version);
        suite = nullptr;
    }
};

SuiteHolder g_descriptor{kPsActionDescriptorSuite, kPsActionDescriptorSuiteVersion, nullptr};
SuiteHolder g_control{kPsActionControlSuite, kPsActionControlSuiteVersion, nullptr};
SuiteHolder g_reference{kPsActionReferenceSuite, kPsActionReferenceSuiteVersion, nullptr};
SuiteHolder g_handle{kPsHandleSuite, kPsHandleSuiteVersion, nullptr};

} // namespace

void keepBasicSuite(void* message) {
    const PsMessageData* data = static_cast<const PsMessageData*>(message);
    if (!data || !data->basic)
        throw SuiteUnavailable("no basic suite");
    g_basic = data->basic;
}

const PsBasicSuite& basicSuite() {
    if (!g_basic)
        throw SuiteUnavailable("no basic suite");
    return *g_basic;
}

const PsActionDescriptorSuite& descriptorSuite() {
    return *static_cast<const PsActionDescriptorSuite*>(g_descriptor.get());
}

const PsActionControlSuite& controlSuite() {
    return *static_cast<const PsActionControlSuite*>(g_control.get());
}

const PsActionReferenceSuite& referenceSuite() {
    return *static_cast<const PsActionReferenceSuite*>(g_reference.get());
}

const PsHandleSuite& handleSuite() {
    return *static_cast<const PsHandleSuite*>(g_handle.get());
}

void releaseHostSuites() noexcept {
    for (SuiteHolder* holder : {&g_descriptor, &g_control, &g_reference, &g_handle})
        holder->release();
}
