// Where the tree operations get and put their pages: a file (NsxFile.h) or,
// in tests, memory. The tree never sees offsets, locks or the header page.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/table/index/nsx/NsxLayout.h"
#include "platform/table/index/nsx/NsxNode.h"

namespace xb::nsx {

class PageStore {
 public:
  virtual ~PageStore() = default;
  // The kPageSize bytes of the page at `address`. Fails with Corrupt when
  // the address cannot name a page of the file (zero, misaligned, past its
  // end, the header page), or IoError.
  virtual Status read(uint32_t address, char* page) = 0;
  // read() without the copy where the store keeps the page: *page points
  // at its bytes (or at *scratch, read into), valid until the next call.
  virtual Status view(uint32_t address, Page* scratch, const char** page) {
    *page = scratch->data();
    return read(address, scratch->data());
  }
  // The page at `address` decoded in format `f` against `prev`
  // (decodeNode()), as read() would read it now. A store that keeps pages
  // may keep their nodes too and hand out the same one again while the
  // page is unchanged: the node is never changed once handed out. Fails
  // as read() and decodeNode().
  virtual Status decode(uint32_t address, KeyFormat f, std::string_view prev,
                        std::shared_ptr<const Node>* out) {
    Page page;
    Status s = read(address, page.data());
    if (!s) return s;
    auto node = std::make_shared<Node>();
    s = decodeNode(page.data(), f, prev, node.get());
    if (s) *out = std::move(node);
    return s;
  }
  // decode() for a page about to change (an insert's leaf), whose node
  // would go with its bytes: *kept is the node the store keeps already,
  // else null and the page is decoded into *scratch, kept nowhere.
  // *held tells whether the page was at hand before (kept, or written in
  // the change begun), not read for this call. Fails as decode().
  virtual Status decodeUnkept(uint32_t address, KeyFormat f, std::string_view prev, Node* scratch,
                              std::shared_ptr<const Node>* kept, bool* held) {
    kept->reset();
    *held = false;
    Page page;
    Status s = read(address, page.data());
    return s ? decodeNode(page.data(), f, prev, scratch) : s;
  }
  virtual Status write(uint32_t address, const char* page) = 0;
  // A node to fill for writeDecoded(): one the store let go of and nobody
  // holds, its buffers kept, or a new one.
  virtual std::shared_ptr<Node> spareNode() { return std::make_shared<Node>(); }
  // write() of a page whose node is known: `node` is what decode() of the
  // page gives in format `f` against `prev`. A store that keeps nodes may
  // keep this one instead of decoding the page at the next visit.
  virtual Status writeDecoded(uint32_t address, const char* page, KeyFormat f, std::string_view prev,
                              std::shared_ptr<Node> node) {
    (void)f;
    (void)prev;
    (void)node;
    return write(address, page);
  }
  // A page to write next: the head of the free chain or a new one.
  virtual Status allocate(uint32_t* address) = 0;
  // Puts the page at the head of the free chain.
  virtual Status release(uint32_t address) = 0;
  // A hint from a pass over a range (a count, a walk) that it reads the
  // pages at `addresses` next, in that order (`backward`: the reverse). A
  // store on a file may read some of them at once, side by side pages in
  // one read; when the page needed first is at hand it reads nothing, so a
  // pass may hint before every page it reads.
  virtual void prefetch(std::span<const uint32_t> addresses, bool backward = false) {
    (void)addresses;
    (void)backward;
  }
};

}  // namespace xb::nsx
