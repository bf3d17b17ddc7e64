/*
 * Gives 85: low_value() is 42, doubled to 84, plus the one-character length of "1".
 */
#include "high/high.h"

#include <string>

#include "high/sub/detail.hpp"

int high_value() { return doubled(low_value()) + static_cast<int>(std::to_string(1).size()); }
