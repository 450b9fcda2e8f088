#pragma once

#include <exception>

// Runs one step; a step that fails is skipped and the caller goes on.
template <class Step> void SkipOnFailure(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    } catch (...) {
    }
}
