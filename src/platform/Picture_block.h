// Memory kept for a picture that changes size now and then (a view buffer at each zoom), so that
// a size it had before is laid out in pages it has written before instead of fresh ones.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

class PictureBlock {
public:
    // A picture of width x height RGB32 pixels laid out in the block, its pixels as the memory
    // holds them (the caller draws all of them); null when the memory cannot be had. `replaced` is
    // the picture the new one replaces (it must not be drawn on afterwards): the block is used
    // again when it holds the size, is at most twice as large as the size needs and no picture
    // other than `replaced` still shows it; otherwise a block of the size, or of `ahead` bytes
    // when more (room for a larger size to come), is taken (a picture that still shows the old
    // one keeps it until it goes).
    QImage Picture(int width, int height, const QImage& replaced, std::size_t ahead = 0);
    // Lets go of the block (a picture laid out in it keeps it until it goes).
    void Free();
    std::size_t Bytes() const { return bytes_; }

private:
    std::shared_ptr<std::uint8_t> block_;
    std::size_t bytes_ = 0;
};
