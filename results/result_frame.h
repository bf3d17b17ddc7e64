// The frame of a result file as a run writes it: one block per trait, each opened by its
// "_trait" line with the trait's number in file order, then the configuration section, then
// the line "Time used: ...". The readers of the sections see a block from inside; the frame
// check finds what they cannot: a lost "_trait" line, whose sections would join the trait
// before it or stand before every trait, and a file cut short after its last trait block.
#pragma once

#include "results/result_lines.h"

// Throws an Error naming the line (or the end of the file) when the frame is damaged: a
// second header line (the file written twice, or two results joined), a section of a trait block
// before the first "_trait" line or twice in one block, a "_trait" line whose number does not
// follow the one before, a trait block after the configuration section, and a file whose last line
// is no "Time used:" line without the whole configuration section before its end (a copy without
// the time line keeps the whole section), a section of a trait block before one that a run
// writes before it (kBlockOrder: a section moved, or two swapped), and a section of the scan of
// pairs or of triplets in a file whose "_General" sentence does not name that scan.
void CheckResultFrame(const ResultLines& lines);
