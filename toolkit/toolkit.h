// The whole toolkit in one include, and its start-up.
#pragma once

#include "toolkit/batch.h"
#include "toolkit/boxes.h"
#include "toolkit/colors.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/explode.h"
#include "toolkit/forms.h"
#include "toolkit/palette.h"
#include "toolkit/picker.h"
#include "toolkit/screen.h"
#include "toolkit/splash.h"
#include "toolkit/windows.h"

// Fresh state of every toolkit module: the screen (rows from the backend
// when 0), colours of the colour set, empty window, splash, mouse and form
// stacks, explode slots, palette state.  Start-up calls it once; tests call
// it before each case.
void Toolkit_Init(int rows = 0, bool mono = false);
