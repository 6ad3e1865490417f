// The backend in use.
#include "platform/backend.h"

#include <memory>

#include "platform/headless.h"

namespace platform {

namespace {
std::unique_ptr<Backend>& Installed() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

Backend& Screen() {
  auto& b = Installed();
  if (!b) b = std::make_unique<Headless_Backend>();
  return *b;
}

bool Has_Backend() { return Installed() != nullptr; }

void Install_Backend(std::unique_ptr<Backend> backend) {
  // The old backend is destroyed before the new one takes its place.
  Installed().reset();
  Installed() = std::move(backend);
}

// A later call of Screen() starts again with a new headless backend, not the removed one.
void Remove_Backend() { Installed().reset(); }

}  // namespace platform
