#pragma once

// What the program says about itself: title, version and home page.
inline constexpr const char* kProgramTitle = "Tintel";
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 8;
inline constexpr const char* kVersionText = "1.8";
inline constexpr const char* kHomePageUrl = "https://www.zelmo.org/tintel/";
