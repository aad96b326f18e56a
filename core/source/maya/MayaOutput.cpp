#include "MayaOutput.h"

#include <cstring>

MayaOutput::MayaOutput(AtomicFileWriter& file, size_t blockBytes)
    : file_(file), capacity_(blockBytes < 4096 ? 4096 : blockBytes),
      buffer_(new char[capacity_ + slack]) {}

void MayaOutput::bytes(const char* data, size_t size) {
    if (used_ + size <= capacity_) {
        memcpy(buffer_.get() + used_, data, size);
        used_ += size;
        return;
    }
    // Large kept runs of the scene go straight to the file.
    flush();
    file_.write(data, size);
}

bool MayaOutput::flush() {
    if (used_ > 0)
        file_.write(buffer_.get(), used_);
    used_ = 0;
    return !file_.failed();
}

char* putFixed5(char* p, float value) {
    // 1e38 with five decimals is under 48 characters; NaN and infinity are
    // shorter still.
    return std::to_chars(p, p + 64, static_cast<double>(value), std::chars_format::fixed, 5).ptr;
}
