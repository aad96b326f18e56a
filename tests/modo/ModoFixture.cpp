/*
 * Gives each Modo test a scratch folder named after its suite and test, and writes byte strings
 * there as files for the host to load. It also builds .qev pieces: a 32-byte header of four magic
 * bytes and zeros, blocks with a 16-byte head (tag, size, count, extra float) before their
 * payload, and a 16-byte zero end.
 */
#include "ModoFixture.h"

#include "TestFiles.h"

void ModoTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = makeScratchFolder(std::string("modo-") + info->test_suite_name() + "-" + info->name());
    ASSERT_EQ(host.created(), kLxOk);
}

std::string ModoTest::file(const std::string& name, const std::string& bytes) {
    const std::string path = folder + name;
    writeBytes(path, bytes);
    return path;
}

LxResult ModoTest::load(const std::string& bytes) {
    return host.load(file("Sculpt.qev", bytes), scene);
}

void ModoTest::selectTriangle() {
    const LxItemId mesh = scene.addMesh("Head");
    for (int i = 0; i < 3; ++i)
        scene.addPoint(mesh, static_cast<float>(i), 1, 0);
    scene.addPolygon(mesh, {0, 1, 2}, "Default");
    scene.itemSelection = {mesh};
}

std::string qevRawBlock(int32_t tag, int32_t size, int32_t count, const std::string& payload,
                        float extra) {
    return int32Bytes({tag, size, count}) + floatBytes({extra}) + payload;
}

std::string qevBlock(int32_t tag, int32_t count, const std::string& payload, float extra) {
    // The size counts the 16-byte head too, so a 6-byte payload gives 22.
    return qevRawBlock(tag, static_cast<int32_t>(16 + payload.size()), count, payload, extra);
}

std::string qevHeader(const char* magic) {
    // Exactly four bytes are copied, so a magic with an embedded NUL still fills its place.
    return std::string(magic, 4) + std::string(28, '\0');
}

std::string qevEnd() {
    return std::string(16, '\0');
}

std::string qevText(const std::string& text) {
    return text + std::string(1, '\0');
}
