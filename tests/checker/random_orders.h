// Random orders files for the robustness tests of the checker.
#pragma once

#include <random>
#include <string>

namespace orakel_test {

// Input made of the game's words, numbers, quotes, comments, control bytes
// and arbitrary bytes, so that most paths of the order checks are reached.
std::string random_orders(std::mt19937 &rng);

}  // namespace orakel_test
