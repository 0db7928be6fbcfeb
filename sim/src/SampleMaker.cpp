#include "SampleMaker.h"

namespace handset {

std::string makeSample(const std::string&, const std::string&) { return "not built yet"; }

}  // namespace handset
