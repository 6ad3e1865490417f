// Orders the client writes for the player: the automatic delivery, which
// fulfils the requests ";AG n item" of own units with GIB orders of other own
// units of the same region (marked ";AGC"), and the client commands, comments
// of units that begin with '$' ($SCOUT keeps a unit exploring).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/store/pstring.h"

// One request of the delivery.  The request list of a region is sorted by the
// item code; Seq, the reading order, keeps the requests of one item kind in
// the order they were written (the sorted list would put equal keys in front
// of each other).
struct TRequest {
  PString<20> Requester;  // a unit number in decimal, or "TEMP " and a number
  int32_t Amount = 0;
  uint8_t Item = 0;  // code of Item_Table
  int32_t Seq = 0;
};

// What $SCOUT sees of the map around a unit: terrain and status of each known
// coordinate as a cell state (-1 ocean, 1 known only as neighbour, 2 known
// with details).
struct TScout_Map {
  std::unordered_map<uint32_t, int8_t> state;
  void Build();  // from every region of LRegion (buffer and position kept)
  int8_t At(int x, int y) const;  // 0 when no region is there
};

struct TAuto_Orders {
  // Draws one of `count` equally near targets (0 .. count - 1); a random
  // draw when empty.
  std::function<int(int count)> pick;
  // The lines written to the log window of the client commands, in order.
  std::vector<std::string> log;
  int log_row = 6;  // the row of the log window the next line goes to
  // The map a run of the client commands built once for all its scouts.
  const TScout_Map* scout_map = nullptr;
};

extern TAuto_Orders Auto_Orders;

// Fresh state (random draw, empty log).
void Auto_Orders_Init();

// Directions of $SCOUT.
enum : uint8_t { Dir_North = 0, Dir_South = 1, Dir_West = 2, Dir_East = 3, Dir_None = 4 };
// "Norden", "Sueden", "Westen", "Osten", "unbekannt".
std::string_view Direction_Name(uint8_t dir);

// The delivery ("a"): removes the generated orders of the last run, then in
// every region with own persons gives each request from the stock of the own
// units in list order and lists what could not be done.  With delete_only
// ("A") it only removes the generated orders.
void Auto_Generation(bool delete_only);

// The client commands (Ctrl-E): runs the '$' comment of every unit in one
// log window.
void Client_Commands();

// $SCOUT for the unit in the unit buffer (its unit list of the region buffer
// positioned on it): explores while it has 30 silver a person, works (or
// entertains) below that, does nothing below 20.  The parameter's first
// character ('n', 's', 'w', 'o') asks for a direction.
void Scout(std::string_view parameter);

// The first step towards the nearest unexplored position around (x, y)
// (unknown or known only as neighbour, no ocean on the way, at most 10
// steps), preferably in the wanted direction; Dir_None when there is none.
uint8_t Scout_Direction(int16_t x, int16_t y, uint8_t wanted);

// Puts a mark in front of the comment of the unit in the unit buffer (the
// current comment record when it is the unit's, else the unit's first one),
// so that a client command is not run again until the mark is removed.
void Mark_Comment(std::string_view mark);
