// Parses and renders any text as a report. Every node must know its parent, and the HTML must be
// the same whether or not the tree is kept.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "kvutil/markup/KvtParser.h"
#include "kvutil/markup/TreeHtml.h"
#include "kvutil/platform/Unicode.h"

namespace {

void CheckParents(const CKvtNode& root) {
    for (std::vector<const CKvtNode*> pending{&root}; !pending.empty();) {
        const CKvtNode* node = pending.back();
        pending.pop_back();
        for (const auto& child : node->Children()) {
            if (child->Parent() != node) std::abort();
            pending.push_back(child.get());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text =
        Korva::Platform::FromUtf8({reinterpret_cast<const char*>(data), size});
    std::wistringstream in(text);
    CKvtTree tree;
    try {
        ParseKvtString(in, tree.Root());
        if (Korva::KvtToHtml2(text) != HtmlFromKvtTree(tree)) std::abort();
    } catch (const std::invalid_argument&) {
        // A width or a span that is no number. What was built up to there must still be sound.
    } catch (const std::out_of_range&) {
        // The same for a number that is too large and for an unknown alignment.
    }
    CheckParents(*tree.Root());
    HtmlFromKvtTree(tree);
    return 0;
}
