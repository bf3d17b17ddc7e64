// The check that an output file is none of the inputs.
#include "app/output_checks.h"

#include "numerics/error.h"
#include "platform/output_file.h"

void CheckOutputIsNoInput(const std::string& what, const std::string& output,
                          const std::vector<NamedInput>& inputs) {
  if (const NamedInput* input = InputAtTarget(output, inputs)) {
    throw Error("The " + what + " file \"" + output + "\" is the " + input->kind + " file \"" +
                input->path + "\": give the " + what + " a name of its own!");
  }
}
