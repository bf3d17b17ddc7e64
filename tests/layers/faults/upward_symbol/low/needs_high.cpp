// Declares the upper folder's function itself, so no include shows the dependency.
int high_value();

int low_needs_high() { return high_value(); }
