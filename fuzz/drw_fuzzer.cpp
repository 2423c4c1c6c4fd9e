// The host's own container, sealed around the fuzzer's bytes so that they reach the object data past the checksum.
#include <cstdint>
#include <string>

#include "cad/files/drw_file.h"
#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::WriteScratch("input.drw", SealDrw(contents));
    fuzz::Run(R"({"do": "new"})");
    fuzz::Run(R"({"do": "open", "path": ")" + path + R"("})");
    fuzz::DrawAndWriteOut();
    return 0;
}
