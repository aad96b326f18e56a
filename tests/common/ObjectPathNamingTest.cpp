// The object path namer's naming, over a table of existing files.
#include "ObjectPathNaming.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Case {
    const char* project;
    const char* object;
    std::set<std::string> files; // existing regular files
    const char* expected;
};

TEST(ObjectPathNaming, TheFirstFreeNameInTheProject) {
    const Case cases[] = {
        {"C:\\Proj\\", "D:\\Tmp\\Sphere.obj", {}, "C:\\Proj\\Sphere"},
        {"C:\\Proj\\", "D:\\Tmp\\Sphere.obj", {"C:\\Proj\\Sphere.adt"}, "C:\\Proj\\Sphere1"},
        {"C:\\Proj\\",
         "D:\\Tmp\\Sphere.obj",
         {"C:\\Proj\\Sphere.adt", "C:\\Proj\\Sphere1.adt"},
         "C:\\Proj\\Sphere2"},
        {"C:\\Proj\\", "Sphere9.obj", {"C:\\Proj\\Sphere9.adt"}, "C:\\Proj\\Sphere10"},
        {"C:\\Proj\\",
         "Sphere9.obj",
         {"C:\\Proj\\Sphere9.adt", "C:\\Proj\\Sphere10.adt"},
         "C:\\Proj\\Sphere11"},
        {"C:\\Proj\\", "Head007", {"C:\\Proj\\Head007.adt"}, "C:\\Proj\\Head8"},
        {"C:\\Proj\\", "D:/Tmp/Sphere", {}, "C:\\Proj\\Sphere"},
        {"C:\\Proj\\", "D:\\Tmp\\my.head.obj", {}, "C:\\Proj\\my.head"},
        {"C:\\Proj\\", "my.head.obj", {"C:\\Proj\\my.head.adt"}, "C:\\Proj\\my.head1"},
        // The number is 64-bit: no wrap past the 32-bit range.
        {"C:\\Proj\\",
         "Sphere2147483647",
         {"C:\\Proj\\Sphere2147483647.adt"},
         "C:\\Proj\\Sphere2147483648"},
        {"C:\\Proj\\",
         "Sphere4294967295",
         {"C:\\Proj\\Sphere4294967295.adt"},
         "C:\\Proj\\Sphere4294967296"},
        // Too many digits for a number: they stay part of the name.
        {"C:\\P\\",
         "S1234567890123456789",
         {"C:\\P\\S1234567890123456789.adt"},
         "C:\\P\\S12345678901234567891"},
        // A drive or a UNC start is kept: the name was checked there.
        {"E:\\Work\\", "Sphere.obj", {}, "E:\\Work\\Sphere"},
        {"E:\\Work\\", "Sphere.obj", {"E:\\Work\\Sphere.adt"}, "E:\\Work\\Sphere1"},
        {"e:/work/", "Sphere.obj", {}, "e:/work/Sphere"},
        {"\\\\server\\share\\Proj\\",
         "Sphere.obj",
         {"\\\\server\\share\\Proj\\Sphere.adt"},
         "\\\\server\\share\\Proj\\Sphere1"},
        // Without one the path is put on C:.
        {"\\Work\\", "Sphere.obj", {}, "C:\\Work\\Sphere"},
        {"Work\\Proj\\", "Sphere.obj", {}, "C:\\Proj\\Sphere"},
        // Nothing read: the result is still written.
        {"", "", {}, "C:"},
        {"C:\\Proj\\", "D:\\Tmp\\", {}, "C:\\Proj\\"},
    };
    for (const Case& c : cases) {
        const RegularFileTest isFile = [&](const TextString& path) {
            return path.text() && c.files.count(path.text()) > 0;
        };
        const TextString result = nameObjectPath(c.project, c.object, isFile);
        EXPECT_STREQ(result.text(), c.expected) << c.project << " + " << c.object;
    }
}

TEST(ObjectPathNaming, AFreePathIsLeftAsItIs) {
    const RegularFileTest none = [](const TextString&) { return false; };
    TextString path = "C:\\Proj\\Head007.adt";
    makeUniqueNumberedPath(path, none);
    EXPECT_STREQ(path.text(), "C:\\Proj\\Head007.adt");
    // A dot in a folder is no extension.
    path = "C:\\my.proj\\Sphere";
    const RegularFileTest taken = [](const TextString& p) {
        return std::string(p.text()) == "C:\\my.proj\\Sphere";
    };
    makeUniqueNumberedPath(path, taken);
    EXPECT_STREQ(path.text(), "C:\\my.proj\\Sphere1");
}

} // namespace
