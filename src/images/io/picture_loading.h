// Lets dialogs, buttons and menus show pictures of any of the program's image formats.
#pragma once

namespace quorin {

void install_picture_loader();  // once, at start-up

}  // namespace quorin
