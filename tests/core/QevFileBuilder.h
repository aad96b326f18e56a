// Builds binary mesh files byte by byte for tests, including blocks that no
// honest writer would make (wrong sizes and counts, no end block).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace qevfile {
constexpr int32_t END = 0;
constexpr int32_t OBJECT_NAME = 1;
constexpr int32_t VERTICES = 10001;
constexpr int32_t FACES = 20001;
constexpr int32_t FACES_B = 20002;
constexpr int32_t TRIANGLES = 20003;
constexpr int32_t UVS = 25001;
constexpr int32_t UVS_B = 25002;
constexpr int32_t POLYGROUPS = 40001;
constexpr int32_t TEXTURE_MAP = 45001;
constexpr int32_t DISPLACEMENT_MAP = 55001;

// Flag bits of the two directions.
constexpr uint32_t IMPORT_FLIP_X = 1u << 0, IMPORT_FLIP_Y = 1u << 1, IMPORT_FLIP_Z = 1u << 2;
constexpr uint32_t EXPORT_FLIP_X = 1u << 3, EXPORT_FLIP_Y = 1u << 4, EXPORT_FLIP_Z = 1u << 5;
constexpr uint32_t IMPORT_SWITCH_YZ = 1u << 6, EXPORT_SWITCH_YZ = 1u << 7;
} // namespace qevfile

std::string int32Bytes(std::initializer_list<int32_t> values);
std::string floatBytes(std::initializer_list<float> values);

class QevFileBuilder {
  public:
    // The 32-byte header: magic then zero bytes.
    explicit QevFileBuilder(const char* magic = "Qevb");

    // A block as the common writer makes it: size rounded to 4, zero pad.
    QevFileBuilder& block(int32_t tag, int32_t count, const std::string& payload);
    // A block with exactly the given size field; the payload is written as
    // given (shorter or longer than size says).
    QevFileBuilder& rawBlock(int32_t tag, int32_t size, int32_t count, const std::string& payload);
    QevFileBuilder& end();
    QevFileBuilder& bytes(const std::string& raw);

    // Offset at which the next block starts.
    size_t size() const { return bytes_.size(); }
    const std::string& str() const { return bytes_; }

  private:
    std::string bytes_;
};
