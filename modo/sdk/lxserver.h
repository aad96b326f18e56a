// The module side of the object model, compiled into the plug-in: the
// module object with its server table, server factories (CLxPolymorph) and
// the instances they spawn, which expose the server's loader or saver and
// its tag table by name. Every call from Modo is guarded here: nothing
// unwinds into Modo, a thrown LxResult becomes the result, memory
// exhaustion gives kLxOutOfMemory and anything else kLxFailed.
#pragma once

#include "LxInterfaces.h"

#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

// One row of a static tag table; the table ends with a row whose key is null.
struct LxTagRow {
    const char* key;
    const char* value;
    unsigned flags;
};

class CLxImpl_Loader {
  public:
    virtual ~CLxImpl_Loader() = default;
    virtual LxResult load_Recognize(const char* fileName, LxLoadTarget* target) = 0;
    virtual LxResult load_LoadInstance(const char* fileName, LxObject** instance) = 0;
    virtual LxResult load_LoadObject(const char* fileName, LxScene* scene, LxMonitor* monitor) = 0;
    virtual void load_Cleanup() = 0;
};

class CLxImpl_Saver {
  public:
    virtual ~CLxImpl_Saver() = default;
    virtual LxResult sav_Verify(LxScene* scene, LxMessage* message) = 0;
    virtual LxResult sav_Save(LxScene* scene, const char* fileName, LxMonitor* monitor) = 0;
};

// Runs f, turning anything it throws into a result.
template <typename F> LxResult lxGuard(F&& f) noexcept {
    try {
        return f();
    } catch (LxResult code) {
        return code;
    } catch (const std::bad_alloc&) {
        return kLxOutOfMemory;
    } catch (...) {
        return kLxFailed;
    }
}

// The tag table of a server, as Modo reads it.
class CLxTagTable {
  public:
    explicit CLxTagTable(const LxTagRow* rows = nullptr) : rows_(rows) {}
    unsigned count() const;
    LxResult describe(unsigned index, LxTagInfo* info) const;

  private:
    const LxTagRow* rows_;
};

// What a factory gives its instances: which interfaces and which tags.
struct CLxServerSpec {
    std::vector<std::string> interfaces;
    CLxTagTable tags;
    bool has(const char* name) const;
};

class CLxFactoryBase : public LxFactory {
  public:
    virtual ~CLxFactoryBase() = default;
    // Interfaces are listed in the order they were added.
    void AddInterface(const char* name) { spec_.interfaces.emplace_back(name); }
    void AddTags(const LxTagRow* rows);

    unsigned addRef() override { return ++refs_; }
    unsigned release() override { return refs_ > 1 ? --refs_ : 1; } // owned by the module
    void* query(const char* name) override;
    unsigned interfaceCount() override;
    const char* interfaceName(unsigned index) override;

  protected:
    CLxServerSpec spec_;
    std::atomic<unsigned> refs_{1};
};

