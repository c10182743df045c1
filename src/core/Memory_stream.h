// A write stream that keeps what a writer writes in memory, with no file: to compare what a file
// would hold with what it holds. Every write function of core/File_stuff.h takes it; its buffer
// grows as it fills. (Defined with the file streams, in File_stuff.cpp.)
#pragma once

#include <cstdint>
#include <vector>

struct CStream;

CStream* OpenMemoryCStream();
// The bytes written to a memory stream, and the stream freed; false when a write failed (or the
// stream is no memory stream).
bool CloseMemoryCStream(CStream* stream, std::vector<std::uint8_t>& bytes);
