#include <cstring>

#include "platform/backend/Backend.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Sdl2Backend.h"

namespace backend {

std::unique_ptr<Backend> CreateBackend(const char* requested) {
  if (requested && std::strcmp(requested, "headless") == 0) return std::make_unique<HeadlessBackend>();
  if (auto sdl = Sdl2Backend::Open()) return sdl;
  // Nothing can be shown. The program asks for the monitor count before its first window and tells
  // its user; a window made anyway lives in memory rather than crashing.
  return std::make_unique<HeadlessBackend>(false);
}

}  // namespace backend
