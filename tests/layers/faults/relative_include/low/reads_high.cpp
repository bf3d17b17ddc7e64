/*
 * A lower-folder source reaching the upper header by a parent-relative path; it returns 0.
 */
#include "../high/high.h"

int low_reads_high() { return 0; }
