// What the action asks of Photoshop, call by call: the target layer's name,
// then the silent export of the layer to the project folder. Whatever
// fails, every descriptor, reference and handle is freed (checked after
// each test by the fixture).
#include "PluginFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Pins the exact order and arguments of every host call for a successful run with the default
// layer name "Head". Any extra, missing or reordered call fails the match.
TEST_F(PluginTest, ExportRequestsCallByCall) {
    ASSERT_EQ(run(), kPsNoError);
    const std::string objPath = kProjectFolder + "Head.obj";
    // The handle is sized for the path plus one terminating byte, which the PutAlias line shows as
    // a trailing \0.
    const std::vector<std::string> expected = {
        "Basic.IsEqual \"PS Photoshop\" \"PS Photoshop\" -> 1",
        "Basic.IsEqual \"Do It\" \"Do It\" -> 1",
        // the target layer's name
        "Basic.AcquireSuite df135117-c769-11d0-8079-00c04fd7ec47 3",
        "Basic.AcquireSuite bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee 2",
        "Basic.AcquireSuite df135115-c769-11d0-8079-00c04fd7ec47 3",
        "Reference.Make -> r1",
        "Reference.PutProperty r1 'Prpr' 'Nm  '",
        "Reference.PutEnumerated r1 'Lyr ' 'Ordn' 'Trgt'",
        "Control.Get r1 -> d2",
        "Descriptor.HasKey d2 'Nm  ' -> 1",
        "Descriptor.GetType d2 'Nm  ' -> 'TEXT'",
        "Descriptor.GetStringLength d2 'Nm  ' -> 4",
        "Descriptor.GetString d2 'Nm  ' 256 -> \"Head\"",
        "Reference.Free r1",
        "Descriptor.Free d2",
        // the export
        "Basic.AcquireSuite Photoshop Handle Suite for Plug-ins 2",
        "Descriptor.Make -> d3",
        "Handle.New " + std::to_string(objPath.size() + 1) + " -> h4",
        "Handle.SetLock h4 1",
        "Handle.SetLock h4 0",
        "Descriptor.PutAlias d3 'FilR' h4 \"" + objPath + "\\0\"",
        "Control.StringIDToTypeID \"keyEcmaChoice\"",
        "Descriptor.PutInteger d3 keyEcmaChoice 1",
        "Control.StringIDToTypeID \"keyFormatChoice\"",
        "Descriptor.PutInteger d3 keyFormatChoice 0",
        "Control.StringIDToTypeID \"export3DModel\"",
        "Control.Play export3DModel d3 2 -> d5",
        "Descriptor.Free d5",
        "Descriptor.Free d3",
        "Handle.Dispose h4",
    };
    // gtest builds a fresh fixture for each test, so host.calls holds only this run's calls, and
    // ElementsAreArray checks both count and order.
    EXPECT_THAT(host.calls, ElementsAreArray(expected));
}

