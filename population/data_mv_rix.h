// A RIX population with trait groups: the trait-group wrapper around a loaded data_RIX or
// data_RIX4, which has already turned its strains into individuals. It behaves exactly as the
// wrapper of any other population.
#pragma once

#include <memory>
#include <string>

#include "population/data_mv.h"

class data_MV_RIX : public data_MV {
 public:
  data_MV_RIX(std::unique_ptr<data> wrapped, const InputFile& data_file);
  data_MV_RIX(std::unique_ptr<data> wrapped, const std::string& map_path,
              const std::string& data_path);
  ~data_MV_RIX() override;
};
