// The module and its servers as Modo reads them: two "io_Qev" servers, the
// loader and the saver, each with its interfaces and its tag table.
#include "ModoFixture.h"

#include <gmock/gmock.h>

#include <cstring>

using ::testing::ElementsAre;

namespace {

// Each tag becomes "key=value/flags", with flags printed in decimal, so a whole tag table can be
// compared against one ElementsAre list in table order.
std::vector<std::string> tagTexts(const ModoServer& server) {
    std::vector<std::string> rows;
    for (const ModoTag& tag : server.tags)
        rows.push_back(tag.key + "=" + tag.value + "/" + std::to_string(tag.flags));
    return rows;
}

// The tag description of a fresh instance of the server.
LxTagDescription* tagsOf(const ModoServer& server) {
    // Returns null when spawning fails. The instance reference is given back here, and the caller
    // releases the returned tag interface on its own.
    LxObject* instance = nullptr;
    if (server.factory->spawn(&instance) != kLxOk)
        return nullptr;
    auto* tags = static_cast<LxTagDescription*>(instance->query(kLxTagDescriptionInterface));
    instance->release();
    return tags;
}

// Both servers carry the same name, so they are told apart by their position in host.servers(),
// loader first, and by their interface lists.
TEST_F(ModoTest, TwoServersWithTheirInterfacesAndTags) {
    ASSERT_EQ(host.servers().size(), 2u);
    const ModoServer& loader = host.servers()[0];
    const ModoServer& saver = host.servers()[1];
    EXPECT_EQ(loader.name, "io_Qev");
    EXPECT_EQ(saver.name, "io_Qev");
    EXPECT_THAT(loader.interfaces, ElementsAre("Loader", "TagDescription"));
    EXPECT_THAT(saver.interfaces, ElementsAre("Saver", "TagDescription"));
    EXPECT_THAT(tagTexts(loader),
                ElementsAre("loader.classList=scene2/0", "loader.dosPattern=*.qev/0",
                            "server.username=Qevlink/0"));
    EXPECT_THAT(tagTexts(saver),
                ElementsAre("saver.outClass=scene2/0", "saver.dosType=qev/0",
                            "server.username=Qevlink/0", "server.logsubsystem=io-status/0"));
    // The loader's "*.qev" pattern is expected to match an upper-case extension at the end of a
    // backslash path. A name with another extension finds no loader.
    EXPECT_EQ(host.loaderFor("C:\\Sculpts\\Head.QEV"), &loader);
    EXPECT_EQ(host.loaderFor("Head.obj"), nullptr);
    // The saver is found by the pair in its own tags: out class "scene2" and dos type "qev".
    EXPECT_EQ(host.saverFor("scene2", "qev"), &saver);
}

TEST_F(ModoTest, DescribeRefusesAnIndexOutsideTheTable) {
    for (const ModoServer& server : host.servers()) {
        LxTagDescription* tags = tagsOf(server);
        ASSERT_NE(tags, nullptr);
        // The count the interface reports must equal the table the host recorded, so registration
        // and interface agree.
        const unsigned count = tags->count();
        EXPECT_EQ(count, server.tags.size());
        // The fields are filled in beforehand so a refused describe can be seen to have written
        // nothing.
        LxTagInfo info{"untouched", "untouched", 7};
        // count is the first index past the end. count + 1 and the largest unsigned value check
        // that no wrap-around lets a huge index through.
        for (unsigned index : {count, count + 1, 0xFFFFFFFFu}) {
            EXPECT_EQ(tags->describe(index, &info), kLxOutOfBounds) << index;
            EXPECT_STREQ(info.key, "untouched");
        }
        // A null output is refused even for index 0, which is a valid index.
        EXPECT_EQ(tags->describe(0, nullptr), kLxInvalidArgument);
        tags->release();
    }
    LxTagDescription* loaderTags = tagsOf(host.servers()[0]);
    LxTagInfo info{};
    // Index 1 is the loader's second tag, the same order tagTexts shows.
    ASSERT_EQ(loaderTags->describe(1, &info), kLxOk);
    EXPECT_STREQ(info.key, "loader.dosPattern");
    EXPECT_STREQ(info.value, "*.qev");
    EXPECT_EQ(info.flags, 0u);
    loaderTags->release();
    LxTagDescription* saverTags = tagsOf(host.servers()[1]);
    // Index 3 is the last valid index of the saver's four tags.
    ASSERT_EQ(saverTags->describe(3, &info), kLxOk);
    EXPECT_STREQ(info.key, "server.logsubsystem");
    EXPECT_STREQ(info.value, "io-status");
    saverTags->release();
}

TEST_F(ModoTest, ASecondModuleCreateRegistersNothingAgain) {
    // A second host built from the same entry must get back the module already created, and still
    // see just the two servers.
    ModoHost again(qevioEntry());
    ASSERT_EQ(again.created(), kLxOk);
    EXPECT_EQ(again.module(), host.module());
    EXPECT_EQ(again.servers().size(), 2u);
    // Calling the entry with a null second argument is refused.
    EXPECT_EQ(qevioEntry()(&host, nullptr), kLxInvalidArgument);
}

TEST_F(ModoTest, InstancesAnswerOnlyTheirOwnInterfaces) {
    LxObject* instance = nullptr;
    ASSERT_EQ(host.servers()[0].factory->spawn(&instance), kLxOk);
    // A loader instance gives null both for the saver interface and for a name no server has.
    EXPECT_EQ(instance->query(kLxSaverInterface), nullptr);
    EXPECT_EQ(instance->query("Unknown"), nullptr);
    auto* loader = static_cast<LxLoader*>(instance->query(kLxLoaderInterface));
    ASSERT_NE(loader, nullptr);
    LxObject* loaded = nullptr;
    // loadInstance is not implemented. loadObject with null arguments is refused with invalid
    // argument.
    EXPECT_EQ(loader->loadInstance("x.qev", &loaded), kLxNotImplemented);
    EXPECT_EQ(loader->loadObject("x.qev", nullptr, nullptr), kLxInvalidArgument);
    loader->release();
    instance->release();

    // The same pointer is reused for a saver instance, which in turn must not answer the loader
    // interface.
    ASSERT_EQ(host.servers()[1].factory->spawn(&instance), kLxOk);
    EXPECT_EQ(instance->query(kLxLoaderInterface), nullptr);
    instance->release();
    // A null output pointer for spawn is refused.
    EXPECT_EQ(host.servers()[0].factory->spawn(nullptr), kLxInvalidArgument);
}

TEST_F(ModoTest, SaverVerifiesEverySceneGivenAMessage) {
    EXPECT_EQ(host.verify(scene), kLxOk);
    // With the second argument false, verify must return invalid argument. With the default, the
    // fixture scene verifies.
    EXPECT_EQ(host.verify(scene, false), kLxInvalidArgument);
}

TEST_F(ModoTest, LogMessagesNameTheFormatOnce) {
    const std::string path = file("a.qev", qevHeader() + qevEnd());
    // The recognize and the load each make their own loader object, which is why two header
    // entries are expected below.
    ASSERT_EQ(host.recognize(path), kLxOk);
    ASSERT_EQ(host.load(path, scene), kLxOk);
    std::vector<std::string> headers;
    for (const ModoLogEntry& entry : host.log) {
        // Every entry, headers included, goes to "io-status", the subsystem the saver's tag table
        // names.
        EXPECT_EQ(entry.subsystem, "io-status");
        if (entry.kind == "header")
            headers.push_back(entry.text);
    }
    // One per loader object: the recognize and the load each have their own.
    ASSERT_EQ(headers.size(), 2u);
    // Only the start of the header text is fixed.
    EXPECT_THAT(headers[0], ::testing::StartsWith("modo Ardune 40X: "));
    // The remaining lines come in call order: the recognize's line, then the two of the load.
    EXPECT_THAT(host.logLines(), ElementsAre("info: Qev recognized.", "info: Loading a scene.",
                                             "info: Qev loading completed."));
}

} // namespace
