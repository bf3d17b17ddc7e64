// The upper folder's value, built on the lower one.
#pragma once

#include "low/low.h"

int high_value();
