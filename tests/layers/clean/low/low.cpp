/*
 * Gives 42, twice 21, through the header's inline doubling helper.
 */
#include "low/low.h"

int low_value() { return doubled(21); }