// An instance of server T: owns it and lends out its interfaces, which all
// share the instance's reference count.
template <class T> class CLxInstance final : public LxObject {
  public:
    explicit CLxInstance(const CLxServerSpec& spec) : spec_(spec) {}

    unsigned addRef() override { return ++refs_; }
    unsigned release() override {
        const unsigned left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    void* query(const char* name) override {
        void* found = nullptr;
        if constexpr (std::is_base_of_v<CLxImpl_Loader, T>)
            if (std::string(name) == kLxLoaderInterface && spec_.has(name))
                found = static_cast<LxLoader*>(&loader_);
        if constexpr (std::is_base_of_v<CLxImpl_Saver, T>)
            if (std::string(name) == kLxSaverInterface && spec_.has(name))
                found = static_cast<LxSaver*>(&saver_);
        if (std::string(name) == kLxTagDescriptionInterface && spec_.has(name))
            found = static_cast<LxTagDescription*>(&tags_);
        if (found)
            addRef();
        return found;
    }

  private:
    ~CLxInstance() = default;

    // An interface lent by the instance.
    template <class I> class Part : public I {
      public:
        explicit Part(CLxInstance* owner) : owner_(owner) {}
        unsigned addRef() override { return owner_->addRef(); }
        unsigned release() override { return owner_->release(); }
        void* query(const char* name) override { return owner_->query(name); }

      protected:
        CLxInstance* owner_;
    };

    class Loader final : public Part<LxLoader> {
      public:
        using Part<LxLoader>::Part;
        LxResult recognize(const char* file, LxLoadTarget* target) override {
            return lxGuard([&] { return server().load_Recognize(file, target); });
        }
        LxResult loadInstance(const char* file, LxObject** instance) override {
            return lxGuard([&] { return server().load_LoadInstance(file, instance); });
        }
        LxResult loadObject(const char* file, LxScene* scene, LxMonitor* monitor) override {
            return lxGuard([&] { return server().load_LoadObject(file, scene, monitor); });
        }
        void cleanup() override {
            lxGuard([&] {
                server().load_Cleanup();
                return kLxOk;
            });
        }

      private:
        CLxImpl_Loader& server() { return this->owner_->server_; }
    };

    class Saver final : public Part<LxSaver> {
      public:
        using Part<LxSaver>::Part;
        LxResult verify(LxScene* scene, LxMessage* message) override {
            return lxGuard([&] { return server().sav_Verify(scene, message); });
        }
        LxResult save(LxScene* scene, const char* file, LxMonitor* monitor) override {
            return lxGuard([&] { return server().sav_Save(scene, file, monitor); });
        }

      private:
        CLxImpl_Saver& server() { return this->owner_->server_; }
    };

    class Tags final : public Part<LxTagDescription> {
      public:
        using Part<LxTagDescription>::Part;
        unsigned count() override { return this->owner_->spec_.tags.count(); }
        LxResult describe(unsigned index, LxTagInfo* info) override {
            return lxGuard([&] { return this->owner_->spec_.tags.describe(index, info); });
        }
    };

    // Stands in for an interface that T does not implement.
    struct None {
        explicit None(CLxInstance*) {}
    };

    const CLxServerSpec& spec_;
    std::atomic<unsigned> refs_{1};
    T server_;
    std::conditional_t<std::is_base_of_v<CLxImpl_Loader, T>, Loader, None> loader_{this};
    std::conditional_t<std::is_base_of_v<CLxImpl_Saver, T>, Saver, None> saver_{this};
    Tags tags_{this};
};

// The factory of server T: a new T for every instance Modo asks for.
template <class T> class CLxPolymorph final : public CLxFactoryBase {
  public:
    LxResult spawn(LxObject** instance) override {
        if (!instance)
            return kLxInvalidArgument;
        *instance = nullptr;
        return lxGuard([&] {
            *instance = new CLxInstance<T>(spec_);
            return kLxOk;
        });
    }
};

// The module object: the server table that initialization fills.
class CLxThisModule final : public LxModule {
  public:
    static CLxThisModule& instance();

    // Takes the factory over; servers keep the order they were added in.
    void AddServer(const char* name, CLxFactoryBase* factory);
    void clearServers() { servers_.clear(); }

    unsigned addRef() override { return ++refs_; }
    unsigned release() override { return refs_ > 1 ? --refs_ : 1; } // lives with the module
    void* query(const char* name) override;
    unsigned serverCount() override;
    LxResult serverName(unsigned index, const char** name) override;
    LxResult serverFactory(unsigned index, LxFactory** factory) override;

    LxHost* host() const { return host_; }
    void setHost(LxHost* host) { host_ = host; }
    bool initialized = false;

  private:
    struct Server {
        std::string name;
        std::unique_ptr<CLxFactoryBase> factory;
    };
    std::vector<Server> servers_;
    std::atomic<unsigned> refs_{1};
    LxHost* host_ = nullptr;
};

// The module's own initialization: registers its servers. Defined by the
// plug-in; run once, on the first call of the module entry.
void initialize();
