// The application icon: the ICO file res/app_icon.ico, built into the
// program file once, as its icon group DEFAULT_ICON (one 80 x 80 image at
// 32 bits per pixel). It is the main window's icon and the content of the
// icon file the installation writes.
#pragma once

#include <cstddef>
#include <string>

#include "win/handles.h"

// The ICO file: ICONDIR and one ICONDIRENTRY, then the image (the bitmap
// header, the colour pixels and the mask, as the RT_ICON resource holds it).
constexpr size_t kAppIconHeaderSize = 22;
constexpr size_t kAppIconSize = 26622;
constexpr size_t kAppIconImageSize = kAppIconSize - kAppIconHeaderSize;

// The icon as an ICO file (its bytes), byte for byte res/app_icon.ico, put together from
// the program file's icon group and its image. Empty when the resources
// cannot be read.
std::string AppIconFile();

// The application icon drawn at width x height (its alpha channel kept), for
// the window's large and small icon. Empty on failure.
handles::UniqueIcon CreateAppIcon(int width, int height);