TEST_F(PluginTest, FailingExportStepEndsTheExportAndFreesEverything) {
    const char* const steps[] = {
        "Descriptor.Make",
        "Handle.New",
        "Handle.SetLock",
        "Descriptor.PutAlias",
        "Control.StringIDToTypeID \"keyEcmaChoice\"",
        "Descriptor.PutInteger",
        "Control.StringIDToTypeID \"keyFormatChoice\"",
        "Control.StringIDToTypeID \"export3DModel\"",
        "Control.Play",
    };
    // Each listed step is failed on its own, one round at a time.
    for (const char* step : steps) {
        // Drops the previous round's fault, and resets exportSeen so that played reflects only
        // this run.
        host.clearFailures();
        host.failCalls(step);
        host.exportSeen = ExportSeen();
        // Calls accumulate across rounds; first marks where this round's calls begin.
        const size_t first = host.calls.size();
        // Photoshop's errors are not the action's: it still ends with 0.
        EXPECT_EQ(run(), kPsNoError) << step;
        const std::vector<std::string> calls = host.callsFrom(first);
        size_t failed = 0;
        // Finds the first call the host logged as failed; the ASSERT_LT below ends the test if the
        // fault was never reached.
        while (failed < calls.size() && calls[failed].find(" -> fail") == std::string::npos)
            ++failed;
        ASSERT_LT(failed, calls.size()) << step;
        // rfind(step, 0) == 0 is a prefix test, so the call that failed must be the targeted one,
        // for example a line starting "Descriptor.PutInteger".
        EXPECT_EQ(calls[failed].rfind(step, 0), 0u) << calls[failed];
        // After the failure only what was made is given back.
        for (size_t i = failed + 1; i < calls.size(); ++i)
            EXPECT_TRUE(calls[i].rfind("Descriptor.Free", 0) == 0 ||
                        calls[i].rfind("Handle.Dispose", 0) == 0 ||
                        calls[i].rfind("Handle.SetLock", 0) == 0)
                << step << ": " << calls[i];
        // No failure may still lead to a played export, and every object made before it must
        // already be released.
        EXPECT_FALSE(host.exportSeen.played) << step;
        EXPECT_EQ(host.liveObjects(), 0) << step;
    }
}

// Each way the name request can fail leaves the name empty, so the entry
// is the project folder and a backslash.
TEST_F(PluginTest, FailedNameRequestGivesAnEmptyName) {
    // Each fault pairs a label, used in failure messages, with a change to the host.
    struct Fault {
        const char* what;
        void (*arrange)(PhotoshopHost&);
    };
    const Fault faults[] = {
        {"no reference", [](PhotoshopHost& h) { h.failCalls("Reference.Make"); }},
        {"property refused", [](PhotoshopHost& h) { h.failCalls("Reference.PutProperty"); }},
        {"enumeration refused", [](PhotoshopHost& h) { h.failCalls("Reference.PutEnumerated"); }},
        {"no target layer", [](PhotoshopHost& h) { h.failCalls("Control.Get"); }},
        {"no name key", [](PhotoshopHost& h) { h.layerHasName = false; }},
        {"name not text", [](PhotoshopHost& h) { h.layerNameType = 'enum'; }},
        {"HasKey fails", [](PhotoshopHost& h) { h.failCalls("Descriptor.HasKey"); }},
        {"GetType fails", [](PhotoshopHost& h) { h.failCalls("Descriptor.GetType"); }},
        {"length fails", [](PhotoshopHost& h) { h.failCalls("Descriptor.GetStringLength"); }},
        {"256 characters", [](PhotoshopHost& h) { h.layerName.assign(256, 'n'); }},
        // The host scribbles into the buffer before it fails.
        {"GetString fails", [](PhotoshopHost& h) { h.failCalls("Descriptor.GetString"); }},
    };
    // Before each fault the host is reset to a text-typed layer named "Head", so only the arranged
    // fault differs between rounds.
    for (const Fault& fault : faults) {
        host.clearFailures();
        host.layerName = "Head";
        host.layerHasName = true;
        host.layerNameType = kPsTypeText;
        fault.arrange(host);
        const size_t first = host.calls.size();
        EXPECT_EQ(run(), kPsNoError) << fault.what;
        // An empty name leaves the export path as the project folder followed directly by ".obj".
        EXPECT_EQ(host.exportSeen.path, kProjectFolder + ".obj") << fault.what;
        // The trailing blank in "GetString " keeps GetStringLength from matching. At 256
        // characters the name must be given up before any GetString call is made.
        if (fault.what == std::string("256 characters")) {
            EXPECT_THAT(host.callsFrom(first), Not(testing::Contains(HasSubstr("GetString "))));
        }
    }
}

TEST_F(PluginTest, NameOfTheFullLengthIsTaken) {
    // 255 characters plus a terminator fill the 256-byte buffer seen in the GetString call, and
    // the name must come through whole.
    host.layerName.assign(255, 'n');
    run();
    EXPECT_EQ(host.exportSeen.path, kProjectFolder + host.layerName + ".obj");
}

} // namespace
