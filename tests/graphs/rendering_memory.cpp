// The graph tests render as `coravel plot` does, each test program run for a few tests and ended:
// the memory freed by one rendering serves the next (KeepRenderingMemory), as in the command.
#include <gtest/gtest.h>

#include "graphs/scene_picture.h"

namespace {

class RenderingMemory : public ::testing::Environment {
 public:
  void SetUp() override { KeepRenderingMemory(); }
};

const ::testing::Environment* const kRenderingMemory =
    ::testing::AddGlobalTestEnvironment(new RenderingMemory);

}  // namespace
