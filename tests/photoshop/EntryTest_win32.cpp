// The plug-in's entries: only "Do It" from "PS Photoshop" runs the action,
// and nothing unwinds into Photoshop: a suite it cannot have gives 'Parm'.
#include "PluginFixture.h"

#include "TestFiles.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

// The result expected whenever a suite cannot be had, taken here as given.
constexpr PsError kParm = 0x5061726D;

// Both exported entry names are expected to behave alike.
const char* const kEntries[] = {"QevPluginMain", "AutoPluginMain"};

// The four suites the action needs, made to fail one at a time below.
const char* const kSuites[] = {kPsActionDescriptorSuite, kPsActionControlSuite,
                               kPsActionReferenceSuite, kPsHandleSuite};

TEST_F(PluginTest, OtherCallersAndSelectorsDoNothing) {
    struct Request {
        const char* caller;
        const char* selector;
    };
    // Near misses in case, trailing space, caller, empty and null. Each must return no error and
    // do nothing.
    const Request requests[] = {{"PS Photoshop", "About"},
                                {"PS Photoshop", "do it"},
                                {"PS Photoshop", "Do It "},
                                {"Other Host", "Do It"},
                                {"", ""},
                                {nullptr, "Do It"},
                                {"PS Photoshop", nullptr}};
    for (const char* entry : kEntries)
        for (const Request& request : requests) {
            host.calls.clear();
            EXPECT_EQ(run(entry, request.caller, request.selector), kPsNoError) << entry;
            // Only comparisons may have been made, so no suite was acquired and no action ran.
            for (const std::string& call : host.calls)
                EXPECT_THAT(call, StartsWith("Basic.IsEqual ")) << entry;
        }
    EXPECT_THAT(folderNames(kProjectFolder), IsEmpty());
    EXPECT_FALSE(host.exportSeen.played);
    EXPECT_EQ(host.heldSuites(), 0);
}

TEST_F(PluginTest, BothEntriesRunTheAction) {
    for (const char* entry : kEntries) {
        // exportSeen is reset so that the second entry's result is not the first's left over.
        host.exportSeen = ExportSeen();
        EXPECT_EQ(run(entry), kPsNoError) << entry;
        EXPECT_EQ(host.exportSeen.path, kProjectFolder + "Head.obj") << entry;
    }
}

TEST_F(PluginTest, CallerAndSelectorAreComparedByPhotoshop) {
    run();
    ASSERT_GE(host.calls.size(), 2u);
    // Caller and selector are compared through Basic.IsEqual, caller first, and both compare equal
    // here.
    EXPECT_EQ(host.calls[0], "Basic.IsEqual \"PS Photoshop\" \"PS Photoshop\" -> 1");
    EXPECT_EQ(host.calls[1], "Basic.IsEqual \"Do It\" \"Do It\" -> 1");
}

TEST_F(PluginTest, SuiteThatCannotBeAcquiredGivesParm) {
    for (const char* suite : kSuites) {
        // Suites stay held between runs, so the plug-in is reloaded to make it ask for the failing
        // suite again.
        plugin.reload();
        // Only this suite's AcquireSuite call fails, and the ones before it succeed.
        host.failCalls(std::string("Basic.AcquireSuite ") + suite);
        EXPECT_EQ(run(), kParm) << suite;
        // The action had started: its log stays, as after any failed run.
        EXPECT_TRUE(pathExists(kLogFile)) << suite;
        host.clearFailures();
    }
    EXPECT_FALSE(host.exportSeen.played);
    // Nothing was held on to: the next run acquires what is missing and works.
    EXPECT_EQ(run(), kPsNoError);
    EXPECT_TRUE(host.exportSeen.played);
}

TEST_F(PluginTest, SuiteAcquiredAsNullGivesParm) {
    for (const char* suite : kSuites) {
        plugin.reload();
        // The acquire succeeds but hands back null, which must also give kParm.
        host.withheldSuite = suite;
        EXPECT_EQ(run(), kParm) << suite;
    }
    EXPECT_FALSE(host.exportSeen.played);
}

TEST_F(PluginTest, NoBasicSuiteGivesParm) {
    PsAutomationEntry entry = plugin.entry("QevPluginMain");
    ASSERT_NE(entry, nullptr);
    // A null message pointer, called directly, gives kParm.
    EXPECT_EQ(entry(kCaller.c_str(), kDoIt.c_str(), nullptr), kParm);
    // A message without the basic suite gives kParm before any call or file is made.
    host.message.basic = nullptr;
    EXPECT_EQ(run(), kParm);
    EXPECT_THAT(host.calls, IsEmpty());
    EXPECT_THAT(folderNames(kProjectFolder), IsEmpty());
}

TEST_F(PluginTest, SuitesAreAcquiredOnceAndGivenBackAtUnload) {
    run();
    run();
    std::vector<std::string> acquired;
    for (const std::string& call : host.calls)
        if (call.rfind("Basic.AcquireSuite", 0) == 0 || call.rfind("Basic.ReleaseSuite", 0) == 0)
            acquired.push_back(call);
    // Two runs give four acquisitions: each suite is acquired once on the first run and kept for
    // the second.
    EXPECT_THAT(acquired, ElementsAre("Basic.AcquireSuite df135117-c769-11d0-8079-00c04fd7ec47 3",
                                      "Basic.AcquireSuite bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee 2",
                                      "Basic.AcquireSuite df135115-c769-11d0-8079-00c04fd7ec47 3",
                                      "Basic.AcquireSuite Photoshop Handle Suite for Plug-ins 2"));
    EXPECT_EQ(host.heldSuites(), 4);

    const size_t before = host.calls.size();
    plugin.unload();
    EXPECT_EQ(host.heldSuites(), 0);
    // Releases come only at unload. The first three come back in reverse order, and the handle
    // suite comes last.
    EXPECT_THAT(host.callsFrom(before),
                ElementsAre("Basic.ReleaseSuite df135115-c769-11d0-8079-00c04fd7ec47 3",
                            "Basic.ReleaseSuite bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee 2",
                            "Basic.ReleaseSuite df135117-c769-11d0-8079-00c04fd7ec47 3",
                            "Basic.ReleaseSuite Photoshop Handle Suite for Plug-ins 2"));
}

} // namespace
