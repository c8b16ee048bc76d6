#include "win/app_icon.h"

handles::UniqueIcon CreateAppIcon(int width, int height) {
    // An icon resource's image has the layout of the ICO file's image.
    auto* image = const_cast<BYTE*>(kAppIcon + kAppIconImageOffset);
    return handles::UniqueIcon(
        CreateIconFromResourceEx(image, kAppIconImageSize, TRUE, 0x00030000, width, height, LR_DEFAULTCOLOR));
}
