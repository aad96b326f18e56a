// The suites the plug-in takes from Photoshop. Each is acquired through the
// basic suite on first use and held until the module unloads; a suite that
// cannot be had throws SuiteUnavailable, which the entry turns into 'Parm'.
#pragma once

#include "PsActionSuites.h"
#include "PsHandleSuite.h"

#include <stdexcept>

struct SuiteUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Keeps the basic suite of the current call's message; every later
// acquisition and the release at unload go through it. A null message or
// one without a basic suite throws.
void keepBasicSuite(void* message);
const PsBasicSuite& basicSuite();

const PsActionDescriptorSuite& descriptorSuite();
const PsActionControlSuite& controlSuite();
const PsActionReferenceSuite& referenceSuite();
const PsHandleSuite& handleSuite();

// Gives back every suite acquired so far (the module is unloading).
void releaseHostSuites() noexcept;
