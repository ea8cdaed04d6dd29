#pragma once
// The pieces every menu screen shares: the double-line frame, the wait for a key, the
// "Incorrect Entry" notice, typing an item's number, and moving a choice marker.

#include <string>

#include "menus/menu_context.h"

namespace terno {

// A double-line box on columns 2 to 79 of rows 1 to 25; hides the text cursor. The bottom line
// is written without ending the line, so the screen never scrolls.
void drawMenuFrame(MenuContext& menu);

// Polls until a key comes, stores it in lastKey and returns it. Sleeps between polls.
std::string waitMenuKey(MenuContext& menu);

}  // namespace terno
