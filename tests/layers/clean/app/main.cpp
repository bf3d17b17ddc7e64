/*
 * Exits with status 0 when the upper value is nonzero, else 1.
 */
#include <high/high.h>

int main() { return high_value() == 0; }
