// UnsolicitedFilter.cpp - placeholder of the new-SMS report: takes no line yet. The new-SMS
// work replaces this function with the "+CMT:" header/body report.
#include "UnsolicitedFilter.h"

namespace ravhelm {

bool filterUnsolicited(CLinkSession&, const std::string&) { return false; }

}  // namespace ravhelm
