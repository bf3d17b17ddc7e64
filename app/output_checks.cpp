// The check that an output file is none of the inputs.
#include "app/output_checks.h"

#include "numerics/error.h"
#include "platform/output_file.h"

void CheckOutputIsNoInput(const std::string& what, const std::string& output,
                          const std::vector<NamedInput>& inputs) {
  for (const NamedInput& input : inputs) {
    if (SameTarget(output, input.path)) {
      throw Error("The " + what + " file \"" + output + "\" is the " + input.kind + " file \"" +
                  input.path + "\": give the " + what + " a name of its own!");
    }
  }
}
