// The trade screen: the luxury goods the region in the region buffer sells
// and buys with their prices, and for a chosen good and quantity what buying
// or selling it would cost or yield while the price moves with every step.
// Reports before version 5.0 move the price in steps of a hundredth of the
// peasants (model A); later ones by a quarter of the base value per
// stable-price quantity (model B).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The base value of a luxury good (item codes 50 to 56); 0 for any other.
int Luxury_Base_Value(uint8_t code);

// The lines of the trade list of the region in the region buffer: for a
// region of the current report one line per price line of its LObjekte (the
// good centred in 16, then the region's buying price after 6 blanks, or its
// selling price after 23), for older information the good it offered; then,
// when the region has peasants, an empty line and the stable-price quantity.
std::vector<std::string> Trade_Lines();

// What n goods cost or yield, and the price the model ends on.
struct TTrade_Result {
  int64_t total = 0;
  int64_t price = 0;
};

// Model A: the price rises by p0 (buying) or falls by the base value, never
// below it (selling), after every peasants div 100 goods.  A region of fewer
// than 100 peasants moves the price after every good.
TTrade_Result Trade_Model_A(bool buying, int64_t p0, int64_t n, int64_t peasants, int base_value);
// Model B: the price factor p0 / base value changes by 0.25 / stable
// quantity per good; each good costs the base value times the factor,
// rounded.  A price never falls below 0.  The stable quantity must be above
// 0.
TTrade_Result Trade_Model_B(bool buying, int64_t p0, int64_t n, int stable_quantity, int base_value);

// Asks for the quantity of the good of a selected list line and shows what
// buying or selling it would come to.  Lines that name no good do nothing.
void Trade_Calculation(std::string_view line);

// "h", "H" and the "Handel" button: the whole screen, for regions of status
// above 0.
void Show_Trade();
