/*
 * Translates one SDL key code into a virtual-key code. Letters, digits, F1 to F12 and keypad 1 to
 * 9 map by their offset inside a consecutive range; the other keys come from a fixed table; any
 * other key gives 0.
 */
#include "platform/backend/SdlKeyMap.h"

#include <SDL.h>

#include "platform/win/winuser.h"

namespace backend {

// Letters always map to the upper-case code, whatever the shift state; for example SDLK_c is two
// past SDLK_a, so it gives 'A' + 2 = 'C'.
UINT VirtualKeyFromSdl(int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<UINT>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<UINT>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
  // Keypad 0 lies outside this range, so the switch below maps it on its own.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + static_cast<UINT>(key - SDLK_KP_1);  // VK_NUMPAD1..9
  switch (key) {
    case SDLK_RETURN:
    // Left and right keys, and the two Enter keys, give one code each, so the result cannot tell
    // them apart.
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_KP_0: return 0x60;  // VK_NUMPAD0
    case SDLK_MINUS: return 0xBD;  // VK_OEM_MINUS
    case SDLK_PERIOD: return 0xBE;  // VK_OEM_PERIOD
    case SDLK_COMMA: return 0xBC;  // VK_OEM_COMMA
    case SDLK_EQUALS:
    case SDLK_PLUS: return 0xBB;  // VK_OEM_PLUS
    case SDLK_LEFTBRACKET: return 0xDB;  // VK_OEM_4
    case SDLK_RIGHTBRACKET: return 0xDD;  // VK_OEM_6
    case SDLK_KP_PLUS: return 0x6B;  // VK_ADD
    case SDLK_KP_MINUS: return 0x6D;  // VK_SUBTRACT
    // 0 means the key has no virtual-key code here, as for keys past F12 or unlisted symbols.
    default: return 0;
  }
}

}  // namespace backend
