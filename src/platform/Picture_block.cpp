#include "platform/Picture_block.h"

#include <sys/mman.h>

#include <cstdlib>
#include <limits>

namespace {

// From this many bytes on the block lies in memory the kernel may map in huge pages.
constexpr std::size_t kHugePage = 2u << 20;

void FreeBlockMemory(std::uint8_t* data) { std::free(data); }

std::shared_ptr<std::uint8_t> NewBlock(std::size_t bytes)
{
    if (bytes < kHugePage) {
        auto* data = static_cast<std::uint8_t*>(std::malloc(bytes));
        return data ? std::shared_ptr<std::uint8_t>(data, FreeBlockMemory) : nullptr;
    }
    if (bytes > std::numeric_limits<std::size_t>::max() - kHugePage) return nullptr;
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    auto* data = static_cast<std::uint8_t*>(std::aligned_alloc(kHugePage, rounded));
    if (!data) return nullptr;
#ifdef MADV_HUGEPAGE
    ::madvise(data, rounded, MADV_HUGEPAGE);
#endif
    return std::shared_ptr<std::uint8_t>(data, FreeBlockMemory);
}

// The cleanup of a picture laid out in a block: it lets go of its share of the block.
void ReleaseShare(void* share) { delete static_cast<std::shared_ptr<std::uint8_t>*>(share); }

}  // namespace

QImage PictureBlock::Picture(int width, int height, const QImage& replaced, std::size_t ahead)
{
    if (width <= 0 || height <= 0) return QImage();
    const std::size_t bpl = std::size_t(width) * 4;
    if (std::size_t(height) > std::numeric_limits<std::size_t>::max() / bpl ||
        bpl > std::size_t(std::numeric_limits<qsizetype>::max()))
        return QImage();
    const std::size_t bytes = bpl * std::size_t(height);
    // The block's shares: the block's own, and the replaced picture's when that is laid out in it
    // and shared with no other picture.
    const bool replacedShows = block_ && !replaced.isNull() && replaced.constBits() == block_.get() &&
                               replaced.isDetached();
    const bool reuse = block_ && block_.use_count() == (replacedShows ? 2 : 1) && bytes <= bytes_ &&
                       bytes_ / 2 <= bytes;
    if (!reuse) {
        Free();
        // Room ahead only while the size still takes no more than half of it.
        std::size_t want = ahead > bytes && ahead / 2 <= bytes ? ahead : bytes;
        block_ = NewBlock(want);
        if (!block_ && want > bytes) block_ = NewBlock(want = bytes);
        if (!block_) return QImage();
        bytes_ = want;
    }
    auto* share = new std::shared_ptr<std::uint8_t>(block_);
    QImage img(block_.get(), width, height, qsizetype(bpl), QImage::Format_RGB32, ReleaseShare, share);
    if (img.isNull()) delete share;
    return img;
}

void PictureBlock::Free()
{
    block_.reset();
    bytes_ = 0;
}
