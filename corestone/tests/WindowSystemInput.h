#pragma once

#include <QPoint>

// Pointer input made by the X server itself (XTEST), so it goes to whichever window the server
// finds under the pointer, as a user's mouse would; Qt's own test events pick their window.
namespace windowinput {

// True on the xcb platform when the server offers XTEST.
bool available();

// Moves the pointer to a point in global (root window) coordinates.
void moveTo(QPoint global);

// Presses and releases the left button `count` times in quick succession.
void click(int count = 1);

} // namespace windowinput
