#include "StoreCommands.h"

namespace handset {

std::string StoreCommands::run(const std::string&, const std::string&, bool& known) {
    (void)m_fs;
    (void)m_sim;
    known = false;
    return {};
}

}  // namespace handset
