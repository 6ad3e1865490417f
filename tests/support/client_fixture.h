// The client as the tests start it: a headless screen as the backend, the
// clock under the test's hand, the country settings of the C locale, a fresh
// toolkit without the explode animation, and the client's module state as
// start-up makes it (Reset_Client_State).  Every fixture of the client
// starts and ends through here.
#pragma once

#include <memory>

#include "client/shell/client_state.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/country.h"
#include "platform/headless.h"
#include "toolkit/toolkit.h"

// Installs a headless screen of the given rows and makes toolkit and client
// state fresh; the world has no lists yet (Create_World_Lists makes them).
// Returns the screen, which the backend owns.
inline platform::Headless_Backend* Start_Headless_Client(int rows = 50) {
  auto b = std::make_unique<platform::Headless_Backend>(rows);
  platform::Headless_Backend* screen = b.get();
  platform::Install_Backend(std::move(b));
  platform::Use_Manual_Clock(true);
  platform::Set_Country_Settings(platform::Country{});
  Toolkit_Init(rows, false);
  Explode.enabled = false;
  Reset_Client_State();
  return screen;
}

// Gives back what Start_Headless_Client took: the client state (the world
// lists go with it), the real clock, the backend.
inline void Stop_Headless_Client() {
  Reset_Client_State();
  platform::Use_Manual_Clock(false);
  platform::Remove_Backend();
}
