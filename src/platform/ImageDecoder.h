#pragma once
// JPEG and PNG decoding into runtime::BitmapData (premultiplied ARGB32, native
// 0xAARRGGBB). Pictures come from the downloaded catalogue, i.e. from outside,
// so every failure is a value with a message naming the file, and a picture
// larger than the cap is refused from its header, before any pixel is decoded.
//
// Rules of use:
//  - decodeFile / decodeMemory run where they are called (any thread).
//  - decodeFileAsync decodes on one background decoder thread, in order of
//    request, and posts onDone to the game thread's MainThreadQueue, success or
//    failure (so the callback is also destroyed on the game thread).
//  - shutdown() stops the thread at the end of a run (see below).
//  - waitIdle() blocks until every requested decode has posted its result
//    (tests and the scenario runner's `pump` use it).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/Bitmap.h"

namespace platform {

class MainThreadQueue;

struct ImageDecodeResult {
    runtime::BitmapDataRef bitmap;  // null on failure
    std::string error;              // why it failed, naming the file; empty on success

    bool ok() const { return bitmap != nullptr; }
    explicit operator bool() const { return ok(); }
};

class ImageDecoder {
public:
    static constexpr int MAX_WIDTH = 4096;
    static constexpr int MAX_HEIGHT = 4096;
    // Files above this size are not read at all.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

    using Callback = std::function<void(ImageDecodeResult)>;

    static ImageDecodeResult decodeFile(const std::filesystem::path& path, int maxWidth = MAX_WIDTH,
                                        int maxHeight = MAX_HEIGHT);
    // `name` is used in error messages only.
    static ImageDecodeResult decodeMemory(const std::uint8_t* data, std::size_t size, const std::string& name,
                                          int maxWidth = MAX_WIDTH, int maxHeight = MAX_HEIGHT);

    // Decodes in the background; onDone runs on the game thread when `queue`
    // (default: services().mainThread) is drained. Without a queue there is no
    // way back to the game thread: the request is logged and dropped.
    static void decodeFileAsync(const std::filesystem::path& path, Callback onDone, int maxWidth = MAX_WIDTH,
                                int maxHeight = MAX_HEIGHT, MainThreadQueue* queue = nullptr);

    static void waitIdle();
    // Stops the decoder thread before the queues it posts to go: the picture
    // being decoded still posts its result, the waiting ones are dropped (their
    // callbacks never run) and the thread is joined. A later decodeFileAsync
    // starts it again. Game thread only, like decodeFileAsync.
    static void shutdown();
    static bool workerRunning();
};

}  // namespace platform
