#pragma once

#include "corestone/CorestoneExport.h"

#include <cstdint>

class QKeyEvent;

namespace UI::grid {

// Key codes with which grids and their editors tell keys apart, in the values derived grids
// know from the window system.
enum : std::uint32_t {
    VK_LBUTTON = 0x01,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F2 = 0x71,
    VK_F6 = 0x75,
    VK_F7 = 0x76,
    VK_F8 = 0x77,
    VK_F9 = 0x78,
};

// The first key handed to OnEditCell is either a typed character (its UTF-16 code) or a key
// that started editing. Page and arrow keys share their codes with the characters space to
// '(', so as starting keys they carry this bit; VK_LBUTTON, VK_BACK, VK_TAB and VK_RETURN are
// no printable characters and go as they are. 0 opens the editor with an empty text.
constexpr std::uint32_t GV_KEYSTART = 0x10000;
constexpr std::uint32_t editStartKey(std::uint32_t vk) { return vk >= VK_PRIOR && vk <= VK_DOWN ? (vk | GV_KEYSTART) : vk; }

// The key code of a Qt key event (0 for keys without one here; letters and digits give
// their upper-case character, as virtual keys do).
CORESTONE_EXPORT std::uint32_t virtualKeyOf(const QKeyEvent* event);

} // namespace UI::grid
