// The application icon: the ICO file res/app_icon.ico, built into the program
// as one constant (generated from the file at build time). It is the main
// window's icon, the program file's icon group DEFAULT_ICON and the content
// of the icon file the installation writes.
#pragma once

#include <cstddef>

#include "win/handles.h"

constexpr size_t kAppIconSize = 26622;
extern const unsigned char kAppIcon[kAppIconSize];

// Its one image, 80 x 80 at 32 bits per pixel: the bitmap header, the colour
// pixels and the mask, as CreateIconFromResourceEx and the icon resource take
// them.
constexpr size_t kAppIconImageOffset = 22;
constexpr size_t kAppIconImageSize = 26600;
static_assert(kAppIconImageOffset + kAppIconImageSize == kAppIconSize);

// The application icon drawn at width x height (its alpha channel kept), for
// the window's large and small icon. Empty on failure.
handles::UniqueIcon CreateAppIcon(int width, int height);
