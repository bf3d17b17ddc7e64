// The lower folder's value, and an inline helper whose instances both libraries hold.
#pragma once

int low_value();
inline int doubled(int x) { return 2 * x; }
