/*
 * Copies arrays of resbufs into owned chains, built from the last item back, and frees chains node
 * by node.
 */
#include "cad/database/resbuf.h"

#include <utility>

void acutRelRb(resbuf* chain) {
    while (chain) delete std::exchange(chain, chain->rbnext);
}

ResbufPtr MakeResbufChain(const resbuf* items, std::size_t count) {
    ResbufPtr chain;
    while (count > 0) {
        auto* head = new resbuf(items[--count]);
        // Overwrites the link copied from the source item, which the new chain must not follow.
        head->rbnext = chain.release();
        chain.reset(head);
    }
    return chain;
}
