// Fuzz target: one answer line of the SIM card and model commands as their readers take it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "simcard/SimAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ravhelm::simcard;
    std::string_view line(reinterpret_cast<const char*>(data), size);
    (void)parseCpbsLine(line);
    (void)parseCpmsLine(line);
    (void)parseCpbrLine(line);
    if (isCmglLine(line)) (void)parseCmglLine(line);
    if (isCmtLine(line)) (void)parseCmtLine(line);
    (void)parseGetverLine(line);
    (void)modelAccepted(line, "CV7310\rCV73");
    return 0;
}
