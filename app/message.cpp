#include "app/message.h"

#include "product/product.h"
#include "win/message_text.h"

void Tell(const std::wstring& message, UINT icon) {
    MessageBoxW(nullptr, win::MessageBoxText(message).c_str(), product::kWindowTitle, MB_OK | icon);
}
