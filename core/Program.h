#pragma once

// What the program says about itself: title, version and home page. CMake
// writes them from project() into the generated header.
#include "core/ProgramInfo.h"
