// The time that the packaged DXF library takes merely to read a file: every group parsed and handed to an adapter
// that keeps nothing. scripts/bench compares opening the same file in the module with it.
//
//     dxflib_read FILE      prints the best of three readings, in seconds of processor time
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dxflib_read FILE\n");
        return 2;
    }
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        DL_CreationAdapter adapter;
        DL_Dxf dxf;
        const std::clock_t start = std::clock();
        if (!dxf.in(argv[1], &adapter)) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    std::printf("%.6f\n", best);
    return 0;
}
