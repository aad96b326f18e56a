/*
 * Registers the module's two servers, both under the name "io_Qev": a scene loader that claims
 * "*.qev" files and a scene saver that writes the "qev" type. Each is described by its own tag
 * table.
 */
#include "RegisterServers.h"

#include "QevLoader.h"
#include "QevSaver.h"

#include <memory>

// A row of nulls ends each tag table.
const LxTagRow kQevLoaderTags[] = {
    {"loader.classList", "scene2", 0},
    {"loader.dosPattern", "*.qev", 0},
    {"server.username", "Qevlink", 0},
    {nullptr, nullptr, 0},
};

// The saver also names the log subsystem that its status messages go to.
const LxTagRow kQevSaverTags[] = {
    {"saver.outClass", "scene2", 0},
    {"saver.dosType", "qev", 0},
    {"server.username", "Qevlink", 0},
    {"server.logsubsystem", "io-status", 0},
    {nullptr, nullptr, 0},
};

void RegisterServers() {
    auto loader = std::make_unique<CLxPolymorph<CQevLoader>>();
    loader->AddInterface(kLxLoaderInterface);
    loader->AddTags(kQevLoaderTags);
    // release() hands the polymorph to the module; until then the unique_ptr frees it if anything
    // throws.
    CLxThisModule::instance().AddServer("io_Qev", loader.release());

    auto saver = std::make_unique<CLxPolymorph<CQevSaver>>();
    saver->AddInterface(kLxSaverInterface);
    saver->AddTags(kQevSaverTags);
    CLxThisModule::instance().AddServer("io_Qev", saver.release());
}

void initialize() {
    RegisterServers();
}
