// SampleMaker.h - builds a handset folder (store files included) from a readable description.
#pragma once

#include <string>

namespace handset {

// Empty on success, else the reason.
std::string makeSample(const std::string& descriptionFile, const std::string& outputFolder);

}  // namespace handset
