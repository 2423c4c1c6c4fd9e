// Text DXF as it arrives from other people.
#include <cstdint>
#include <string>

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::WriteScratch("input.dxf", {reinterpret_cast<const char*>(data), size});
    fuzz::Run(R"({"do": "new"})");
    fuzz::Run(R"({"do": "open", "path": ")" + path + R"("})");
    fuzz::DrawAndWriteOut();
    return 0;
}
