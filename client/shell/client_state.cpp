/*
 * Puts the client's global state back to its starting values in one straight sequence. Plain
 * records are overwritten with default-constructed ones, while modules with more to do are reset
 * through their own init or clear functions.
 */
#include "client/shell/client_state.h"

#include "client/orders/autoorders.h"
#include "client/orders/checkrun.h"
#include "client/orders/comments.h"
#include "client/orders/ordersfile.h"
#include "client/orders/rescue.h"
#include "client/orders/unitlist.h"
#include "client/settings/config.h"
#include "client/settings/mapexchange.h"
#include "client/shell/mainscreen.h"
#include "client/store/heapmana.h"
#include "client/store/mapfile.h"
#include "client/store/regionindex.h"
#include "client/store/unitsearch.h"
#include "client/store/world.h"
#include "client/views/find.h"
#include "client/views/loading.h"
#include "client/views/map.h"
#include "client/views/navigation.h"
#include "client/views/overview.h"

void Reset_Client_State() {
  // The store.
  Dispose_World_Lists();
  // Must follow the disposal above: World holds the pointers to the lists, LRegion among them, and
  // a fresh value put there first would lose the way to them.
  World = TWorld{};
  HeapMana_Stop();
  Index_Clear();
  Unit_Lookup = TUnit_Lookup{};
  Map_File = TMap_File{};
  // The settings.
  Settings = TSettings{};
  Map_Exchange_Init();
  // The views.
  Map_View_Init(false);
  Map_Hooks = TMap_Hooks{};
  Find_State = TFind{};
  Overview_Init();
  Loading = TLoading{};
  // The orders.
  Orders_Init();
  Checkrun_Init();
  Comments_Init();
  Rescue_Init();
  Unit_List_Init();
  Auto_Orders_Init();
  // The shell.
  Main_Screen = TMain_Screen{};
}
