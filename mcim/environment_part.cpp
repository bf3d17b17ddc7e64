// The environment interface of the models with QTL-by-environment effects.
#include "mcim/environment_part.h"

EnvironmentPart::~EnvironmentPart() = default;
