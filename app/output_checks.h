// The check every command makes before its work: an output file must not be one of the
// command's input files, which it would replace.
#pragma once

#include <string>
#include <vector>

#include "platform/output_file.h"

// Refuses an output path that leads to one of the inputs (the same path, a link to it, a hard
// link of it): "The <what> file "<output>" is the <kind> file "<input>": give the <what> a name
// of its own!".
void CheckOutputIsNoInput(const std::string& what, const std::string& output,
                          const std::vector<NamedInput>& inputs);
