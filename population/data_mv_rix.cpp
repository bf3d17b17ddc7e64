// The trait-group wrapper of RIX populations.
#include "population/data_mv_rix.h"

// Both constructors pass the wrapped population and data file straight to data_MV, which takes
// ownership and reads the trait groups; nothing is added for RIX.
data_MV_RIX::data_MV_RIX(std::unique_ptr<data> wrapped, const InputFile& data_file)
    : data_MV(std::move(wrapped), data_file) {}

data_MV_RIX::data_MV_RIX(std::unique_ptr<data> wrapped, const std::string& map_path,
                         const std::string& data_path)
    : data_MV(std::move(wrapped), map_path, data_path) {}

data_MV_RIX::~data_MV_RIX() = default;
