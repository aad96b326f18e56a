/*
 * Implements the module object, the factory base and tag tables, and the module entry. The entry
 * records the host and runs the plug-in's initialize until it succeeds once to fill the server
 * table. It then hands out the one module object with an added reference.
 */
#include "lxserver.h"

#include <cstring>

unsigned CLxTagTable::count() const {
    unsigned n = 0;
    // Rows are counted up to the null-key terminator; a null table counts zero. Each call scans
    // the table again.
    while (rows_ && rows_[n].key)
        ++n;
    return n;
}

LxResult CLxTagTable::describe(unsigned index, LxTagInfo* info) const {
    if (!info)
        return kLxInvalidArgument;
    // Modo asks only below the count; anything else is refused, never read.
    if (index >= count())
        return kLxOutOfBounds;
    info->key = rows_[index].key;
    info->value = rows_[index].value;
    info->flags = rows_[index].flags;
    return kLxOk;
}

bool CLxServerSpec::has(const char* name) const {
    for (const std::string& i : interfaces)
        if (i == name)
            return true;
    return false;
}

void CLxFactoryBase::AddTags(const LxTagRow* rows) {
    // Once tags exist, the tag interface is listed, so instances answer queries for it.
    spec_.tags = CLxTagTable(rows);
    AddInterface(kLxTagDescriptionInterface);
}

void* CLxFactoryBase::query(const char* name) {
    if (name && std::strcmp(name, "Factory") == 0) {
        // A successful query hands out a reference for the caller to release.
        addRef();
        return static_cast<LxFactory*>(this);
    }
    return nullptr;
}

unsigned CLxFactoryBase::interfaceCount() {
    return static_cast<unsigned>(spec_.interfaces.size());
}

const char* CLxFactoryBase::interfaceName(unsigned index) {
    // Out-of-range indices give null instead of reading past the list.
    return index < spec_.interfaces.size() ? spec_.interfaces[index].c_str() : nullptr;
}

CLxThisModule& CLxThisModule::instance() {
    static CLxThisModule module;
    return module;
}

void CLxThisModule::AddServer(const char* name, CLxFactoryBase* factory) {
    // Taking ownership first means the factory is freed even if push_back throws.
    std::unique_ptr<CLxFactoryBase> owned(factory);
    servers_.push_back(Server{name, std::move(owned)});
}

void* CLxThisModule::query(const char* name) {
    if (name && std::strcmp(name, "Module") == 0) {
        addRef();
        return static_cast<LxModule*>(this);
    }
    return nullptr;
}

unsigned CLxThisModule::serverCount() {
    return static_cast<unsigned>(servers_.size());
}

LxResult CLxThisModule::serverName(unsigned index, const char** name) {
    if (!name)
        return kLxInvalidArgument;
    if (index >= servers_.size())
        return kLxOutOfBounds;
    *name = servers_[index].name.c_str();
    return kLxOk;
}

LxResult CLxThisModule::serverFactory(unsigned index, LxFactory** factory) {
    if (!factory)
        return kLxInvalidArgument;
    if (index >= servers_.size())
        return kLxOutOfBounds;
    // The reference is added before the pointer is handed out, and the caller owns it.
    servers_[index].factory->addRef();
    *factory = servers_[index].factory.get();
    return kLxOk;
}

extern "C" LxResult _ILxModule_Create(LxHost* host, LxModule** module) {
    if (!module)
        return kLxInvalidArgument;
    *module = nullptr;
    return lxGuard([&] {
        CLxThisModule& self = CLxThisModule::instance();
        self.setHost(host);
        // Once initialize has succeeded, later calls only update the host and hand out the module.
        if (!self.initialized) {
            // A failed registration leaves nothing behind; the next call tries again.
            try {
                initialize();
            } catch (...) {
                // Servers registered before the throw are dropped before the guard turns the
                // exception into the result.
                self.clearServers();
                throw;
            }
            self.initialized = true;
        }
        self.addRef();
        *module = &self;
        return kLxOk;
    });
}
