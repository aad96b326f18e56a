#include "MayaOutput.h"

#include <cstring>

MayaOutput::MayaOutput(AtomicFileWriter& file) : file_(file), buffer_(new char[capacity + slack]) {}

void MayaOutput::bytes(const char* data, size_t size) {
    if (used_ + size <= capacity) {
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
