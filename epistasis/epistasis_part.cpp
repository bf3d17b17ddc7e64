// The epistasis interface: its destructor (the bodies of its operations belong to MCIM_I).
#include "epistasis/epistasis_part.h"

EpistasisPart::~EpistasisPart() = default;
