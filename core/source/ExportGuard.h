// Every export runs its body through guardedExport: nothing may unwind into
// Ardune, so any exception becomes the export's refusal result.
#pragma once

template <typename Body> float guardedExport(float refusal, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return refusal;
    }
}
