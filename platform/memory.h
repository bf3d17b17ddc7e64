// The memory of the machine, for sizing the scratch space that threads of a scan hold at once.
#pragma once

// Bytes of physical memory of the machine, or 0 when the system does not tell.
double PhysicalMemoryBytes();
