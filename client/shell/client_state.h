// The client's module state made fresh in one place, so that start-up and
// every test fixture begin from the same state and a run never sees what an
// earlier one left.
#pragma once

// Disposes the world lists and stops the list manager (its lists, budget and
// reserve start again with the next list), and gives every module of the
// client its state as at program start: the world (without lists; the next
// Create_World_Lists makes them), the region index, the unit lookup and the
// map file; the settings and the map exchange; the map view, its hooks, the
// find, the overview and the loading window; the orders, the checker run,
// the comments, the unit screens and the automatic orders; the main screen.
// The report reader starts afresh with every report it reads.  Not part of
// it: the platform and the toolkit (Toolkit_Init), the list manager's error
// screen, and the wiring of the screens into each other and the main
// screen's command table (Main_Commands_Init), which start-up does after.
void Reset_Client_State();
