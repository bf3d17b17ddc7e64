// Includes of the lower folder in every form the check reads.
#pragma once

#include <low/low.h>
#include "../../low/low.h"
